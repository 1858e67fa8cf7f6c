#pragma once

#include "framework/graphics/FDeviceState3D.h"
#include "framework/scene/FSceneResource.h"
#include "framework/scene/formats/SceneLightFile.h"

struct FRenderContext3D;

/// One point, spot or directional light from a light file, with its colours and the shader's rim light. A model
/// that carries it applies it before each of its meshes draws: it becomes the device's light 0, and its colours
/// become those of the context's material descriptor, unless that holds them already.
class FLight final : public FSceneResource {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_light;

    explicit FLight(FSceneResourceCache& cache);

    ResourceKind kind() const override { return k_kind; }
    /// A missing or short file leaves the light as it was made.
    void load(std::string_view path) override;
    /// The first 180 bytes of the file's form; its rim is always of power 3.5 and gloss 0.001.
    void loadFromContainer(std::uint32_t id, const FResourceContainer& container) override;
    void releaseReferences() override {}

    /// What it hands the device as light 0. Its colours have an alpha of 1.
    using Record = FDeviceState3D::Light;

    /// Becomes the context's light 0, and gives the context's material descriptor the light's colours, strength and
    /// rim light, where it holds those of no light, or of another, as in a scene of two lights or a second scene;
    /// where it holds this light's already, as the light applied last, it is left as it is.
    void apply(FRenderContext3D& context);

    const SceneLightFile& data() const { return m_file; }
    const Record& record() const { return m_record; }

private:
    void makeRecord();

    SceneLightFile m_file;
    Record m_record;
    /// Its own, and new at each load, so that its colours reach a descriptor again once they may have changed.
    std::uint64_t m_stamp = 0;
};
