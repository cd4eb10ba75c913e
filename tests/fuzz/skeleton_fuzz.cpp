// The skeletal-animation file: its JSON and the poses sampled from it.
#include "FuzzInput.h"
#include "engine/skeleton/SkeletonData.h"

// Parses the input as a skeleton and, if that succeeds, checks each animated bone's index against
// the skeleton before sampling its rotation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto skeleton = eng::SkeletonData::parse(asText(data, size), 0.5f);
    if (!skeleton) return 0;
    for (const auto& animation : skeleton->animations) {
        for (const auto& bone : animation.bones) {
            FUZZ_CHECK(bone.bone >= 0 && size_t(bone.bone) < skeleton->bones.size());
            // A duration of 2 gives -1, 0, 1 and 3, so times outside the animation are sampled
            // too.
            for (float t : {-1.0f, 0.0f, animation.duration / 2, animation.duration + 1})
                eng::SkeletonData::sample(bone.rotate, t, {});
        }
    }
    return 0;
}
