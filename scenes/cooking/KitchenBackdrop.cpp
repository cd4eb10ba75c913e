/*
 * Puts the kitchen wall on the layer first and the table after it, both positioned and stretched
 * by sx and sy.
 */
#include "scenes/cooking/KitchenBackdrop.h"

eng::Sprite* KitchenBackdrop::add(eng::Layer& layer, float sx, float sy) {
    auto wall = eng::Sprite::create("bg.png");
    // Without bg.png the wall is an empty sprite that still carries its name.
    if (!wall) wall = eng::Sprite::create();
    wall->setPosition(384 * sx, 512 * sy);
    wall->setScale(sx, sy);
    wall->setName("background");
    layer.addChild(wall);
    if (auto table = eng::Sprite::create("table.png")) {
        table->setPosition(384 * sx, 301 * sy);
        table->setScale(sx, sy);
        table->setName("table");
        layer.addChild(table);
    }
    return wall.get();
}
