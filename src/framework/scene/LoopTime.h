#pragma once

#include <cmath>

/// Where a looping animation's time comes back to once it has run past an end: by a remainder rather than a
/// subtraction at a time, which at a huge speed would never end. An endless time, whose remainder is no number,
/// lands on the end that it ran past, so no speed leaves the time outside the animation.

/// A time past the end, brought back by as many whole lengths as it takes, into (0, length].
inline float wrapForward(float time, float length)
{
    const float rest = std::fmod(time, length);
    return rest > 0 ? rest : length;
}

/// A time before the start, brought up into [0, length) likewise.
inline float wrapBackward(float time, float length)
{
    const float rest = std::fmod(time, length);
    return rest < 0 ? rest + length : 0;
}
