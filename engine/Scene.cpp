/*
 * Makes screen-sized nodes anchored at their bottom-left corner, built by construction and then
 * init; create gives null when init fails.
 */
#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/Engine.h"

namespace eng {

Scene::Scene() : engine_(&Engine::current()) {}

std::shared_ptr<Scene> Scene::create() {
    auto s = std::make_shared<Scene>();
    return s->init() ? s : nullptr;
}

bool Scene::init() {
    setAnchorPoint({0, 0});
    // Sized by the engine kept at construction, whichever is current now.
    setContentSize(engine_->director().getVisibleSize());
    return true;
}

std::shared_ptr<Layer> Layer::create() {
    auto l = std::make_shared<Layer>();
    return l->init() ? l : nullptr;
}

bool Layer::init() {
    setAnchorPoint({0, 0});
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace eng
