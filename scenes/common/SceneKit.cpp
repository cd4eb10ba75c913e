/*
 * Backs the scenes' shared helpers: addSprite builds on spriteOrBlank, so there is still a sprite
 * to place and name when a picture cannot be loaded. The raw pointer it returns relies on the
 * parent holding the sprite.
 */
#include "scenes/common/SceneKit.h"

#include "engine/Sprite.h"
#include "engine/audio/AudioEngine.h"

namespace SceneKit {

eng::AudioEngine& audio() {
    return eng::AudioEngine::instance();
}

std::shared_ptr<eng::Sprite> spriteOrBlank(const std::string& file) {
    auto s = eng::Sprite::create(file);
    return s ? s : eng::Sprite::create();
}

eng::Sprite* addSprite(eng::Node* parent, const std::string& file, const std::string& name,
                       eng::Vec2 at, int z) {
    auto s = spriteOrBlank(file);
    s->setPosition(at);
    s->setName(name);
    parent->addChild(s, z);
    return s.get();
}

eng::Vec2 centreOf(const eng::Node* node) {
    eng::Size s = node->getContentSize();
    return {s.width / 2, s.height / 2};
}

}  // namespace SceneKit
