#pragma once

#include "engine/Geometry.h"

// Where the stove level's things stand and go. Points on the table are design points placed at
// (x·sx, y·smin): the props stand on the table, which scales by smin. Children's points are in
// their parent's own, unscaled coordinates.
namespace StoveLayout {

struct Circle {
    eng::Vec2 centre;  // on the table
    float radius;      // times smin
};

// Scene layer, on the table.
constexpr eng::Vec2 kTable{384, 301};
constexpr eng::Vec2 kStove{267, 333};
constexpr eng::Vec2 kPan{208, 468};
constexpr eng::Vec2 kPanArea{263, 468};
constexpr eng::Vec2 kProbeStart{502, 3940};  // unscaled: far above the screen
constexpr float kAwayX = 1200;               // where tools wait and leave to, off the right edge
constexpr eng::Vec2 kButterPlateStart{kAwayX, 800}, kButterPlateAt{623, 351};
constexpr eng::Vec2 kBowlStart{kAwayX, 373}, kBowlAt{613, 373};
constexpr eng::Vec2 kSpoonStart{kAwayX, 497}, kSpoonAt{668, 497};
constexpr eng::Vec2 kScoopDip{653, 462};
constexpr eng::Vec2 kPourTilt{343, 532}, kPourDrip{335, 545};
constexpr eng::Vec2 kServingPlateStart{kAwayX, 374}, kServingPlateAt{623, 374};
constexpr eng::Vec2 kCarryingSpatulaStart{1000, 250};

// Where the hint hand points.
constexpr eng::Vec2 kHintOnOff{65, 375}, kHintIncrease{195, 375}, kHintDecrease{275, 375};
constexpr eng::Vec2 kHintButter{623, 491};  // and 40·smin to the left
constexpr eng::Vec2 kHintSpoon{668, 597};
constexpr eng::Vec2 kHintPanSpatula{510, 630};
constexpr eng::Vec2 kHintServingPlate{623, 474};
constexpr float kHintOverPan = 60, kHintOverPanForSpoon = 100, kHintOverTool = 100;  // times smin
constexpr eng::Vec2 kPlaceHintOffset{-30, 100};                                      // times smin

// Targets.
constexpr Circle kScoopCircle{{654, 489}, 35};
constexpr Circle kFlipCircle{{408, 481}, 20};
constexpr Circle kPlateCircle{{755, 400}, 60};
constexpr eng::Vec2 kPourProbeOffset{-40, -40};  // times smin: where the spoon's bowl is

// Stove children.
constexpr eng::Vec2 kIncreaseButton{194, 85}, kDecreaseButton{268, 85};
constexpr eng::Vec2 kStoveLight{130, 88}, kTemperatureButton{362, 85};
constexpr eng::Vec2 kPowerCord{47, 220}, kOnOffButton{68, 86};
constexpr float kDisplayRaise = 3;

// Pan children.
constexpr eng::Vec2 kPanButter{276, 81};
constexpr eng::Vec2 kPanSpatulaAway{1000, 171}, kPanSpatulaRest{495, 171};
constexpr eng::Vec2 kPanPancake{278, 80};
// The finger moves the pan spatula only strictly inside this band (pan coordinates).
constexpr float kBandMinX = 310, kBandMaxX = 530, kBandMinY = 88, kBandMaxY = 214;

// Other children.
constexpr float kButterRaise = 10;
constexpr eng::Vec2 kButterInPan{-224, 169};  // butter-plate coordinates of the pan butter
constexpr eng::Vec2 kBatter{193, 114};
constexpr float kBatterDrop = 15;
constexpr eng::Vec2 kSpoonBatter{47, 48};
constexpr eng::Vec2 kCarriedPancake{55, 50};
constexpr eng::Vec2 kPlatePancakes[4] = {{137, 87}, {138, 105}, {143, 126}, {140, 146}};

// The finale: the plate hops to the middle (x·sx, y·sy) and grows.
constexpr eng::Vec2 kShowOff{384, 650};
constexpr float kShowOffScale = 1.35f, kShowOffHeight = 200;

}  // namespace StoveLayout
