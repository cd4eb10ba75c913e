/*
 * Draws the host's ad state as panels over the game. initWithHost builds them hidden, sized once
 * from the visible size; sync then reads the host's flags and sets visibility. A caption sits in a
 * sibling node found by name. The host is held weakly, and once it is gone the panels hide.
 */
#include "hosts/desktop/HostOverlay.h"

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/Label.h"
#include "hosts/desktop/DesktopHost.h"

namespace {
constexpr float kBannerHeight = 100;  // design points at the bottom of the screen

}  // namespace

std::shared_ptr<HostOverlay> HostOverlay::create(std::weak_ptr<DesktopHost> host) {
    auto overlay = std::make_shared<HostOverlay>();
    return overlay->initWithHost(std::move(host)) ? overlay : nullptr;
}

eng::Node* HostOverlay::addPanel(const std::string& name, eng::Rect area, eng::Color4B colour,
                                 const std::string& caption, float fontSize) {
    auto panel = eng::Sprite::createWithTexture(eng::Texture::createSolid(colour));
    panel->setAnchorPoint({0, 0});
    panel->setPosition(area.origin);
    // Covers the area provided the solid texture is 4 by 4: a width of 768 gives a scale of 192.
    panel->setScale(area.size.width / 4, area.size.height / 4);
    panel->setName(name);
    panel->setVisible(false);
    if (auto label = eng::Label::createWithTTF(caption, "Arial_Rounded_MT_Bold.ttf", fontSize)) {
        label->setPosition(area.center());
        label->setName(name + "Caption");
        // The caption belongs to the panel but is not stretched with it.
        auto holder = eng::Node::create();
        holder->addChild(label);
        holder->setVisible(false);
        // sync finds the caption by this exact suffix, so both must change together.
        holder->setName(name + "Text");
        addChild(panel);
        addChild(holder);
        return panel.get();
    }
    // Without a label only the panel is added; sync then finds no text and still shows the panel.
    addChild(panel);
    return panel.get();
}

bool HostOverlay::initWithHost(std::weak_ptr<DesktopHost> host) {
    host_ = std::move(host);
    setName("hostOverlay");
    eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    // Sizes are given for a height of 1024: at 2048 the strip is 200 high and its font 48.
    float h = kBannerHeight * vs.height / 1024;
    banner_ = addPanel("networkBanner", {0, 0, vs.width, h}, {70, 70, 80, 235},
                       "network banner (desktop stand-in)", 24 * vs.height / 1024);
    interstitial_ = addPanel("interstitialAd", {0, 0, vs.width, vs.height}, {20, 20, 30, 230},
                             "interstitial ad (desktop stand-in)", 36 * vs.height / 1024);
    video_ = addPanel("rewardedVideo", {0, 0, vs.width, vs.height}, {10, 40, 70, 235},
                      "rewarded video playing (desktop stand-in)", 36 * vs.height / 1024);
    return true;
}

void HostOverlay::sync() {
    auto host = host_.lock();
    bool banner = host && host->networkBannerShown();
    bool interstitial = host && host->interstitialShown();
    bool video = host && host->videoShown();
    auto show = [this](eng::Node* panel, bool on) {
        if (!panel) return;
        panel->setVisible(on);
        if (auto* text = getChildByName(panel->getName() + "Text")) text->setVisible(on);
    };
    // The full-screen panels are slightly translucent, so the strip is hidden to keep it from
    // showing through.
    show(banner_, banner && !interstitial && !video);
    show(interstitial_, interstitial);
    show(video_, video);
}
