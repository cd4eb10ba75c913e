#pragma once

#include <memory>
#include <string>

#include "engine/ui/MenuItem.h"

namespace eng {

class Sprite;

// A menu item drawn with a normal picture, and its selected picture while pressed. Its content
// size is that of the normal picture.
class MenuItemImage : public MenuItem {
  public:
    // Null when a picture cannot be loaded. An empty selected name shows the normal picture.
    static std::shared_ptr<MenuItemImage> create(const std::string& normalFile,
                                                 const std::string& selectedFile,
                                                 Callback callback = {});
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       Callback callback);

    // A missing file keeps the old picture and answers false.
    bool setNormalImage(const std::string& file);
    bool setSelectedImage(const std::string& file);
    const std::string& getNormalImage() const;
    const std::string& getSelectedImage() const;

    void draw(Renderer& renderer, const Affine& toWorld, float opacity) override;
    std::string describeContent() const override { return getNormalImage(); }

  private:
    void fitContentSize();

    std::shared_ptr<Sprite> normal_, selected_;
};

}  // namespace eng
