#pragma once

#include <map>
#include <string>
#include <vector>

namespace assetcheck {

struct SkeletonBone {
    std::string name;
    std::string parent;  // empty for the root
};

struct SkeletonSlot {
    std::string name;
    std::string bone;
    std::string attachment;  // shown in the setup pose; may be empty
};

struct SkeletonAttachment {
    std::string slot;
    std::string name;  // = atlas region name
    double width = 0;
    double height = 0;
};

struct SkeletonTimeline {
    std::string bone;
    std::string kind;  // rotate, translate or scale
    std::vector<double> times;
};

struct SkeletonAnimation {
    std::vector<SkeletonTimeline> timelines;
    double duration = 0;  // time of the last key
};

// The skeleton JSON subset the engine reads: header size, bones, slots, the default skin's
// region attachments and bone timelines of each animation.
class Skeleton {
  public:
    static Skeleton load(const std::string& path);
    static Skeleton parse(const std::string& json);

    std::vector<std::string> problems;  // anything the engine's reader would trip over
    double width = 0;
    double height = 0;
    std::vector<SkeletonBone> bones;
    std::vector<SkeletonSlot> slots;
    std::vector<SkeletonAttachment> attachments;
    std::map<std::string, SkeletonAnimation> animations;
};

}  // namespace assetcheck
