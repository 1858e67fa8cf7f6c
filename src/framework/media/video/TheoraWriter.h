#pragma once

#include "framework/media/image/Bitmap.h"

#include <functional>

struct TheoraSettings {
    FSize size;
    int framesPerSecond = 25;
    int quality = 48;       ///< 0 to 63.
    FPoint offset;          ///< Of the picture in its coded frame, from the top left; the padding repeats its edges.
    int repeatedFrame = -1; ///< Is followed by an empty packet, which shows it once more.
};

/// Writes a ".theora" file of `frameCount` pictures, which `picture` makes in order. Alpha is dropped.
Bytes writeTheora(const TheoraSettings& settings, int frameCount, const std::function<Bitmap(int frame)>& picture);
