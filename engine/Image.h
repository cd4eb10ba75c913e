#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// Caps checked before anything is decoded: the picture's declared size and the encoded bytes.
struct ImageLimits {
    int maxWidth = 8192, maxHeight = 8192;
    size_t maxBytes = 64u << 20;
};

// A decoded picture: 8-bit RGBA, rows top-down, straight alpha (until premultiply()).
// PNG and JPEG are read, told apart by their first bytes.
class Image {
  public:
    // For pictures that come from the network: posters, and the smaller icons.
    static ImageLimits networkLimits();
    static ImageLimits networkIconLimits();

    // False, leaving the image empty, on damaged, truncated, oversized or unknown data.
    bool initWithFile(const std::string& fullPath, ImageLimits limits = {});
    bool initWithBytes(const unsigned char* data, size_t size, ImageLimits limits = {});

    // The size from the header alone (PNG or JPEG), within `limits`; the rest is not checked.
    // Like the decoding above, safe on any thread: pictures are decoded on workers this way.
    static bool readSize(const unsigned char* data, size_t size, int* w, int* h,
                         ImageLimits limits = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<unsigned char>& rgba() const { return rgba_; }
    // Hands the pixels over and leaves the image empty.
    std::vector<unsigned char> releaseRgba();
    // Once: a premultiplied picture stays as it is.
    void premultiply();
    bool isPremultiplied() const { return premultiplied_; }

    // Both overwrite the file and report it as a written file. JPEG drops the alpha channel.
    static bool savePNG(const std::string& path, int w, int h, const unsigned char* rgba);
    static bool saveJPEG(const std::string& path, int w, int h, const unsigned char* rgba,
                         int quality = 90);
    // The JPEG file's bytes in memory (no alpha); empty when it cannot be encoded. Safe on any
    // thread.
    static std::vector<unsigned char> encodeJPEG(int w, int h, const unsigned char* rgba,
                                                 int quality = 90);
    // The PNG file's bytes (straight alpha); empty when it cannot be encoded. Safe on any thread.
    static std::vector<unsigned char> encodePNG(int w, int h, const unsigned char* rgba);
    // Premultiplied RGBA back to straight alpha, in place.
    static void unpremultiply(std::vector<unsigned char>& rgba);
    // Every pixel of the RGBA pixels the same (a plain dim or fill); false when there are none.
    static bool isOneColour(const std::vector<unsigned char>& rgba);
    // Every pixel fully opaque (false for no pixels): whatever such a picture covers is hidden.
    static bool isOpaque(const std::vector<unsigned char>& rgba);

  private:
    bool decodePNG(const unsigned char* data, size_t size, const ImageLimits& limits);
    bool decodeJPEG(const unsigned char* data, size_t size, const ImageLimits& limits);
    void reset();

    int width_ = 0, height_ = 0;
    bool premultiplied_ = false;
    std::vector<unsigned char> rgba_;
};

}  // namespace eng
