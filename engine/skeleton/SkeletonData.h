#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The setup pose and animations of a skeleton file. Units are pixels (times the load scale),
// y up, rotations in degrees counter-clockwise.
struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

// A picture fixed to a slot's bone: centred at (x, y) of the bone, turned, scaled and shown
// width by height.
struct RegionAttachmentData {
    std::string name;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // empty: nothing shown
};

struct Keyframe {
    float time = 0;
    float x = 0, y = 0;  // rotate keys use x for the angle
};

// Keys of one bone, in time order; sampled with linear interpolation and held before the first
// and after the last key.
struct BoneTimelines {
    int bone = 0;
    std::vector<Keyframe> rotate, translate, scale;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // the last key's time
    std::vector<BoneTimelines> bones;
};

class SkeletonData {
  public:
    // Our skeleton files nest five levels; far deeper text is a damaged file.
    static constexpr int kMaxDepth = 32;

    // Null when the text is not JSON or does not describe a skeleton (a missing bone list,
    // an unknown parent or bone, a member of the wrong type, a number beyond a float's range,
    // nesting deeper than kMaxDepth).
    static std::optional<SkeletonData> parse(const std::string& json, float scale);

    float width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in draw order
    // Default skin: slot name -> attachment name -> attachment.
    std::map<std::string, std::map<std::string, RegionAttachmentData>> skin;
    std::vector<AnimationData> animations;

    int findBone(const std::string& name) const;
    const AnimationData* findAnimation(const std::string& name) const;
    const RegionAttachmentData* findAttachment(const std::string& slot,
                                               const std::string& name) const;

    // A timeline's value at `time`.
    static Keyframe sample(const std::vector<Keyframe>& keys, float time, Keyframe none);
};

}  // namespace eng
