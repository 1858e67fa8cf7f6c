#include "contentc/art/Jpeg.h"

#include <cstdio> // libjpeg's header needs FILE.
#include <cstdlib>
#include <memory>

extern "C" {
#include <jpeglib.h>
}

namespace contentc {

Bytes encodeJpeg(const Bitmap& picture, int quality)
{
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &buffer, &size);

    encoder.image_width = static_cast<JDIMENSION>(picture.size.width);
    encoder.image_height = static_cast<JDIMENSION>(picture.size.height);
    encoder.input_components = sizeof(FColor);
    encoder.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    encoder.optimize_coding = TRUE;
    encoder.comp_info[0].h_samp_factor = encoder.comp_info[0].v_samp_factor = 1;

    jpeg_start_compress(&encoder, TRUE);
    for (int y = 0; y < picture.size.height; ++y) {
        auto* row = reinterpret_cast<JSAMPLE*>(const_cast<FColor*>(&picture.at(0, y)));
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);

    const std::unique_ptr<unsigned char, void (*)(void*)> owner(buffer, std::free);
    return toBytes({buffer, size});
}

} // namespace contentc
