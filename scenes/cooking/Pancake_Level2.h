#pragma once

#include <array>
#include <memory>

#include "scenes/common/SceneOf.h"

namespace eng {
class Label;
}

// The stove level: switch the stove on, turn the heat up, melt butter in the pan, then four
// times spoon batter into the pan, flip the pancake and carry it to the serving plate; turn the
// heat down, switch off, and the stacked pancakes lead on to the decoration.
class Pancake_Level2 : public SceneOf<Pancake_Level2> {
  public:
    static constexpr const char* kName = "Pancake_Level2";
    bool init() override;

    void addSprites();
    void ToolEntry();
    void DelayTask(int task);
    void Next_Wait(int step) override;
    eng::Vec2 designPoint(eng::Vec2 design) const override { return tablePoint(design); }

    static const SceneTables kTables;

  protected:
    void onNextLevel() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void letGoBeforePopUp() override;

  private:
    void addBackdrop();
    void addStove();
    void addPan();
    void addTools();
    eng::Vec2 onTable(eng::Vec2 design) const { return tablePoint(design); }
    eng::Vec2 awayRight(const eng::Node* node) const;
    eng::Vec2 panSpatulaAway() const;  // in the pan's coordinates
    eng::Vec2 butterHint() const;

    // Stove buttons.
    void switchOn();
    void switchOff();
    void pressHeatButton(eng::Sprite* button, int change);
    void onIncrease();
    void onDecrease();

    // Steps of one pancake.
    void endSlide(eng::Node* tool, eng::Vec2 rest);
    void pickUp(int tool, eng::Vec2 home, eng::Vec2 hint);
    void butterSequence();
    void scoopSequence();
    void pourSequence();
    void flipSequence();
    void liftSequence();
    void placeSequence();
    void moveButter(eng::Vec2 at);
    void moveSpoon(eng::Vec2 at);
    void movePanSpatula(eng::Vec2 at);
    void moveCarryingSpatula(eng::Vec2 at);
    void showPlaceHint();

    // Let go of a tool anywhere but at its target.
    void letGo();
    void releaseButter();
    void releaseSpoon();
    void releasePanSpatula();
    void releaseCarryingSpatula();

    void hintAt(eng::Vec2 p);
    eng::Vec2 onScreen(eng::Vec2 p) const;
    void hideHint();
    // Touches come back at the end of a step unless a pop-up opened meanwhile: its close
    // hands them back.
    void giveTouchesBack();
    bool probeMeets(const eng::Rect& box) const;
    bool probeMeets(eng::Vec2 designCentre, float radius) const;
    eng::Vec2 touchPointOf(const std::vector<eng::Touch*>& touches) const;

    int toolStep = 0;
    int cookStep = 0;
    int heldTool = -1;
    eng::Vec2 toolHome;
    int pancakesDone = 0;
    bool carryLetGo = false;  // the carrying spatula was let go and waits for the next drag
    eng::Vec2 touchPoint;
    std::array<eng::Sprite*, 7> hintHands{};

    eng::Sprite* panArea = nullptr;
    eng::Sprite* touchProbe = nullptr;
    eng::Sprite* stove = nullptr;
    eng::Sprite* increaseButton = nullptr;
    eng::Sprite* decreaseButton = nullptr;
    eng::Sprite* stoveLight = nullptr;
    eng::Sprite* temperatureButton = nullptr;
    eng::Label* temperatureDisplay = nullptr;
    eng::Sprite* onOffButton = nullptr;
    eng::Sprite* panBack = nullptr;
    eng::Sprite* panButter = nullptr;
    eng::Sprite* panSpatula = nullptr;
    eng::Sprite* panPancake = nullptr;
    eng::Sprite* butterPlate = nullptr;
    eng::Sprite* butter = nullptr;
    eng::Sprite* batterBowl = nullptr;
    eng::Sprite* batter = nullptr;
    eng::Sprite* spoon = nullptr;
    eng::Sprite* spoonBatter = nullptr;
    eng::Sprite* servingPlate = nullptr;
    std::array<eng::Sprite*, 4> platePancakes{};
    eng::Sprite* carryingSpatula = nullptr;
    eng::Sprite* carriedPancake = nullptr;
};
