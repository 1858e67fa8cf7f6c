#pragma once

#include "framework/audio/FSample.h"
#include "framework/ui/FText.h"

/// Something that the host says: the text to show and the voice to play with it.
struct SpokenLine {
    FText text;
    FHandle<FSample> voice;
};
