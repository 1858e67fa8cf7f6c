#pragma once

#include "engine/animation/AGController.h"
#include "framework/core/FHandle.h"

#include <string>

class AGLight;
class AGModel;
struct StageEventsFile;

/// A stage: its models and lights, and the one clock that moves its animated models. Skinned models loop by
/// themselves. Its models start out invisible.
class AGBackground {
public:
    /// Reads a ".scn" file, and loads what that names.
    void load(const std::string& name);
    /// Sets the clock from the ".tev" file beside a stage. The path must include the base path.
    void loadEvents(const std::string& stagePath);
    /// Its models are hidden as they go, also those that someone else still holds.
    void clear();

    AGController& controller() { return *m_clock; }
    const std::vector<FHandle<AGModel>>& models() const { return m_models; }
    /// The first; empty until a stage is loaded.
    FHandle<const AGLight> light() const { return m_lights.empty() ? nullptr : m_lights.front(); }
    /// By the hash of its name; empty when there is none.
    FHandle<AGModel> findModel(std::uint32_t hash) const;

    void showAll() { setVisible(true); }
    void hideAll() { setVisible(false); }

    /// Shows a text of digits, '$' and '_' (a blank) on a model that has one mesh for each place. A text that is too
    /// long loses its start; places after a short one stay as they are. A model that is no display is ignored.
    void setDigitDisplay(std::string_view modelName, std::string_view text);

private:
    void setVisible(bool visible);
    void setClock(const StageEventsFile& settings);

    std::vector<FHandle<AGModel>> m_models;
    std::vector<FHandle<const AGLight>> m_lights;
    FHandle<AGController> m_clock = makeHandle<AGController>();
};
