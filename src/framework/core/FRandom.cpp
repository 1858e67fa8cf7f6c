#include "framework/core/FRandom.h"

#include "framework/core/FDebug.h"
#include "framework/core/FModule.h"
#include "framework/core/Hash.h"

#include <bit>
#include <cmath>

void FRandom::seed(std::uint32_t value)
{
    const std::lock_guard lock(m_mutex);
    m_generator.reseed(value, value ^ k_crcTable[value & 0xFF], value ^ k_crcTable[value >> 8 & 0xFF]);
}

std::uint32_t FRandom::next()
{
    const std::lock_guard lock(m_mutex);
    return m_generator.next();
}

std::uint32_t FRandom::range(std::uint32_t low, std::uint32_t high)
{
    const std::uint32_t span = high - low;
    const auto mask = static_cast<std::uint32_t>((std::uint64_t{1} << std::bit_width(span)) - 1);
    for (;;)
        if (const std::uint32_t drawn = next() & mask; drawn <= span)
            return low + drawn;
}

int FRandom::random(int low, int high)
{
    return static_cast<int>(range(static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(high)));
}

std::size_t FRandom::index(std::size_t count)
{
    FDebug::check(count > 0, "Nothing to choose from");
    return range(0, static_cast<std::uint32_t>(count - 1));
}

float FRandom::gaussian(float mean, float spread)
{
    // The polar method: draw points until one lies inside the unit circle.
    const auto coordinate = [this] { return static_cast<float>(2.0 * range(0, 32766) / 32767.0 - 1.0); };
    for (;;) {
        const float x = coordinate();
        const float y = coordinate();
        const float square = x * x + y * y;
        if (square >= 1 || square == 0)
            continue;
        const auto scale = static_cast<float>(std::sqrt(-2.0 * std::log(square) / square));
        return static_cast<float>(mean + spread * spread * (static_cast<double>(scale) * x));
    }
}

int randomRange(int low, int high)
{
    return service<FRandom>().random(low, high);
}

float randomNormal(float mean, float spread)
{
    return service<FRandom>().gaussian(mean, spread);
}
