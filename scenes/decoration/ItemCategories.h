#pragma once

#include <cstdio>
#include <string>

#include "engine/Geometry.h"

// The five categories of the decoration scene, numbered 1..5 (also their buttons' tags), each
// with twelve items. Item n of category c has the tag c·100 + n; the odd items are locked behind
// a rewarded video.
struct ItemCategory {
    const char* name;        // stem of the node names: "syrup" -> syrupButton, syrupLayer
    const char* button;      // category button picture
    const char* thumbnail;   // printf pattern of the thumbnails, item 1..12
    const char* plateImage;  // printf pattern of the pictures on the plate, item 1..12
    eng::Vec2 badge;         // the video badge, in thumbnail coordinates
    eng::Vec2 firstItem;     // the first thumbnail, in the list's inner area
};

namespace ItemCategories {

constexpr int kCount = 5;
constexpr int kItems = 12;
constexpr int kLocksPerCategory = 6;
constexpr float kItemSpacing = 125;
constexpr int kSyrup = 1, kCandy = 2, kFruit = 3, kSnacks = 4, kJuice = 5;

inline constexpr ItemCategory kTable[kCount] = {
    {"syrup",
     "BT_syrup.png",
     "screen3_syrup_thumb%d.png",
     "screen3_syrup_%d.png",
     {55, 30},
     {80, 65}},
    {"candy",
     "BT_candy.png",
     "screen3_candy_thumb%d.png",
     "screen3_candy_%d.png",
     {45, 25},
     {80, 65}},
    {"fruit",
     "BT_fruit.png",
     "screen3_fruit_thumb%d.png",
     "screen3_fruit_%d.png",
     {45, 30},
     {80, 65}},
    {"snacks",
     "BT_sancks.png",
     "screen3_snacks_thumb%d.png",
     "screen3_snacks_%d.png",
     {45, 20},
     {80, 65}},
    {"juice",
     "BT_juice.png",
     "screen3_juice_thumb%d.png",
     "screen3_juice_%d.png",
     {30, 25},
     {90, 75}},
};

inline const ItemCategory& of(int category) {
    return kTable[category - 1];
}
inline int tagOf(int category, int item) {
    return category * 100 + item;
}
inline int itemOf(int tag) {
    return tag % 100;
}
inline int categoryOf(int tag) {
    return tag / 100;
}
inline bool isLocked(int item) {
    return item % 2 == 1;
}
// Lock k (1..6, in item order) of category c unlocks with video (c − 1)·6 + k.
inline int videoIndexOf(int category, int item) {
    return (category - 1) * kLocksPerCategory + (item + 1) / 2;
}
inline std::string format(const char* pattern, int item) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, item);
    return buffer;
}

}  // namespace ItemCategories
