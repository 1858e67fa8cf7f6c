#include "framework/media/PixelFormat.h"

#include <cmath>
#include <cstring>

namespace {

using Byte = std::uint8_t;

// Real numbers are truncated, not rounded, and the reciprocals have single precision: both show in the results.
constexpr double k_oneIn17 = 1.0f / 17;
constexpr double k_oneIn255 = 1.0f / 255;
constexpr double k_oneIn257 = 1.0f / 257;

double luminance(FColor color)
{
    return 0.212671 * color.r + 0.71516 * color.g + 0.072169 * color.b;
}

FColor gray(int level)
{
    return FColor::rgba(level, level, level, level);
}

int readWord(const Byte* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

void writeWord(int value, Byte* bytes)
{
    bytes[0] = static_cast<Byte>(value);
    bytes[1] = static_cast<Byte>(value >> 8);
}

void replaceBits(Byte& byte, int mask, int bits)
{
    byte = static_cast<Byte>((byte & ~mask) | (bits & mask));
}

struct Mono1 {
    static constexpr int k_bits = 1;
    static int mask(int x) { return 0x80 >> x % 8; }
    static FColor read(const Byte* row, int x) { return gray(row[x / 8] & mask(x) ? 255 : 0); }
    static void write(FColor c, Byte* row, int x) { replaceBits(row[x / 8], mask(x), c.r || c.g || c.b ? 0xFF : 0); }
};

struct Gray4 {
    static constexpr int k_bits = 4;
    static int shift(int x) { return x % 2 * 4; }
    static FColor read(const Byte* row, int x) { return gray((row[x / 2] >> shift(x) & 15) * 17); }
    static void write(FColor c, Byte* row, int x)
    {
        replaceBits(row[x / 2], 15 << shift(x), static_cast<int>(luminance(c) * k_oneIn17) << shift(x));
    }
};

struct Gray8 {
    static constexpr int k_bits = 8;
    static FColor read(const Byte* row, int x) { return gray(row[x]); }
    static void write(FColor c, Byte* row, int x) { row[x] = static_cast<Byte>(luminance(c)); }
};

struct Rgb5a3 {
    static constexpr int k_bits = 16;
    static constexpr int k_opaque = 0x8000;

    static int expand5(int c) { return (c & 31) << 3 | (c & 31) >> 2; }
    static int expand4(int c) { return (c & 15) * 17; }
    static int expand3(int c) { return c << 5 | c << 2 | c >> 1; }
    static int reduce5(int c) { return (c | (c & 4) << 1) >> 3; }
    static int reduce4(int c) { return (c | (c & 8) << 1) >> 4; }
    // An alpha of 1 marks the unchanged pixels of a video's delta frame, so it must not become 0.
    static int reduceAlpha(int a) { return a >= 80 ? (a | (a & 16) << 1) >> 5 : a == 1; }

    static FColor read(const Byte* row, int x)
    {
        const int v = readWord(row + 2 * x);
        return v & k_opaque ? FColor::rgba(expand5(v >> 10), expand5(v >> 5), expand5(v))
                            : FColor::rgba(expand4(v >> 8), expand4(v >> 4), expand4(v), expand3(v >> 12));
    }
    static void write(FColor c, Byte* row, int x)
    {
        writeWord(c.a >= 240 ? k_opaque | reduce5(c.r) << 10 | reduce5(c.g) << 5 | reduce5(c.b)
                             : reduceAlpha(c.a) << 12 | reduce4(c.r) << 8 | reduce4(c.g) << 4 | reduce4(c.b),
                  row + 2 * x);
    }
};

struct Bgra32 {
    static constexpr int k_bits = 32;
    static FColor read(const Byte* row, int x) { return {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]}; }
    static void write(FColor c, Byte* row, int x) { std::memcpy(row + 4 * x, &c, sizeof c); }
};

struct Raw8 {
    static constexpr int k_bits = 8;
    static FColor read(const Byte*, int) { return k_transparent; }
    static void write(FColor, Byte* row, int x) { row[x] = 0; }
};

struct ByteChannel {
    static constexpr int k_bytes = 1;
    static int read(const Byte* bytes) { return *bytes; }
    static void write(Byte value, Byte* bytes) { *bytes = value; }
};

struct WordChannel {
    static constexpr int k_bytes = 2;
    static int read(const Byte* bytes) { return static_cast<int>(readWord(bytes) * k_oneIn257); }
    static void write(Byte value, Byte* bytes) { writeWord(value * 257, bytes); }
};

struct FloatChannel {
    static constexpr int k_bytes = sizeof(float);
    static int read(const Byte* bytes)
    {
        float value;
        std::memcpy(&value, bytes, k_bytes);
        return std::isfinite(value) ? static_cast<int>(std::fmod(value * 255.0, 256)) : 0;
    }
    static void write(Byte value, Byte* bytes)
    {
        const auto real = static_cast<float>(value * k_oneIn255);
        std::memcpy(bytes, &real, k_bytes);
    }
};

/// Red, green, blue and, as a fourth channel, alpha.
template <class Channel, int Count>
struct Rgb {
    static constexpr int k_bits = 8 * Channel::k_bytes * Count;

    static FColor read(const Byte* row, int x)
    {
        const auto channel = [&](int i) { return Channel::read(row + (x * Count + i) * Channel::k_bytes); };
        return FColor::rgba(channel(0), channel(1), channel(2), Count > 3 ? channel(3) : 255);
    }
    static void write(FColor c, Byte* row, int x)
    {
        const Byte channels[] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < Count; ++i)
            Channel::write(channels[i], row + (x * Count + i) * Channel::k_bytes);
    }
};

template <class... Codecs>
constexpr std::array<PixelFormat, sizeof...(Codecs)> k_table{{{Codecs::k_bits, &Codecs::read, &Codecs::write}...}};

/// In the order of their ids.
constexpr auto k_formats = k_table<Mono1, Gray4, Gray8, Rgb<ByteChannel, 3>, Rgb<ByteChannel, 4>, Rgb5a3,
                                   Rgb<WordChannel, 4>, Rgb<FloatChannel, 4>, Bgra32, Gray8, Raw8, Raw8, Raw8>;
static_assert(k_formats.size() == k_pixelRaw8C);

} // namespace

const PixelFormat* findPixelFormat(PixelFormatId id)
{
    return id >= k_pixelMono1 && id <= k_pixelRaw8C ? &k_formats[id - k_pixelMono1] : nullptr;
}
