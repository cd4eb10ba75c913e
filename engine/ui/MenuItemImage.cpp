/*
 * Draws one of two sprites depending on whether the item is pressed. The sprites are held as
 * members and drawn by hand, so draw() passes them the item's colour, transform and opacity. The
 * other methods need a successful initWithFiles(), since they use both sprites without a null
 * test.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/Sprite.h"

namespace eng {

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normalFile,
                                                     const std::string& selectedFile,
                                                     Callback callback) {
    auto item = std::make_shared<MenuItemImage>();
    return item->initWithFiles(normalFile, selectedFile, std::move(callback)) ? item : nullptr;
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  Callback callback) {
    normal_ = Sprite::create(normalFile);
    // A second sprite is made even for the same file, so either picture can be changed later on
    // its own.
    selected_ = Sprite::create(selectedFile.empty() ? normalFile : selectedFile);
    if (!normal_ || !selected_) return false;
    setCallback(std::move(callback));
    fitContentSize();
    return true;
}

bool MenuItemImage::setNormalImage(const std::string& file) {
    if (!normal_->setTexture(file)) return false;
    fitContentSize();
    return true;
}

bool MenuItemImage::setSelectedImage(const std::string& file) {
    if (!selected_->setTexture(file)) return false;
    fitContentSize();
    return true;
}

const std::string& MenuItemImage::getNormalImage() const {
    return normal_->getFileName();
}

const std::string& MenuItemImage::getSelectedImage() const {
    return selected_->getFileName();
}

void MenuItemImage::fitContentSize() {
    setContentSize(normal_->getContentSize());
}

void MenuItemImage::draw(Renderer& renderer, const Affine& toWorld, float opacity) {
    // `selected_` here is the sprite; the pressed state comes from isSelected().
    Sprite& picture = isSelected() ? *selected_ : *normal_;
    // A selected picture of another size is centred on the item.
    Size box = getContentSize(), own = picture.getContentSize();
    // On a 100 by 40 item, a 120 by 50 picture is shifted by (-10, -5) and overhangs equally on
    // opposite sides.
    Affine centred =
        toWorld * Affine{1, 0, 0, 1, (box.width - own.width) / 2, (box.height - own.height) / 2};
    picture.setColor(getColor());
    picture.draw(renderer, centred, opacity);
}

}  // namespace eng
