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

// The grown-ups' question: a product of two one-digit numbers written out in words ("seven times
// eight"), its answer typed on a pad of digits. A child who reads the words still cannot type the
// answer from them. The right digits let the game out (the action it was asked for runs); a
// wrong digit says so and closes it, and the gate then stays shut for a while (longer after each
// wrong answer in a row); the back key just closes it. It never asks the question it asked last,
// in this run or the one before. It lies over everything in the scene and takes every touch and
// key while it is open. Its pictures are drawn here, in the game's colours.
class ParentalGate : public eng::Layer, public Popup {
  public:
    using Leave = std::function<void()>;

    // Opens the question over the running scene; `leave` runs after a right answer. A question
    // already open keeps its own; while the gate is shut after a wrong answer nothing opens.
    static void ask(Leave leave);
    // Game seconds the gate stays shut after the first wrong answer in a row, and at most.
    static constexpr double kFirstWait = 5, kLongestWait = 60;
    // How long the gate says the answer was wrong before it closes.
    static constexpr float kWrongShownSeconds = 1.2f;
    static std::shared_ptr<ParentalGate> create(Leave leave);
    bool init() override;
    bool isShown() const override { return true; }

    // The number to type, and the question as written.
    int answer() const { return first * second; }
    std::string question() const;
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
    void sayWrong();
    void close(bool answered);
    void chooseQuestion();

    Leave leave;
    int first = 0, second = 0;
    std::string typed;
    float smin = 1;
    eng::Sprite* panel = nullptr;
    eng::Label* answerText = nullptr;
    std::array<eng::Sprite*, 10> keys{};
    bool closing = false;
    bool wrong = false;  // saying so, then closing
};
