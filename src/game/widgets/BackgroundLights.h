#pragma once

#include "game/widgets/BulbChase.h"

class Bank061Binding;

/// The 192 chasing bulbs of the arcade behind a set: two arches between two half ones. The kit's `arcade` draws the
/// arches, and leaves the group `lightRig` for the bulbs. It shows nothing until it has been laid out.
class BackgroundLights final : public BulbChase {
public:
    explicit BackgroundLights(const Bank061Binding& bank);

    /// Moves into the container, spreads over the whole of it and starts the chase.
    void initializeBackground(const FHandle<FWidgetContainer>& rig);
    /// Off, every bulb goes dark at once and the chase stands still; back on, the chase starts again.
    void switchOff(bool off);
};
