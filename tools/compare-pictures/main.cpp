// compare-pictures A B: whether two pictures (PNG or JPEG) hold the same pixels.
// Prints "same" and exits 0, or says how they differ and exits 1; 2 when one cannot be read.
// The bytes of two files may differ while their pixels do not (another encoder's settings), so
// a screenshot is compared decoded.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Image.h"

namespace {

struct Difference {
    long pixels = 0;
    int largest = 0;  // the largest change of one channel
    int left = 0, top = 0, right = -1, bottom = -1;

    void add(int x, int y, int channelChange) {
        if (pixels++ == 0) {
            left = right = x;
            top = bottom = y;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        largest = std::max(largest, channelChange);
    }
};

Difference compare(const eng::Image& a, const eng::Image& b) {
    Difference difference;
    const auto& pa = a.rgba();
    const auto& pb = b.rgba();
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            size_t at = (size_t(y) * a.width() + x) * 4;
            int change = 0;
            for (int c = 0; c < 4; ++c)
                change = std::max(change, std::abs(pa[at + c] - pb[at + c]));
            if (change > 0) difference.add(x, y, change);
        }
    }
    return difference;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare-pictures A B\n");
        return 2;
    }
    eng::Image a, b;
    for (auto [image, path] : {std::pair{&a, argv[1]}, std::pair{&b, argv[2]}}) {
        if (!image->initWithFile(path)) {
            std::fprintf(stderr, "compare-pictures: %s cannot be read as a picture\n", path);
            return 2;
        }
    }
    if (a.width() != b.width() || a.height() != b.height()) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a.width(), a.height(), b.width(),
                    b.height());
        return 1;
    }
    Difference d = compare(a, b);
    if (d.pixels == 0) {
        std::printf("same\n");
        return 0;
    }
    std::printf("%ld pixels differ, by up to %d, within %d,%d-%d,%d\n", d.pixels, d.largest, d.left,
                d.top, d.right, d.bottom);
    return 1;
}
