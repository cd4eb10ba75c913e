#pragma once

#include "engine/Scene.h"
#include "engine/Sprite.h"

// The kitchen wall and table behind the cooking and decoration scenes.
class KitchenBackdrop {
public:
    // Adds the wall ("bg.png", named "background") and the table to the layer; returns the wall.
    static eng::Sprite* add(eng::Layer& layer, float sx, float sy);
};
