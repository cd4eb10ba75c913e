/*
 * Draws what the desktop host shows over the game: panels for the banner, the interstitial and the
 * rewarded video, and a short note near the top edge. The nodes are built hidden in initWithHost,
 * and sync then polls the host and switches them on and off. A changed note serial restarts the
 * note, while an unchanged one lets it age and fade. The overlay holds the host weakly, and its
 * plain node pointers rely on the node tree to keep the nodes alive.
 */
#include "hosts/desktop/HostOverlay.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/Label.h"
#include "hosts/desktop/DesktopHost.h"

namespace {
constexpr float kBannerHeight = 100;  // design points at the bottom of the screen
// The note, in design points (times the smaller scale factor): its text, the room around it
// and its distance from the top edge; at most this share of the screen's width.
constexpr float kNoteFontSize = 26, kNoteSmallestFont = 14;
constexpr float kNotePadding = 14, kNoteFromTop = 12;
constexpr float kNoteWidestShare = 0.9f;
constexpr eng::Color4B kNoteColour{30, 30, 40, 220};
constexpr const char* kFont = "Arial_Rounded_MT_Bold.ttf";

// The smaller factor keeps the note in proportion on both axes: a 1536 x 1024 screen gives min(2,
// 1) = 1.
float designScale(eng::Size vs) {
    return std::min(vs.width / 768, vs.height / 1024);
}
}  // namespace

std::shared_ptr<HostOverlay> HostOverlay::create(std::weak_ptr<DesktopHost> host) {
    auto overlay = std::make_shared<HostOverlay>();
    return overlay->initWithHost(std::move(host)) ? overlay : nullptr;
}

// Adds a hidden panel and, if the label can be made, a hidden caption beside it. The returned
// pointer is borrowed from this node's children. Without a label the panel is still added and
// works alone.
eng::Node* HostOverlay::addPanel(const std::string& name, eng::Rect area, eng::Color4B colour,
                                 const std::string& caption, float fontSize) {
    auto panel = eng::Sprite::createWithTexture(eng::Texture::createSolid(colour));
    // With the anchor at the lower left corner, the area's origin is the position and the scale
    // grows the panel up and to the right.
    panel->setAnchorPoint({0, 0});
    panel->setPosition(area.origin);
    // The solid picture is 4 pixels a side, so a width of 768 needs a scale of 192.
    panel->setScale(area.size.width / 4, area.size.height / 4);
    panel->setName(name);
    panel->setVisible(false);
    if (auto label = eng::Label::createWithTTF(caption, kFont, fontSize)) {
        label->setPosition(area.center());
        label->setName(name + "Caption");
        // The caption belongs to the panel but is not stretched with it.
        auto holder = eng::Node::create();
        holder->addChild(label);
        holder->setVisible(false);
        // sync finds the caption by this name, the panel's own plus "Text"; change one and the
        // caption no longer follows its panel.
        holder->setName(name + "Text");
        addChild(panel);
        addChild(holder);
        return panel.get();
    }
    addChild(panel);
    return panel.get();
}

bool HostOverlay::initWithHost(std::weak_ptr<DesktopHost> host) {
    host_ = std::move(host);
    setName("hostOverlay");
    eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    // Scaled by height alone: a screen 2048 high gets a strip of 200. The panels' sizes are fixed
    // here and not worked out again.
    float h = kBannerHeight * vs.height / 1024;
    banner_ = addPanel("networkBanner", {0, 0, vs.width, h}, {70, 70, 80, 235},
                       "network banner (desktop stand-in)", 24 * vs.height / 1024);
    interstitial_ = addPanel("interstitialAd", {0, 0, vs.width, vs.height}, {20, 20, 30, 230},
                             "interstitial ad (desktop stand-in)", 36 * vs.height / 1024);
    video_ = addPanel("rewardedVideo", {0, 0, vs.width, vs.height}, {10, 40, 70, 235},
                      "rewarded video playing (desktop stand-in)", 36 * vs.height / 1024);
    addNote();
    return true;
}

void HostOverlay::addNote() {
    eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    float scale = designScale(vs);
    // At a scale of 0.5 the size would be 13, so the smallest font, 14, is used.
    float fontSize = std::max(kNoteSmallestFont, kNoteFontSize * scale);
    // The padding is taken off first so that the backdrop, not just the text, keeps to the share:
    // on 768 x 1024 the text wraps at 691.2 - 28 = 663.2.
    float widest = kNoteWidestShare * vs.width - 2 * kNotePadding * scale;
    auto text = eng::Label::createWithTTF("", kFont, fontSize, widest, eng::TextHAlignment::Center);
    // Leaves before note_ is set; showNote and fadeNote both return early when it is null.
    if (!text) return;
    auto holder = eng::Node::create();
    holder->setName("hostNote");
    // Lets the opacity set on the holder reach the backdrop and the text, so they fade together.
    holder->setCascadeOpacityEnabled(true);
    holder->setVisible(false);
    auto backdrop = eng::Sprite::createWithTexture(eng::Texture::createSolid(kNoteColour));
    backdrop->setName("hostNoteBackdrop");
    text->setName("hostNoteText");
    note_ = holder.get();
    noteBackdrop_ = backdrop.get();
    noteText_ = text.get();
    holder->addChild(backdrop);
    holder->addChild(text);
    addChild(holder, 10);
}

void HostOverlay::showNote(const std::string& text) {
    if (!note_) return;
    eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    float pad = kNotePadding * designScale(vs);
    // The text must be set before its size is read, since the backdrop is fitted to the new text.
    noteText_->setString(text);
    eng::Size size = noteText_->getContentSize();
    eng::Size box{size.width + 2 * pad, size.height + 2 * pad};
    // The backdrop's picture is 4 pixels a side.
    noteBackdrop_->setScale(box.width / 4, box.height / 4);
    // Half the box is subtracted so that its top edge, not its centre, keeps the distance. On 768
    // x 1024, text 40 high makes a box of 68, centred at 1024 - 12 - 34 = 978.
    note_->setPosition(vs.width / 2, vs.height - kNoteFromTop * designScale(vs) - box.height / 2);
    note_->setOpacity(255);
    note_->setVisible(true);
    // Starts the time again, so a note that replaces a half-faded one is shown for its full time.
    noteAge_ = 0;
}

void HostOverlay::fadeNote(float dt) {
    if (!note_ || !note_->isVisible()) return;
    noteAge_ += dt;
    // Negative while the note is still due at full strength; after that, the time spent fading.
    float fading = noteAge_ - kNoteSeconds;
    if (fading >= kNoteFade) {
        note_->setVisible(false);
        return;
    }
    // The early return above keeps this above 0, so the opacity stays within a byte. Halfway
    // through the fade, 255 * 0.5 is cut to 127.
    float left = fading <= 0 ? 1 : 1 - fading / kNoteFade;
    note_->setOpacity(static_cast<unsigned char>(255 * left));
}

void HostOverlay::sync(float dt) {
    auto host = host_.lock();
    if (host) {
        DesktopHost::Note note = host->note();
        // A new note is shown without being aged by this step's dt; ageing starts with the next
        // sync.
        if (note.serial != noteSerial_) {
            noteSerial_ = note.serial;
            showNote(note.text);
        } else {
            fadeNote(dt);
        }
    }
    // If the host is gone, the three flags are false and the panels hide.
    bool banner = host && host->networkBannerShown();
    bool interstitial = host && host->interstitialShown();
    bool video = host && host->videoShown();
    auto show = [this](eng::Node* panel, bool on) {
        if (!panel) return;
        panel->setVisible(on);
        if (auto* text = getChildByName(panel->getName() + "Text")) text->setVisible(on);
    };
    // The banner gives way to either full-screen panel and returns when they end, if the host
    // still shows it.
    show(banner_, banner && !interstitial && !video);
    show(interstitial_, interstitial);
    show(video_, video);
}
