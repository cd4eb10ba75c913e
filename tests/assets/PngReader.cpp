/*
 * Decodes a PNG through libpng's simplified API in two steps, header then pixels. The pixels are
 * thrown away; decoding them proves that the image data can be read.
 */
#include "PngReader.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace assetcheck {

PngInfo PngReader::decode(const std::string& path) {
    PngInfo info;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        info.error = image.message;
        return info;
    }
    info.width = image.width;
    info.height = image.height;
    // Must be read before format is set to RGBA below, which has the alpha flag for every picture.
    info.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        info.error = image.message;
        png_image_free(&image);
        return info;
    }
    info.ok = true;
    return info;
}

}  // namespace assetcheck
