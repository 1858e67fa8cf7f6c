#pragma once

#include "framework/audio/FSample.h"
#include "framework/media/FFont.h"
#include "framework/media/FPixmap.h"

#include <array>

class FBankReader;

/// How a button looks and sounds in each of its states. Using or loading the skin uses or loads all that is in it.
class FButtonSkin final : public FAsset {
public:
    enum State { k_normal, k_pressed, k_hover, k_disabled, k_stateCount };

    struct StateRecord {
        FHandle<FPixmap> image;
        FColor imageColor = k_white;
        FPoint shadowOffset;
        FHandle<FFont> font;
        FColor textColor = k_black;
        FPoint textShadowOffset;
        FHandle<FSample> sound; ///< Played on entering the state; that of the normal state is the click.
        int feedback = 0;       ///< For pointing devices that can rumble. A mouse cannot.
    };
    using States = std::array<StateRecord, k_stateCount>;

    FButtonSkin() = default;
    explicit FButtonSkin(States states, const FRect& hitOffsets = {});

    /// Reads the skin's part of its record in a screen file.
    void readDescription(FBankReader& reader);

    const StateRecord& state(State state) const { return m_states[state]; }
    /// What is added to each edge of a button of that size to give the area that is hit.
    FRect getHitOffsets(FSize buttonSize) const;

    void addUser() override { forEachAsset(&FAsset::addUser); }
    void removeUser() override { forEachAsset(&FAsset::removeUser); }
    void holdLoad() override { forEachAsset(&FAsset::holdLoad); }
    void releaseLoad() override { forEachAsset(&FAsset::releaseLoad); }

private:
    void forEachAsset(void (FAsset::*call)()) const;

    States m_states;
    FRect m_hitOffsets; ///< In pixels of the first image.
};
