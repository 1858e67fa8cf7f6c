#pragma once

#include "contentc/sound/Layer.h"

/// The audience is made one person at a time, each with a seat, a voice and a timing of their own.
namespace contentc {

Wave makeClaps(Layer& layer);
/// `voices VOWELS`: all call out the same vowels, such as "au", with their pitch on a path.
Wave makeVoices(Layer& layer);
/// `babble`: all talk at once, saying the verbatim lines under it, until no word can be made out.
Wave makeBabble(Layer& layer);

} // namespace contentc
