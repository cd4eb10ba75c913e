#pragma once

#include <memory>
#include <string>

#include "engine/Geometry.h"

namespace eng {
class AudioEngine;
class Node;
class Sprite;
}  // namespace eng

// Small helpers every scene builds with.
namespace SceneKit {

eng::AudioEngine& audio();

// A missing picture must not stop a scene: it becomes an empty sprite.
std::shared_ptr<eng::Sprite> spriteOrBlank(const std::string& file);

// A picture (or an empty sprite) placed and named under parent.
eng::Sprite* addSprite(eng::Node* parent, const std::string& file, const std::string& name,
                       eng::Vec2 at, int z = 0);

// The middle of a node in its own coordinates.
eng::Vec2 centreOf(const eng::Node* node);

}  // namespace SceneKit
