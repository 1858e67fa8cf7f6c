#pragma once

#include "framework/media/FAsset.h"

struct FMixContext;

/// A node of the mix graph: a sample, a track, or a group of tracks. What belongs to one playing of a source is
/// kept in the context it plays with, so a source can be heard several times at once.
class FAudioSource : public FAsset {
public:
    /// Puts into the context what the source needs to play with it.
    virtual void attach(FMixContext& context) = 0;
    /// Writes the source's next frames over the context's range. The mix lock is held.
    virtual void mix(FMixContext& context) = 0;
};
