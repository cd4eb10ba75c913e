/*
 * Loads a skeleton with its atlas, poses its bones over time and draws the slots' pictures as
 * quads. Creation resolves each slot's attachment and region once, then applies the setup pose.
 * From then on update advances the time and applyPose recomputes all bones from the setup data,
 * leaving world transforms that draw combines with the fixed picture transforms. The resolved
 * pictures and the current animation are held as raw pointers obtained from data_ and atlas_, so
 * those two must not be replaced after initWith.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <cmath>
#include <numbers>

#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"

namespace eng {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Translate, then turn counter-clockwise, then scale: the skeleton file's order.
Affine localTransform(float x, float y, float rotation, float scaleX, float scaleY) {
    float rad = rotation * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    // The first two pairs are the images of the x and y axes. A rotation of 90 with scales 2 and 1
    // gives about (0, 2) and (-1, 0): x points up at double length.
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

}  // namespace

float SkeletonAnimation::Bone::worldRotation() const {
    // (a, b) is where the bone's x axis points after all parent transforms; the result lies
    // between -180 and 180.
    return std::atan2(world.b, world.a) / kDegToRad;
}

std::shared_ptr<SkeletonAnimation> SkeletonAnimation::createWithJsonFile(
    const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto& platform = Platform::instance();
    auto json = FileUtils::instance().getData(jsonFile);
    if (!json) {
        platform.log("SkeletonAnimation: cannot read %s", jsonFile.c_str());
        return nullptr;
    }
    auto data = SkeletonData::parse(std::string(json->begin(), json->end()), scale);
    if (!data) {
        platform.log("SkeletonAnimation: %s is not a skeleton file", jsonFile.c_str());
        return nullptr;
    }
    auto atlas = TextureAtlas::load(atlasFile);
    if (!atlas) {
        platform.log("SkeletonAnimation: cannot read the atlas %s", atlasFile.c_str());
        return nullptr;
    }
    auto node = createWithData(std::move(*data), std::move(*atlas));
    // Only this path sets file_, so describeContent is empty for nodes made by createWithData.
    if (node) node->file_ = jsonFile;
    return node;
}

std::shared_ptr<SkeletonAnimation> SkeletonAnimation::createWithData(SkeletonData data,
                                                                     TextureAtlas atlas) {
    auto node = std::make_shared<SkeletonAnimation>();
    return node->initWith(std::move(data), std::move(atlas)) ? node : nullptr;
}

bool SkeletonAnimation::initWith(SkeletonData data, TextureAtlas atlas) {
    // The moves come first because resolvePictures keeps pointers obtained from the members, not
    // from the parameters.
    data_ = std::move(data);
    atlas_ = std::move(atlas);
    bones_.resize(data_.bones.size());
    if (!resolvePictures()) return false;
    applyPose();
    return true;
}

bool SkeletonAnimation::resolvePictures() {
    pictures_.assign(data_.slots.size(), {});
    for (size_t i = 0; i < data_.slots.size(); ++i) {
        const SlotData& slot = data_.slots[i];
        // A slot without an attachment keeps its null region, which draw skips; pictures_ stays
        // aligned with the slots by index.
        if (slot.attachment.empty()) continue;
        SlotPicture& picture = pictures_[i];
        picture.attachment = data_.findAttachment(slot.name, slot.attachment);
        if (!picture.attachment) {
            Platform::instance().log("SkeletonAnimation: slot %s has no attachment %s",
                                     slot.name.c_str(), slot.attachment.c_str());
            return false;
        }
        picture.region = atlas_.findRegion(slot.attachment);
        if (!picture.region) {
            Platform::instance().log("SkeletonAnimation: the atlas has no region %s",
                                     slot.attachment.c_str());
            return false;
        }
        const RegionAttachmentData& a = *picture.attachment;
        // Animations move only bones, so this transform is computed once and not in each pose.
        picture.local = localTransform(a.x, a.y, a.rotation, a.scaleX, a.scaleY);
    }
    return true;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    // Both checks come before any member changes, so a refused call leaves the current animation
    // playing.
    if (track != 0) {
        Platform::instance().log("SkeletonAnimation: only track 0 plays (asked for %d)", track);
        return false;
    }
    const AnimationData* animation = data_.findAnimation(name);
    if (!animation) {
        Platform::instance().log("SkeletonAnimation: no animation \"%s\"", name.c_str());
        return false;
    }
    animation_ = animation;
    animationName_ = name;
    loop_ = loop;
    time_ = 0;
    // Posing now shows the new animation's first pose without waiting for the next update.
    applyPose();
    return true;
}

void SkeletonAnimation::clearTracks() {
    animation_ = nullptr;
    animationName_.clear();
    time_ = 0;
    applyPose();
}

float SkeletonAnimation::getAnimationDuration() const {
    return animation_ ? animation_->duration : 0;
}

bool SkeletonAnimation::isAnimationComplete() const {
    // time_ is not capped at the duration, hence the >=. A looping animation never counts as
    // complete.
    return animation_ && !loop_ && time_ >= animation_->duration;
}

const SkeletonAnimation::Bone* SkeletonAnimation::findBone(const std::string& name) const {
    int i = data_.findBone(name);
    // The pointer refers to an element of bones_, which is sized once in initWith, so it stays
    // valid while the node lives and its values follow each new pose.
    return i < 0 ? nullptr : &bones_[i];
}

void SkeletonAnimation::update(float dt) {
    if (!animation_) return;
    time_ += dt * timeScale_;
    applyPose();
}

void SkeletonAnimation::applyPose() {
    // Each pose restarts from the setup values; otherwise the offsets added below would pile up
    // from frame to frame.
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& setup = data_.bones[i];
        bones_[i] = {setup.x, setup.y, setup.rotation, setup.scaleX, setup.scaleY, {}};
    }
    if (animation_) {
        float d = animation_->duration;
        // With a duration of 2 and a time of 5, a loop samples at 1 and a single play holds at 2.
        // The d > 0 test avoids fmod by zero, which gives NaN.
        float t = loop_ && d > 0 ? std::fmod(time_, d) : std::min(time_, d);
        for (const BoneTimelines& line : animation_->bones) {
            Bone& bone = bones_[line.bone];
            // Rotation and translation are offsets to the setup pose, with 0 as their neutral
            // value; scale is a factor, with 1 as its neutral value.
            bone.rotation += SkeletonData::sample(line.rotate, t, {0, 0, 0}).x;
            Keyframe move = SkeletonData::sample(line.translate, t, {0, 0, 0});
            bone.x += move.x;
            bone.y += move.y;
            Keyframe scale = SkeletonData::sample(line.scale, t, {0, 1, 1});
            bone.scaleX *= scale.x;
            bone.scaleY *= scale.y;
        }
    }
    // One pass is enough only if parents stand before their children in the data, as
    // bones_[parent].world must already be computed. With a parent at (10, 0), unturned and
    // unscaled, a child at x = 5 ends up at 15.
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& bone = bones_[i];
        Affine local = localTransform(bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY);
        int parent = data_.bones[i].parent;
        bone.world = parent < 0 ? local : bones_[parent].world * local;
    }
}

void SkeletonAnimation::draw(Renderer& renderer, const Affine& toWorld, float opacity) {
    if (opacity <= 0) return;
    Color4B tint = getColor();
    // The tint is premultiplied by the opacity: a red of 255 at opacity 0.5 becomes 0.5.
    Color4F color{tint.r / 255.0f * opacity, tint.g / 255.0f * opacity, tint.b / 255.0f * opacity,
                  opacity};
    std::vector<Quad> quads;
    std::shared_ptr<Texture> texture;
    // Quads gather while the atlas page stays the same. Slot order is kept so that later slots
    // cover earlier ones, so pages in the order A, B, A give three batches.
    auto flush = [&]() {
        if (!quads.empty() && texture)
            renderer.submitQuads(texture, quads.data(), quads.size(), BlendFunc{}, ColorMask{});
        quads.clear();
    };
    for (size_t i = 0; i < pictures_.size(); ++i) {
        const SlotPicture& picture = pictures_[i];
        if (!picture.region) continue;
        const auto& page = atlas_.pages()[picture.region->page];
        if (!page.texture) continue;
        Affine m = toWorld * bones_[data_.slots[i].bone].world * picture.local;
        // A determinant near zero means the quad has no area to draw.
        if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) continue;  // scaled away
        if (page.texture != texture) {
            // The lambda reads texture by reference, so the gathered quads must go out before it
            // changes.
            flush();
            texture = page.texture;
        }
        const RegionAttachmentData& a = *picture.attachment;
        const TextureAtlas::Region& r = *picture.region;
        // The attachment's box stands for the untrimmed picture; the kept part sits inside it.
        Size orig = r.original.width > 0 && r.original.height > 0 ? r.original : r.rect.size;
        // If an original 100 wide is shown 50 wide, sx is 0.5; a kept part 60 wide at offset 10
        // then runs from -25 + 5 = -20 to -20 + 30 = 10.
        float sx = orig.width > 0 ? a.width / orig.width : 0;
        float sy = orig.height > 0 ? a.height / orig.height : 0;
        float x0 = -a.width / 2 + r.offset.x * sx, x1 = x0 + r.rect.size.width * sx;
        float y0 = -a.height / 2 + r.offset.y * sy, y1 = y0 + r.rect.size.height * sy;
        Quad q;
        // The corners go along the y0 edge, then the y1 edge, and the UVs from regionUVs have to
        // follow the same order.
        q.pos[0] = m.apply({x0, y0});
        q.pos[1] = m.apply({x1, y0});
        q.pos[2] = m.apply({x0, y1});
        q.pos[3] = m.apply({x1, y1});
        atlas_.regionUVs(r, q.uv);
        q.color = color;
        quads.push_back(q);
    }
    // Sends the last page's quads, which no page change has flushed.
    flush();
}

}  // namespace eng
