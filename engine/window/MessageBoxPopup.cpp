/*
 * Builds a dimmed screen with a centred panel, a title, an optional message and an OK button, all
 * sized from the visible area. The labels are made first, because their wrapped heights decide the
 * panel's height; the panel then fixes the button's rectangle, and the text is placed from the top
 * down. The two stored rectangles are the ones drawn, so a hit test on the button matches what is
 * seen.
 */
#include "engine/window/MessageBoxPopup.h"

#include <algorithm>

#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/Label.h"

namespace eng {
namespace {

struct Style {
    Color4B dim{0, 0, 0, 140};
    Color4B panel{250, 247, 240, 255};
    Color4B title{60, 40, 25, 255};
    Color4B message{90, 70, 55, 255};
    Color4B button{235, 140, 40, 255};
    Color4B buttonText{255, 255, 255, 255};
    // In points of a 768-wide portrait screen.
    float titleSize = 36, messageSize = 28, buttonTextSize = 32;
    float padding = 32, gap = 22, buttonHeight = 78, buttonWidth = 220;
};
constexpr Style kStyle;

}  // namespace

std::shared_ptr<MessageBoxPopup> MessageBoxPopup::create(const std::string& title,
                                                         const std::string& message,
                                                         const std::string& fontFile,
                                                         Size visible) {
    auto popup = std::make_shared<MessageBoxPopup>();
    if (!popup->initWithMessage(title, message, fontFile, visible)) return nullptr;
    return popup;
}

Node* MessageBoxPopup::addBox(Rect area, Color4B colour) {
    auto box = Sprite::createWithTexture(Texture::createSolid(colour));
    box->setAnchorPoint({0, 0});
    box->setPosition(area.origin);
    // The scale multiplies the sprite's own size, so dividing by 4 depends on the solid texture
    // being 4 units on each side. With the anchor at the corner, the box grows up and right from
    // its origin.
    box->setScale(area.size.width / 4, area.size.height / 4);
    addChild(box);
    return box.get();
}

bool MessageBoxPopup::initWithMessage(const std::string& title, const std::string& message,
                                      const std::string& fontFile, Size visible) {
    title_ = title;
    message_ = message;
    setName("messageBox");
    // The tighter axis sets the unit, so text and spacing shrink together: 768 x 1024 gives unit
    // 1, a panel width of min(645.12, 614.4) = 614.4 and a text width of 550.4.
    float unit = std::min(visible.width / 768, visible.height / 1024);
    float width = std::min(visible.width * 0.84f, visible.height * 0.6f);
    float textWidth = width - 2 * kStyle.padding * unit;
    auto label = [&](const std::string& text, float size, Color4B colour) {
        auto l =
            Label::createWithTTF(text, fontFile, size * unit, textWidth, TextHAlignment::Center);
        if (l) l->setTextColor(colour);
        return l;
    };
    auto titleLabel = label(title, kStyle.titleSize, kStyle.title);
    auto messageLabel =
        message.empty() ? nullptr : label(message, kStyle.messageSize, kStyle.message);
    auto okLabel = label("OK", kStyle.buttonTextSize, kStyle.buttonText);
    // An empty message has no label by choice, so a null one counts as a failure only when there
    // was text. Returning here leaves no child nodes added.
    if (!titleLabel || !okLabel || (!message.empty() && !messageLabel)) return false;

    float padding = kStyle.padding * unit, gap = kStyle.gap * unit;
    float buttonHeight = kStyle.buttonHeight * unit;
    // At unit 1 with a title 40 high this is 32 + 40 + 22 + 78 + 32 = 204; a message 60 high adds
    // 82, its own height and one more gap.
    float height = padding + titleLabel->getContentSize().height + gap + buttonHeight + padding;
    if (messageLabel) height += messageLabel->getContentSize().height + gap;
    panelArea_ = {(visible.width - width) / 2, (visible.height - height) / 2, width, height};
    float buttonWidth = std::min(kStyle.buttonWidth * unit, textWidth);
    okArea_ = {panelArea_.midX() - buttonWidth / 2, panelArea_.minY() + padding, buttonWidth,
               buttonHeight};

    // Added from back to front: the dimming, the panel, the button, then the labels.
    addBox({0, 0, visible.width, visible.height}, kStyle.dim);
    addBox(panelArea_, kStyle.panel);
    addBox(okArea_, kStyle.button)->setName("messageBoxOk");
    // Top down: the title, the message, then the button at the bottom.
    float top = panelArea_.maxY() - padding;
    titleLabel->setPosition(panelArea_.midX(), top - titleLabel->getContentSize().height / 2);
    titleLabel->setName("messageBoxTitle");
    addChild(titleLabel);
    // The same padding and gaps as in the height sum, so the text ends one gap above the button.
    // Change one and the other must follow.
    top -= titleLabel->getContentSize().height + gap;
    if (messageLabel) {
        messageLabel->setPosition(panelArea_.midX(),
                                  top - messageLabel->getContentSize().height / 2);
        messageLabel->setName("messageBoxText");
        addChild(messageLabel);
    }
    okLabel->setPosition(okArea_.midX(), okArea_.midY());
    addChild(okLabel);
    return true;
}

}  // namespace eng
