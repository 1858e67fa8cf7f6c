#include "framework/media/MediaTest.h"

#include "framework/media/MediaModules.h"

#include <cstring>
#include <random>

MediaTest::MediaTest()
{
    addMediaModules(m_context);
    m_context.startModules();
}

Bytes MediaTest::ffmpeg(const std::string& arguments) const
{
    folder().run("ffmpeg -nostdin -v error -y " + arguments);
    return folder().read(arguments.substr(arguments.rfind(' ') + 1));
}

Bytes MediaTest::ffmpeg(const Bitmap& picture, const std::string& arguments) const
{
    const std::span pixels(picture.pixels);
    folder().write("in.bgra", ByteView(reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size_bytes()));
    return ffmpeg(fmt::format("-f rawvideo -pix_fmt bgra -s {}x{} -i in.bgra {}", picture.size.width,
                              picture.size.height, arguments));
}

Bytes MediaTest::cjpeg(const Bitmap& picture, const std::string& options) const
{
    std::string file = fmt::format("P6 {} {} 255\n", picture.size.width, picture.size.height);
    for (const FColor pixel : picture.pixels)
        file += {static_cast<char>(pixel.r), static_cast<char>(pixel.g), static_cast<char>(pixel.b)};
    folder().write("in.ppm", file);
    folder().run("cjpeg " + options + " -outfile out.jpg in.ppm 2>&1");
    return folder().read("out.jpg");
}

Bitmap makeBusyPicture(FSize size, unsigned seed)
{
    std::minstd_rand random(seed);
    Bitmap picture(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const int noise = x > size.width / 2 ? random() % 256 : 40;
            picture.at(x, y) = FColor::rgba(x * 255 / size.width, y / 3 % 2 * 200, noise, (x + y + seed) * 9 % 256);
        }
    }
    return picture;
}

Bitmap fromBgra(FSize size, ByteView bytes)
{
    Bitmap picture(size);
    EXPECT_EQ(bytes.size(), picture.pixels.size() * sizeof(FColor));
    std::memcpy(picture.pixels.data(), bytes.data(), std::min(bytes.size(), picture.pixels.size() * sizeof(FColor)));
    return picture;
}

Bitmap pictureOf(FPixmap& pixmap)
{
    return toBitmap(pixmap.pixelData());
}

int difference(const Bitmap& a, const Bitmap& b)
{
    if (a.size != b.size)
        return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (const auto channel : {&FColor::b, &FColor::g, &FColor::r, &FColor::a})
            largest = std::max(largest, std::abs(a.pixels[i].*channel - b.pixels[i].*channel));
    }
    return largest;
}
