#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "alerts/Popup.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace eng {
class Label;
}

// The grown-ups' question: a number written out in words ("forty-seven") to be typed on a pad of
// digits. The right digits let the game out (the action it was asked for runs); a wrong digit or
// the back key simply closes it. It lies over everything in the scene and takes every touch and
// key while it is open. Its pictures are drawn here, in the game's colours.
class ParentalGate : public eng::Layer, public Popup {
  public:
    using Leave = std::function<void()>;

    // Opens the question over the running scene; `leave` runs after a right answer. A question
    // already open keeps its own.
    static void ask(Leave leave);
    static std::shared_ptr<ParentalGate> create(Leave leave);
    bool init() override;
    bool isShown() const override { return true; }

    // The number to type, and how it is written.
    int answer() const { return number; }
    static std::string inWords(int number);

    static constexpr int kZOrder = 1000;

  private:
    void addBackdrop();
    void addPanel();
    void addKeys();
    eng::Label* addText(const std::string& text, float size, eng::Vec2 at, const std::string& name,
                        eng::Color4B colour);
    void addListeners();
    bool onTouchBegan(eng::Touch* touch);
    void onDigit(int digit);
    void showTyped();
    void close(bool answered);

    Leave leave;
    int number = 0;
    std::string typed;
    float smin = 1;
    eng::Sprite* panel = nullptr;
    eng::Label* answerText = nullptr;
    std::array<eng::Sprite*, 10> keys{};
    bool closing = false;
};
