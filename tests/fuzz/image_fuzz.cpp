// PNG and JPEG decoding under both caps for pictures from the network (posters and icons).
#include "FuzzInput.h"
#include "engine/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const eng::ImageLimits& limits :
         {eng::Image::networkLimits(), eng::Image::networkIconLimits()}) {
        eng::Image image;
        if (!image.initWithBytes(data, size, limits)) {
            FUZZ_CHECK(image.width() == 0 && image.rgba().empty());
            continue;
        }
        FUZZ_CHECK(image.width() > 0 && image.width() <= limits.maxWidth);
        FUZZ_CHECK(image.height() > 0 && image.height() <= limits.maxHeight);
        FUZZ_CHECK(image.rgba().size() == size_t(image.width()) * size_t(image.height()) * 4);
        image.premultiply();
    }
    return 0;
}
