/*
 * Puts a multiplication question over the running scene and runs a given action once its product
 * is typed. ask() turns a request away while a gate is alive or the wait after a wrong answer
 * lasts; otherwise create() builds the layer, which joins the scene. Touches then drive it: a key
 * hit goes to onDigit(), which extends the typed text or calls sayWrong(), and the gate leaves
 * through close(). The wait lives in a function static and the last question in the store, so both
 * outlast a single gate.
 */
#include "alerts/ParentalGate.h"

#include <algorithm>
#include <cmath>

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Texture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Label.h"
#include "game/GameState.h"
#include "promo/WebScreen.h"

namespace {

// The panel and its parts, in the panel's own points (the panel is scaled by smin).
constexpr eng::Size kPanelSize = {560, 470};
constexpr int kPanelRadius = 40, kPanelBorder = 8;
constexpr eng::Color4B kPanelFill = {255, 244, 214, 255};
constexpr eng::Color4B kPanelEdge = {240, 140, 60, 255};
constexpr int kKeySide = 84, kKeyRadius = 20, kKeyBorder = 5;
constexpr eng::Color4B kKeyFill = {130, 196, 244, 255};
constexpr eng::Color4B kKeyEdge = {56, 118, 196, 255};
// Keys of 84 points on a step of 104 leave gaps of 20. Five centres run from x = 72 to 488, so a
// row spans 30 to 530 of the panel's 560, with equal margins.
constexpr float kKeyStep = 104;
constexpr eng::Vec2 kFirstKey = {72, 160};  // the top row, then one row below
constexpr float kRowStep = 104;
constexpr const char* kFont = "Arial_Rounded_MT_Bold.ttf";
constexpr eng::Color4B kInk = {70, 44, 30, 255};
constexpr eng::Color4B kWordsInk = {200, 84, 30, 255};
constexpr eng::Color4B kWrongInk = {200, 30, 40, 255};
constexpr const char* kWrongText = "Not right";
// The factors of a question: both one digit, and a product of two digits.
constexpr int kSmallestFactor = 3, kLargestFactor = 9, kSmallestProduct = 10;
// The question asked last (first factor x 10 + second), kept from one run to the next.
constexpr const char* kLastQuestionKey = "grownUpsGateLastQuestion";
constexpr unsigned char kDimOpacity = 180;
// Digits on the pad, top row first.
constexpr int kPad[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

// A rounded rectangle in premultiplied RGBA, filled and edged.
std::shared_ptr<eng::Texture> roundedBox(int w, int h, int radius, int border, eng::Color4B fill,
                                         eng::Color4B edge) {
    auto texture = eng::Texture::createEmpty(w, h);
    if (!texture) return nullptr;
    auto& px = texture->mutablePixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance outside the rectangle shrunk by the radius: <= radius is inside.
            float dx = std::max({radius - x - 0.5f, x + 0.5f - (w - radius), 0.0f});
            float dy = std::max({radius - y - 0.5f, y + 0.5f - (h - radius), 0.0f});
            float d = std::sqrt(dx * dx + dy * dy);
            // Coverage falls from 1 to 0 within one pixel of the curve, which smooths the corners.
            // With radius 20 the corner pixel has dx = dy = 19.5, so d is about 27.6 and it is
            // skipped; halfway down the left side dy is 0, d is 19.5 and cover is 1.
            float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            // The distance test bends the border round the corners; the side tests hold it along
            // the straight edges.
            bool inEdge = d > radius - border || x < border || y < border || x >= w - border ||
                          y >= h - border;
            eng::Color4B c = inEdge ? edge : fill;
            size_t at = (static_cast<size_t>(y) * w + x) * 4;
            // At cover 0.5 a red of 240 is stored as 120 with alpha 127. The colour's own alpha is
            // not read.
            px[at + 0] = static_cast<unsigned char>(c.r * cover);
            px[at + 1] = static_cast<unsigned char>(c.g * cover);
            px[at + 2] = static_cast<unsigned char>(c.b * cover);
            px[at + 3] = static_cast<unsigned char>(255 * cover);
        }
    }
    texture->markDirty();
    return texture;
}

// Weak, so it keeps no gate alive and empties by itself when the gate is destroyed; nothing has to
// reset it.
std::weak_ptr<ParentalGate>& openGate() {
    static std::weak_ptr<ParentalGate> gate;
    return gate;
}

// Shut after a wrong answer, in game time. A clock that went back (a new run of the game in the
// same process) opens it again.
struct Shut {
    // Equal bounds make an empty span, so the gate starts out open.
    double from = -1, until = -1;
    int wrongInARow = 0;
};
Shut& shut() {
    static Shut state;
    return state;
}

double now() {
    return eng::Director::getInstance()->getTotalTime();
}

bool isShutNow() {
    const Shut& s = shut();
    return now() >= s.from && now() < s.until;
}

// The wait doubles with each wrong answer in a row: 5, 10, 20, 40 seconds, then 60, where 80 is
// cut to the limit. The exponent stops at 16 to keep the power small however long the row grows. A
// clock behind the last shutting starts the row afresh.
void shutAfterWrongAnswer() {
    Shut& s = shut();
    if (now() < s.from) s.wrongInARow = 0;
    ++s.wrongInARow;
    double wait = ParentalGate::kFirstWait * std::pow(2.0, std::min(s.wrongInARow - 1, 16));
    s.from = now();
    s.until = now() + std::min(wait, ParentalGate::kLongestWait);
}

}  // namespace

// Covers 0 to 99 and gives an empty string outside it. 56 becomes kTens[5], a hyphen and kOnes[6],
// "fifty-six"; 40 has no ones and stays "forty". The two blanks in kTens let the tens digit index
// it directly.
std::string ParentalGate::inWords(int n) {
    static const char* const kOnes[] = {"zero", "one", "two",   "three", "four",
                                        "five", "six", "seven", "eight", "nine"};
    static const char* const kTeens[] = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                         "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                        "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n < 0 || n > 99) return {};
    if (n < 10) return kOnes[n];
    if (n < 20) return kTeens[n - 10];
    std::string words = kTens[n / 10];
    if (n % 10) words += std::string("-") + kOnes[n % 10];
    return words;
}

std::string ParentalGate::question() const {
    return inWords(first) + " times " + inWords(second);
}

void ParentalGate::ask(Leave leave) {
    if (openGate().lock()) return;
    if (isShutNow()) {
        eng::Platform::instance().log("grown-ups' gate: shut for %.0f s after a wrong answer",
                                      shut().until - now());
        return;
    }
    eng::Scene* scene = eng::Director::getInstance()->getCurrentScene();
    if (!scene) return;
    auto gate = create(std::move(leave));
    if (!gate) return;
    // Recorded only once init() has succeeded, so a failed gate does not block the next request.
    openGate() = gate;
    scene->addChild(gate, kZOrder);
}

std::shared_ptr<ParentalGate> ParentalGate::create(Leave leave) {
    auto gate = std::make_shared<ParentalGate>();
    gate->leave = std::move(leave);
    return gate->init() ? gate : nullptr;
}

bool ParentalGate::init() {
    if (!eng::Layer::init()) return false;
    setName("grownUpsGate");
    smin = WebScreen::current(GameState::live().nav).smin;
    // The order matters: addPanel() writes out the question chosen here and scales by smin, and
    // addKeys() hangs its keys on the panel.
    chooseQuestion();
    addBackdrop();
    addPanel();
    addKeys();
    addListeners();
    eng::AudioEngine::instance().playEffect("popup_open.mp3");
    return true;
}

void ParentalGate::chooseQuestion() {
    auto& store = eng::Store::instance();
    int last = store.getInt(kLastQuestionKey);
    auto& random = eng::Platform::instance();
    const int span = kLargestFactor - kSmallestFactor + 1;
    // The remainder 0 to 6 gives factors 3 to 9. Only 3 x 3 falls below the smallest product, so
    // answers run from 12 to 81 and have two digits, which onDigit() and showTyped() rely on. 7
    // times 8 is coded 78 and 8 times 7 is 87, so one may follow the other.
    do {
        first = kSmallestFactor + static_cast<int>(random.random32() % span);
        second = kSmallestFactor + static_cast<int>(random.random32() % span);
    } while (first * second < kSmallestProduct || first * 10 + second == last);
    // Stored when asked, not when answered, so closing the gate and opening it again brings
    // another question.
    store.setInt(kLastQuestionKey, first * 10 + second);
}

void ParentalGate::addBackdrop() {
    auto dim = eng::Sprite::create("black_screen.png");
    if (!dim) return;
    WebScreen screen = WebScreen::current(GameState::live().nav);
    dim->setPosition(screen.visible.width / 2, screen.visible.height / 2);
    screen.cover(*dim);
    dim->setOpacity(kDimOpacity);
    dim->setName("gateBackdrop");
    addChild(dim);
}

void ParentalGate::addPanel() {
    WebScreen screen = WebScreen::current(GameState::live().nav);
    auto p = eng::Sprite::createWithTexture(
        roundedBox(static_cast<int>(kPanelSize.width), static_cast<int>(kPanelSize.height),
                   kPanelRadius, kPanelBorder, kPanelFill, kPanelEdge));
    // Without its picture the panel is still needed as the parent of the texts and keys, which use
    // it unchecked.
    if (!p) p = eng::Sprite::create();
    p->setPosition(screen.visible.width / 2, screen.visible.height / 2);
    p->setScale(smin);
    p->setName("gatePanel");
    panel = p.get();
    addChild(p);

    float mid = kPanelSize.width / 2;
    addText("For grown-ups", 34, {mid, 420}, "gateTitle", kInk);
    addText("Type the answer to", 26, {mid, 368}, "gateQuestion", kInk);
    addText(question(), 40, {mid, 314}, "gateWords", kWordsInk);
    answerText = addText("_ _", 44, {mid, 252}, "gateAnswer", kInk);
}

// The panel owns the label and the caller gets a plain pointer, null when the label could not be
// made; answerText is therefore tested before each use.
eng::Label* ParentalGate::addText(const std::string& text, float size, eng::Vec2 at,
                                  const std::string& name, eng::Color4B colour) {
    auto label = eng::Label::createWithTTF(text, kFont, size);
    if (!label) return nullptr;
    label->setTextColor(colour);
    label->setPosition(at);
    label->setName(name);
    panel->addChild(label);
    return label.get();
}

void ParentalGate::addKeys() {
    auto face = roundedBox(kKeySide, kKeySide, kKeyRadius, kKeyBorder, kKeyFill, kKeyEdge);
    for (int i = 0; i < 10; ++i) {
        auto key = eng::Sprite::createWithTexture(face);
        if (!key) continue;
        int digit = kPad[i];
        // Index 7 is digit 8: column 2, row 1, so x = 72 + 208 = 280 and y = 160 - 104 = 56.
        key->setPosition(kFirstKey.x + kKeyStep * (i % 5), kFirstKey.y - kRowStep * (i / 5));
        key->setName("gateKey" + std::to_string(digit));
        key->setTag(digit);
        if (auto label = eng::Label::createWithTTF(std::to_string(digit), kFont, 44)) {
            label->setTextColor({255, 255, 255, 255});
            label->setPosition(kKeySide / 2.0f, kKeySide / 2.0f);
            key->addChild(label);
        }
        // A key that could not be made leaves its slot null, and onTouchBegan() passes over it.
        keys[i] = key.get();
        panel->addChild(key);
    }
}

void ParentalGate::addListeners() {
    // Every touch is the gate's while it is open: nothing beneath hears it.
    auto touches = eng::EventListenerTouchOneByOne::create();
    touches->swallowTouches = true;
    touches->onTouchBegan = [this](eng::Touch* t) { return onTouchBegan(t); };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touches, this);
    auto back = eng::EventListenerKeyboard::create();
    back->swallowKeys = true;
    back->onKeyReleased = [this](eng::KeyCode) {
        // Drops the delayed close that sayWrong() may have left running, since the gate closes
        // right now. The key code is not looked at.
        stopAllActions();
        close(false);
    };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(back, this);
}

bool ParentalGate::onTouchBegan(eng::Touch* touch) {
    // Ignored touches are still claimed by returning true; otherwise they would go on to what lies
    // beneath.
    if (closing || wrong || !panel) return true;
    // In the panel's own points the smin scale is undone, so the touch can be compared with the
    // keys' boxes.
    eng::Vec2 inPanel = panel->convertToNodeSpace(touch->getLocation());
    for (eng::Sprite* key : keys) {
        if (!key || !key->getBoundingBox().containsPoint(inPanel)) continue;
        key->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.08f, 0.9f), eng::ScaleTo::create(0.08f, 1)}));
        // The last use of the gate here: the digit may close it, so the loop ends without reading
        // the members again.
        onDigit(key->getTag());
        break;
    }
    return true;
}

void ParentalGate::onDigit(int digit) {
    eng::AudioEngine::instance().playEffect("button.mp3");
    std::string wanted = std::to_string(answer());
    // Each digit is judged as it comes: for 56 a first 6 is wrong at once. typed holds no more
    // than one digit here, because the second right one closes the gate.
    if (wanted[typed.size()] != static_cast<char>('0' + digit)) {
        sayWrong();
        return;
    }
    typed += static_cast<char>('0' + digit);
    showTyped();
    if (typed == wanted) {
        shut().wrongInARow = 0;
        close(true);
    }
}

// The grown-up hears that the answer was wrong before the question goes; the keys are still.
void ParentalGate::sayWrong() {
    wrong = true;
    // The wait starts now, not when the gate leaves, so the 1.2 seconds of the message count
    // towards it: about 3.8 of the first 5 remain afterwards.
    shutAfterWrongAnswer();
    if (answerText) {
        answerText->setString(kWrongText);
        answerText->setTextColor(kWrongInk);
    }
    runAction(eng::Sequence::create({eng::DelayTime::create(kWrongShownSeconds),
                                     eng::CallFunc::create([this] { close(false); })}));
}

// Shows "5 _" after a first 5 and "5 6" after both digits.
void ParentalGate::showTyped() {
    if (!answerText) return;
    std::string shown;
    for (size_t i = 0; i < 2; ++i) {
        if (i) shown += ' ';
        shown += i < typed.size() ? typed[i] : '_';
    }
    answerText->setString(shown);
}

void ParentalGate::close(bool answered) {
    if (closing) return;
    closing = true;
    // Taken out before the gate goes; without a right answer the action is dropped unrun.
    Leave then = answered ? std::move(leave) : Leave{};
    auto self = sharedFromThis();  // held while it leaves its parent
    removeFromParentAndCleanup(true);
    // Runs last, when the gate is already off the scene. self still keeps it alive, so an ask()
    // made inside the action finds a gate open and does nothing.
    if (then) then();
}
