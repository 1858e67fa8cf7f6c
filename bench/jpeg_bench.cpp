// Our JPEG decoder against libjpeg-turbo without its SIMD code, on a picture of the screen's size.
// "ratio" is our time over theirs, and should stay below 3.

#include "framework/media/jpeg/FJpegDecompress.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>

// It needs what the headers above declare.
#include <jpeglib.h>

namespace {

/// Waves with grain, which packs about as well as a photograph.
Bytes makeJpeg(const char* options)
{
    std::minstd_rand random;
    std::string picture = fmt::format("P6 {} {} 255\n", k_screenSize.width, k_screenSize.height);
    for (int y = 0; y < k_screenSize.height; ++y) {
        for (int x = 0; x < k_screenSize.width; ++x) {
            for (int channel = 1; channel <= 3; ++channel)
                picture +=
                    static_cast<char>(static_cast<int>(110 + 100 * std::sin(x * y * channel / 5000.0)) + random() % 24);
        }
    }
    const TemporaryFolder folder;
    folder.write("in.ppm", picture);
    folder.run(fmt::format("cjpeg {} -outfile out.jpg in.ppm", options));
    return folder.read("out.jpg");
}

PixelRecord decodeWithOurs(const Bytes& file)
{
    BigEndianReader reader(file);
    return FJpegDecompress(reader).decode();
}

PixelRecord decodeWithTheirs(const Bytes& file)
{
    jpeg_error_mgr errors;
    jpeg_decompress_struct decoder{.err = jpeg_std_error(&errors)};
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, file.data(), file.size());
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_EXT_BGRA;
    decoder.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&decoder);

    PixelRecord image = PixelRecord::allocate(k_screenSize);
    for (int y = image.size.height - 1; y >= 0; --y) {
        JSAMPROW row = image.row(y);
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_destroy_decompress(&decoder);
    return image;
}

double cpuMilliseconds(PixelRecord (*decode)(const Bytes&), const Bytes& file)
{
    const std::clock_t start = std::clock();
    benchmark::DoNotOptimize(decode(file));
    return static_cast<double>(std::clock() - start) * 1000 / CLOCKS_PER_SEC;
}

void decodeJpeg(benchmark::State& state, const char* options)
{
    const Bytes file = makeJpeg(options);
    setenv("JSIMD_FORCENONE", "1", 1);

    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        ours += cpuMilliseconds(decodeWithOurs, file);
        theirs += cpuMilliseconds(decodeWithTheirs, file);
    }
    state.counters["ours_ms"] = {ours, benchmark::Counter::kAvgIterations};
    state.counters["theirs_ms"] = {theirs, benchmark::Counter::kAvgIterations};
    state.counters["ratio"] = ours / theirs;
}

BENCHMARK_CAPTURE(decodeJpeg, subsampled, "-quality 85 -sample 2x2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeJpeg, fullChroma, "-quality 95 -sample 1x1")->Unit(benchmark::kMillisecond);

} // namespace
