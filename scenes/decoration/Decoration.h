#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "scenes/common/SceneOf.h"
#include "scenes/decoration/CategoryColumn.h"
#include "scenes/decoration/ItemCategories.h"

namespace eng {
class Button;
class RenderTexture;
class ScrollView;
}  // namespace eng

// The decoration scene: the cooked pancake on a plate, five categories of toppings and side
// dishes to pick from a scrolling list (half of them locked behind a rewarded video), then a
// small eating game on two frozen pictures of the table, and the camera that leads to the photo
// screen. It also saves the picture of the decorated table the photo screen shows.
class Decoration : public SceneOf<Decoration> {
  public:
    static constexpr const char* kName = "Decoration";
    bool init() override;
    // A dish picture the photo screen did not take goes with the scene.
    void onExit() override;

    void btnAction(eng::Node* sender);
    void SyrupChange(eng::Node* sender);
    void CandyChange(eng::Node* sender);
    void FruitChange(eng::Node* sender);
    void SnacksChange(eng::Node* sender);
    void JuiceChange(eng::Node* sender);
    void DoneAction();
    void DelayTask(int n);
    // This scene's sound tasks also turn the music down while drinking and back up after.
    void DelaySound(int n) override;
    void TouchStatus(bool enabled) override;
    void checkSchedule() override;
    void GeneratingRenderTexture();
    void GeneratingRenderTexture2();
    void drawTextureRendering();
    void drawTextureRendering1();
    void Next_Wait(int step) override;
    void WaitToSaveFile();

    // What the tests read of the scene's progress.
    int currentCategoryShown() const { return currentCategory; }
    int categoriesChosenCount() const { return categoriesChosen; }
    int chosenItemOf(int category) const { return chosenItem[category]; }
    int pendingVideo() const { return pendingVideoIndex; }
    int eatingStageNow() const { return eatingStage; }
    int bites() const { return biteCount; }
    int drinks() const { return drinkCount; }

    static const SceneTables kTables;

  protected:
    void onNextLevel() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

  private:
    static constexpr int kCategories = ItemCategories::kCount;
    template <class T>
    using PerCategory = std::array<T, kCategories + 1>;  // indexed 1..5

    // Creation.
    void addBannerLayer();
    void addSprites();
    void addCategoryButtons();
    void addItemList();
    void buildItemList(int category);
    void addErasers();
    eng::RenderTexture* addEatingTexture(const eng::Rect& area, const char* name);
    eng::Rect eatingArea() const;
    void setUpNextButton();
    void addPlate();
    void addSideDishes();
    void addFlyingCopies();
    void slideInCategoryButtons();
    // The heights of the category buttons, clear of the banner strip and the menu bar.
    std::array<float, CategoryColumn::kButtons> categoryColumn() const;
    eng::Sprite* addSprite(eng::Node* parent, const std::string& file, const std::string& name,
                           eng::Vec2 at, float scale, int z);

    // Decorating.
    bool listExists(int category) const;
    void hideAllLists();
    void showList(int category);
    void chooseItem(int category, eng::Node* thumbnail);
    bool offerVideo(int category, int item);
    void showSyrup();
    void showCandy();
    void showFruit();
    void showSnacks();
    void showJuice();
    void refreshBadges();
    void revealNextButton();
    void setLayerPicture(eng::Sprite* layer, int category);

    // Eating.
    void startEating();
    void finishChoiceAnimations();
    void runTapToEatHint();
    void onCamera();
    void drawEraser(eng::Sprite* eraser, eng::RenderTexture* into);
    // Clears the texture opaque and draws the food into it, the glass's opening cut; true when GL
    // was given it.
    enum class FoodDrawing { Now, Ahead, UnlessMadeAhead };
    bool drawFoodInto(eng::RenderTexture* texture, FoodDrawing when);
    void cutGlassOpening(eng::RenderTexture& texture);
    void drawPicturesAhead();
    bool drawDishPictureAhead();
    void drawLowerTextureWhenDue(bool now);
    void prepareEatingPictures();
    static bool covers(const eng::RenderTexture& texture, const eng::Rect& area);
    void letGoUnderPopUp();
    void startDrinking();
    void takeBite();
    void drinkingStep();
    void showDrinkHint();
    void finishCheck();
    float juiceFloor() const;
    float juiceCountsAt() const;

    // Actions that call back into the scene.
    std::shared_ptr<eng::Action> task(int n);
    std::shared_ptr<eng::Action> particleOn(int kind, eng::Node* node);
    std::shared_ptr<eng::Action> praise();
    std::shared_ptr<eng::Action> switchTouches(bool enabled);
    std::shared_ptr<eng::Action> flyBack();

    eng::Vec2 design(eng::Vec2 p) const { return {p.x * sx, p.y * sy}; }
    eng::Vec2 landing(eng::Vec2 lands, eng::Vec2 plateDesign) const;

    // Elements.
    eng::Sprite* table = nullptr;
    eng::Sprite* selectionGrid = nullptr;
    eng::ScrollView* itemList = nullptr;
    PerCategory<eng::Button*> categoryButtons{};
    PerCategory<std::array<eng::Button*, ItemCategories::kItems + 1>> thumbnails{};
    PerCategory<std::array<eng::Button*, ItemCategories::kItems + 1>> badges{};
    eng::Sprite* plate = nullptr;
    eng::Sprite* cake = nullptr;
    eng::Sprite* syrupLayer = nullptr;
    eng::Sprite* candyLayer = nullptr;
    eng::Sprite* fruitLayer = nullptr;
    eng::Sprite* snacksPlate = nullptr;
    eng::Sprite* snacksLayer = nullptr;
    eng::Sprite* glassBack = nullptr;
    eng::Sprite* juiceFill = nullptr;
    eng::Sprite* glassFront = nullptr;
    eng::Sprite* flyingCandy = nullptr;
    eng::Sprite* flyingFruit = nullptr;
    eng::Sprite* flyingSnacks = nullptr;
    eng::Sprite* biteEraser = nullptr;
    eng::Sprite* glassEraser = nullptr;
    eng::RenderTexture* upperTexture = nullptr;
    eng::RenderTexture* lowerTexture = nullptr;
    bool lowerTextureDue = false;
    unsigned long long lowerTextureAskedIn = 0;  // the frame of the arrow tap
    eng::Rect eatenArea;                         // what the eating pictures cover
    eng::Sprite* tapToEatHint = nullptr;
    eng::Sprite* drinkHint = nullptr;  // shown from the tenth bite until the first sip

    // Progress.
    PerCategory<bool> listBuilt{};
    int currentCategory = 0;
    PerCategory<bool> firstChoiceDone{};
    int categoriesChosen = 0;
    PerCategory<int> chosenItem{};
    int pendingVideoIndex = 0;
    int eatingStage = 0;
    int biteCount = 0;
    int drinkCount = 0;
    bool isDrinking = false;
    bool sipStarted = false;
    int drinkTouch = -1;
    unsigned slurpSound = 0;  // id of the looping drinking sound, 0 before the first sip
    bool finishShown = false;
    eng::Vec2 touchPoint;
};
