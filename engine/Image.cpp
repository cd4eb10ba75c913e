/*
 * Decodes PNG and JPEG bytes into 8-bit RGBA pixels and encodes such pixels back into either
 * format. initWithFile() reads the bytes and passes them to initWithBytes(), which picks a decoder
 * by the leading bytes, not by a file name. Limits are checked on the byte count first, then on
 * the size in the header, before pixel memory is allocated. A failed load leaves the object empty.
 * The remaining helpers convert or inspect pixel buffers, and the save methods write through
 * FileUtils.
 */
#include "engine/Image.h"

#include <algorithm>

#include <png.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/FileUtils.h"

namespace eng {
namespace {

constexpr unsigned char kPngMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJpegMagic[] = {0xff, 0xd8, 0xff};

template <size_t N>
bool startsWith(const unsigned char* data, size_t size, const unsigned char (&magic)[N]) {
    // The length is tested first, so a buffer shorter than the signature is never read past its
    // end.
    return size >= N && std::memcmp(data, magic, N) == 0;
}

// long long takes both libpng's unsigned 32-bit sizes and TurboJPEG's int without loss. A side of
// 0 is refused; one equal to the limit passes.
bool withinLimits(long long w, long long h, const ImageLimits& limits) {
    return w > 0 && h > 0 && w <= limits.maxWidth && h <= limits.maxHeight;
}

// Owns the TurboJPEG handle, so the early returns of its users release it too.
struct TurboHandle {
    tjhandle handle;
    explicit TurboHandle(tjhandle h) : handle(h) {}
    ~TurboHandle() {
        if (handle) tjDestroy(handle);
    }
    TurboHandle(const TurboHandle&) = delete;
    TurboHandle& operator=(const TurboHandle&) = delete;
};

}  // namespace

ImageLimits Image::networkLimits() {
    // At these sides the decoded pixels take at most 2048 * 2048 * 4 bytes, which is 16 MiB,
    // whatever the compressed size.
    return {2048, 2048, 8u << 20};
}

ImageLimits Image::networkIconLimits() {
    return {512, 512, 2u << 20};
}

void Image::reset() {
    width_ = height_ = 0;
    premultiplied_ = false;
    rgba_.clear();
    // clear() alone keeps the capacity; this asks for the pixel memory to be given back.
    rgba_.shrink_to_fit();
}

std::vector<unsigned char> Image::releaseRgba() {
    // The pixels are moved out before reset(), which then leaves an empty image with size 0
    // instead of a size without pixels.
    std::vector<unsigned char> pixels = std::move(rgba_);
    reset();
    return pixels;
}

bool Image::initWithFile(const std::string& fullPath, ImageLimits limits) {
    reset();
    // A file on disk that is too large is not even read; a resource from the app's package is
    // measured once it is read.
    std::error_code ec;
    auto size = std::filesystem::file_size(fullPath, ec);
    if (!ec && size > limits.maxBytes) return false;
    auto bytes = FileUtils::instance().getData(fullPath);
    if (!bytes) return false;
    return initWithBytes(bytes->data(), bytes->size(), limits);
}

bool Image::initWithBytes(const unsigned char* data, size_t size, ImageLimits limits) {
    reset();
    if (!data || size == 0 || size > limits.maxBytes) return false;
    bool decoded = false;
    if (startsWith(data, size, kPngMagic)) {
        decoded = decodePNG(data, size, limits);
    } else if (startsWith(data, size, kJpegMagic)) {
        decoded = decodeJPEG(data, size, limits);
    }
    // A decoder may fail after rgba_ was sized or partly filled; this clears it. Bytes of another
    // format end here too.
    if (!decoded) reset();
    return decoded;
}

// Reads only the header, so a true result does not promise that the pixels decode. *w and *h are
// written on success alone.
bool Image::readSize(const unsigned char* data, size_t size, int* w, int* h, ImageLimits limits) {
    if (!data || size == 0 || size > limits.maxBytes) return false;
    long long width = 0, height = 0;
    if (startsWith(data, size, kPngMagic)) {
        png_image png;
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&png, data, size)) return false;
        width = png.width;
        height = png.height;
        png_image_free(&png);
    } else if (startsWith(data, size, kJpegMagic)) {
        TurboHandle tj(tjInitDecompress());
        int jw = 0, jh = 0, subsampling = 0, colorspace = 0;
        if (!tj.handle ||
            tjDecompressHeader3(tj.handle, data, size, &jw, &jh, &subsampling, &colorspace) != 0)
            return false;
        width = jw;
        height = jh;
    }
    // Data that is neither PNG nor JPEG still has 0 by 0 here and is refused by this check.
    if (!withinLimits(width, height, limits)) return false;
    *w = static_cast<int>(width);
    *h = static_cast<int>(height);
    return true;
}

bool Image::decodePNG(const unsigned char* data, size_t size, const ImageLimits& limits) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) return false;
    // The header alone tells the size: refuse before allocating anything for the pixels.
    if (!withinLimits(png.width, png.height, limits)) {
        png_image_free(&png);
        return false;
    }
    // Must come after the header is read, which sets the format to the file's own, and before
    // PNG_IMAGE_SIZE, which depends on it. Grey and palette pictures are converted too: 10 by 4
    // pixels take 160 bytes.
    png.format = PNG_FORMAT_RGBA;
    rgba_.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba_.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    width_ = static_cast<int>(png.width);
    height_ = static_cast<int>(png.height);
    return true;
}

bool Image::decodeJPEG(const unsigned char* data, size_t size, const ImageLimits& limits) {
    TurboHandle tj(tjInitDecompress());
    if (!tj.handle) return false;
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.handle, data, size, &w, &h, &subsampling, &colorspace) != 0) {
        return false;
    }
    if (!withinLimits(w, h, limits)) return false;
    // The casts make the product size_t: 30000 * 30000 * 4 is 3,600,000,000, more than a 32-bit
    // int holds.
    rgba_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // A truncated or damaged stream only warns in libjpeg; stop on the warning instead of
    // handing back a half-grey picture. Progressive scans are capped against decoding bombs.
    int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    // The pitch of 0 means rows without padding, as the buffer was sized. JPEG has no alpha, so
    // each pixel comes out with 255.
    if (tjDecompress2(tj.handle, data, size, rgba_.data(), w, 0, h, TJPF_RGBA, flags) != 0) {
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

void Image::premultiply() {
    // A second pass would darken translucent pixels again, so the flag makes repeated calls
    // harmless.
    if (premultiplied_) return;
    premultiplied_ = true;
    // Adding 127 rounds to the nearest value: colour 201 at alpha 128 gives (25728 + 127) / 255 =
    // 101, where plain division gives 100. Alpha 255 leaves colours as they are, alpha 0 makes
    // them 0.
    for (size_t i = 0; i + 3 < rgba_.size(); i += 4) {
        unsigned a = rgba_[i + 3];
        for (size_t c = 0; c < 3; ++c)
            rgba_[i + c] = static_cast<unsigned char>((rgba_[i + c] * a + 127) / 255);
    }
}

// Expects straight alpha and rows without padding; premultiplied pixels go through unpremultiply()
// first. An empty result means failure.
std::vector<unsigned char> Image::encodePNG(int w, int h, const unsigned char* rgba) {
    if (!rgba || w <= 0 || h <= 0) return {};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(w);
    png.height = static_cast<png_uint_32>(h);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed; the second call writes, and the
    // vector is then cut to the bytes really used.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba, 0, nullptr)) return {};
    std::vector<unsigned char> encoded(size);
    if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, rgba, 0, nullptr)) return {};
    encoded.resize(size);
    return encoded;
}

// Alpha counts as part of the colour. A single pixel is true; an empty buffer or one with an
// incomplete pixel is false.
bool Image::isOneColour(const std::vector<unsigned char>& rgba) {
    if (rgba.size() < 4 || rgba.size() % 4 != 0) return false;
    for (size_t i = 4; i < rgba.size(); i += 4) {
        if (std::memcmp(&rgba[i], rgba.data(), 4) != 0) return false;
    }
    return true;
}

bool Image::isOpaque(const std::vector<unsigned char>& rgba) {
    if (rgba.empty()) return false;
    // Starts at the first alpha byte and steps from pixel to pixel.
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

void Image::unpremultiply(std::vector<unsigned char>& px) {
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned a = px[i + 3];
        // At alpha 0 the colour is lost and dividing is impossible; at 255 nothing would change.
        if (a == 0 || a == 255) continue;
        // Half of alpha is added for rounding: 101 at alpha 128 gives (25755 + 64) / 128 = 201. A
        // colour above its alpha would pass 255, as 200 at alpha 100 gives 510, so it is capped.
        for (size_t k = 0; k < 3; ++k)
            px[i + k] = static_cast<unsigned char>(std::min(255u, (px[i + k] * 255u + a / 2) / a));
    }
}

bool Image::savePNG(const std::string& path, int w, int h, const unsigned char* rgba) {
    std::vector<unsigned char> encoded = encodePNG(w, h, rgba);
    // Nothing is written when encoding failed, so an existing file stays as it was.
    return !encoded.empty() &&
           FileUtils::instance().writeData(path, encoded.data(), encoded.size());
}

bool Image::saveJPEG(const std::string& path, int w, int h, const unsigned char* rgba,
                     int quality) {
    std::vector<unsigned char> encoded = encodeJPEG(w, h, rgba, quality);
    return !encoded.empty() &&
           FileUtils::instance().writeData(path, encoded.data(), encoded.size());
}

std::vector<unsigned char> Image::encodeJPEG(int w, int h, const unsigned char* rgba, int quality) {
    if (!rgba || w <= 0 || h <= 0) return {};
    TurboHandle tj(tjInitCompress());
    if (!tj.handle) return {};
    unsigned char* encoded = nullptr;
    unsigned long size = 0;
    std::vector<unsigned char> bytes;
    // encoded starts out null, so TurboJPEG allocates the output itself. Alpha is not stored, and
    // 4:2:0 keeps colour at half resolution in both directions.
    if (tjCompress2(tj.handle, rgba, w, 0, h, TJPF_RGBA, &encoded, &size, TJSAMP_420, quality,
                    TJFLAG_ACCURATEDCT) == 0)
        bytes.assign(encoded, encoded + size);
    // The buffer comes from TurboJPEG and must go back through tjFree(), also after a failed call;
    // the result is already copied into bytes.
    tjFree(encoded);
    return bytes;
}

}  // namespace eng
