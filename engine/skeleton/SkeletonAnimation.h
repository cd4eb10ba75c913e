#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TextureAtlas.h"

namespace eng {

// A skeleton from a JSON file and a text atlas, posed by one animation at a time (track 0).
// The skeleton's origin is the node's origin; its y axis is the node's. Draws its region
// attachments, in slot order, as one batch of quads.
class SkeletonAnimation : public Node {
  public:
    // A bone as posed now: local values (pixels, degrees counter-clockwise) and where it is.
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        Affine world;  // bone space to skeleton (node) space
        // Counter-clockwise angle of the bone's x axis in the skeleton's space.
        float worldRotation() const;
        Vec2 worldPosition() const { return {world.tx, world.ty}; }
    };

    // Null (and logged) when either file is missing or damaged, or a slot shows a picture the
    // atlas does not have. `scale` multiplies every length of the skeleton file.
    static std::shared_ptr<SkeletonAnimation> createWithJsonFile(const std::string& jsonFile,
                                                                 const std::string& atlasFile,
                                                                 float scale = 1);
    static std::shared_ptr<SkeletonAnimation> createWithData(SkeletonData data, TextureAtlas atlas);

    // Starts an animation from its beginning. Only track 0 exists; another track, or a name the
    // skeleton does not have, is logged and changes nothing (false).
    bool setAnimation(int track, const std::string& name, bool loop);
    // Back to the setup pose, no animation.
    void clearTracks();
    const std::string& getCurrentAnimation() const { return animationName_; }
    float getAnimationTime() const { return time_; }
    float getAnimationDuration() const;
    // A played-once animation that has reached its end.
    bool isAnimationComplete() const;
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    const Bone* findBone(const std::string& name) const;
    const SkeletonData& getData() const { return data_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& toWorld, float opacity) override;
    std::string describeContent() const override { return file_; }

  private:
    // A slot's picture, resolved against the atlas once.
    struct SlotPicture {
        const RegionAttachmentData* attachment = nullptr;
        const TextureAtlas::Region* region = nullptr;
        Affine local;  // attachment space to bone space
    };

    bool initWith(SkeletonData data, TextureAtlas atlas);
    bool resolvePictures();
    void applyPose();

    SkeletonData data_;
    TextureAtlas atlas_;
    std::vector<Bone> bones_;
    std::vector<SlotPicture> pictures_;  // one per slot
    const AnimationData* animation_ = nullptr;
    std::string animationName_;
    bool loop_ = false;
    float time_ = 0;
    float timeScale_ = 1;
    std::string file_;
};

}  // namespace eng
