#include "scenes/decoration/DishPicture.h"

#include <utility>
#include <vector>

#include "engine/PictureWriter.h"
#include "engine/Texture.h"
#include "engine/render/RenderTexture.h"

namespace {

std::shared_ptr<eng::RenderTexture>& kept() {
    static std::shared_ptr<eng::RenderTexture> picture;
    return picture;
}

std::shared_ptr<eng::RenderTexture>& prepared() {
    static std::shared_ptr<eng::RenderTexture> picture;
    return picture;
}

bool hasSize(const eng::RenderTexture& picture, int w, int h) {
    return picture.getTexture()->pixelsWide() == w && picture.getTexture()->pixelsHigh() == h;
}

}  // namespace

void DishPicture::prepare(eng::Size visible) {
    int w = static_cast<int>(visible.width), h = static_cast<int>(visible.height);
    if (prepared() && hasSize(*prepared(), w, h)) return;
    prepared() = eng::RenderTexture::create(w, h);
    // Cleared now, so GL sets its storage aside in this frame rather than in the tap's.
    if (prepared()) prepared()->clear({0, 0, 0, 0});
}

// Over nothing: the picture holds the full-colour scene, so its colours are those over black.
void DishPicture::drawInto(eng::RenderTexture& picture, eng::Node& scene) {
    picture.begin();
    picture.clear({0, 0, 0, 0});
    picture.visit(scene);
}

bool DishPicture::drawAhead(eng::Node& scene) {
    if (!prepared()) return false;
    drawInto(*prepared(), scene);
    return prepared()->endWhenSettled();
}

void DishPicture::take(eng::Node& scene, eng::Size visible) {
    int w = static_cast<int>(visible.width), h = static_cast<int>(visible.height);
    auto picture = std::exchange(prepared(), nullptr);
    if (!picture || !hasSize(*picture, w, h)) picture = eng::RenderTexture::create(w, h);
    if (!picture) return;
    drawInto(*picture, scene);
    // As it is now, a band of rows a frame from the next one (the tap's frame only records it):
    // each is drawn a frame before the writer reads it.
    picture->endUnlessHeldFromNextFrame(eng::PictureWriter::rowsReadAFrame(w, h));
    picture->getTexture()->setKey(kFile);  // named in scene dumps as the file would be
    // As the table is at the tap; read a part a frame from the second frame after it and encoded
    // on the writer's worker.
    eng::PictureWriter::instance().saveJPEGInParts(
        kFile, w, h,
        [picture](int first, int count, unsigned char* into) {
            return picture->readPixelRows(first, count, into);
        },
        {}, kFirstReadIn);
    kept() = std::move(picture);
}

int DishPicture::framesToDraw(eng::Size visible) {
    int w = static_cast<int>(visible.width), h = static_cast<int>(visible.height);
    int rows = eng::PictureWriter::rowsReadAFrame(w, h);
    return kFirstReadIn - 1 + (h + rows - 1) / rows;  // the tap's frame draws none
}

std::shared_ptr<eng::RenderTexture> DishPicture::handOver() {
    return std::exchange(kept(), nullptr);
}

void DishPicture::forget() {
    kept().reset();
    prepared().reset();
}
