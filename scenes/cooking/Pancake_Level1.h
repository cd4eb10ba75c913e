#pragma once

#include <array>
#include <memory>

#include "scenes/common/SceneOf.h"

namespace eng {
class NodeGrid;
}

// The batter level: five ingredients slide in one after another (flour, milk, sugar, baking
// powder, a plate with two eggs), each is dragged onto the bowl where it pours or cracks, then a
// mixer comes down and the player stirs until the batter is smooth. The next button then opens
// the loading transition to the stove level.
class Pancake_Level1 : public SceneOf<Pancake_Level1> {
  public:
    static constexpr const char* kName = "Pancake_Level1";
    bool init() override;

    void addSprites();
    void ToolEntry();
    void HandIndication();
    void ToolTapCommon();
    void DelayTask(int task);
    void Next_Wait(int step) override;
    eng::Vec2 designPoint(eng::Vec2 p) const override { return tablePoint(p); }

    static const SceneTables kTables;
    // A tool's tag (and the background's, for the stirring).
    enum ToolTag : int {
        kDoneTag = 9,    // a tool that has been used
        kReadyTag = 10,  // the tool that may be picked up now
    };
    enum EggTag : int { kUsedEggTag = 10 };  // a plate egg already cracked into the bowl
    static constexpr int kStopAllSounds = 99;

    // Task state, read by the tests as a player would read the screen.
    int toolStep = 0;
    int toolHeld = 0;
    int eggsCracked = 0;
    int stirStep = 0;
    int pickedEgg = 0;

  protected:
    void onNextLevel() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void letGoBeforePopUp() override;

  private:
    // The four tools that pour, in the order they come (index 0 = tool step 1).
    struct PourTool {
        eng::Sprite* container = nullptr;
        eng::Node* particles = nullptr;
        eng::Sprite* heap = nullptr;        // flour and sugar only
        eng::Sprite* bowlLayer = nullptr;   // what it leaves in the bowl
        eng::Sprite* lowerLayer = nullptr;  // the milk's second layer
    };

    void addBackdrop();
    void addHintHands();
    void addBowl();
    void addFlourContainer();
    void addMilkContainer();
    void addSugarBowl();
    void addBakingPowderContainer();
    void addEggPlate();
    void addMixer();
    eng::Node* addPourParticles(eng::Sprite* tool, const char* plist, const char* name,
                                eng::Vec2 at, float rotation);

    void readTouch(const eng::Touch& touch);
    void pickUpPourTool();
    void pickUpEgg();
    void pickUpMixer();
    void StartPour(int index);
    void StartEggDrop();
    void StirCheck();
    void StirAdvance();
    void FinishStirring();
    void ReturnHeldTool(bool stopSounds = true);
    bool meetsDropArea(const eng::Node* node) const;
    bool insideStirArea(eng::Vec2 p) const;
    // A point on the table, and a point off it to the side (where tools wait and leave to).
    eng::Vec2 design(float x, float ySmin) const;
    eng::Vec2 away(eng::Vec2 p) const;
    PourTool* toolInPlay();
    eng::Sprite* hintHand() const { return hintHands[1]; }
    std::shared_ptr<eng::Action> call(void (Pancake_Level1::*step)());

    eng::Sprite* table = nullptr;
    std::array<eng::Sprite*, 7> hintHands{};
    eng::Sprite* bowlBack = nullptr;
    eng::Sprite* bowlFront = nullptr;
    std::array<eng::Sprite*, 5> bowlLayers{};  // flour, lower milk, milk, sugar, baking powder
    std::array<eng::Sprite*, 3> bowlEggs{};    // indices 1 and 2
    std::array<eng::Vec2, 3> eggTargets{};     // indices 1 and 2, in the bowl back's space
    eng::NodeGrid* waveGrid = nullptr;
    eng::Sprite* batter = nullptr;
    std::array<PourTool, 4> pourTools{};
    eng::Sprite* sugarBowlFront = nullptr;
    eng::Sprite* eggPlate = nullptr;
    std::array<eng::Sprite*, 3> plateEggs{};  // indices 1 and 2
    eng::Sprite* carriedEgg = nullptr;
    eng::Sprite* mixer = nullptr;
    eng::Sprite* dropArea = nullptr;
    eng::Vec2 touchPoint;
    eng::Vec2 platePoint;
};
