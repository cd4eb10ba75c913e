/*
 * Turns the JSON text of a skeleton into bones, slots, attachments and animations, and answers
 * lookups and time samples on the result. SkeletonData::parse runs the read helpers in a fixed
 * order, bones first, because slots and timelines store bone indexes that findBone can give only
 * once the bones are in. The helpers fill one shared SkeletonData and return false at the first
 * bad value; parse then drops the whole object, so a half-filled one is never handed out.
 * Positions and lengths are multiplied by the load scale while reading, but angles, scale factors
 * and times are not.
 */
#include "engine/skeleton/SkeletonData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/JsonReader.h"

namespace eng {
namespace {

using rapidjson::Value;

// Reads an optional number member; false when it is there but not a finite number.
bool readNumber(const Value& object, const char* key, float& out, float scale = 1) {
    // An absent or null member leaves `out` as it was, so the default set in the caller's struct
    // stands.
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || it->value.IsNull()) return true;
    if (!it->value.IsNumber()) return false;
    double v = it->value.GetDouble() * scale;
    // The range is checked while the value is still a double, because casting a double beyond a
    // float's range is undefined.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

// An optional string member; false when it is there but not a string (null counts as absent).
bool readString(const Value& object, const char* key, std::string& out) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || it->value.IsNull()) return true;
    if (!it->value.IsString()) return false;
    out = it->value.GetString();
    return true;
}

// Unlike in readNumber and readString, a null member still gives a pointer here, so the type
// checks of the callers refuse it: "slots": null fails the load, while a missing "slots" passes.
const Value* member(const Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool readBones(const Value& list, float scale, SkeletonData& data) {
    if (!list.IsArray() || list.Empty()) return false;
    for (const Value& b : list.GetArray()) {
        if (!b.IsObject()) return false;
        BoneData bone;
        std::string parent;
        if (!readString(b, "name", bone.name) || bone.name.empty()) return false;
        if (!readString(b, "parent", parent)) return false;
        // The parent is looked up among the bones stored so far, so it must stand earlier in the
        // list and a bone cannot be its own parent. The parent index is therefore below the bone's
        // own, and one forward pass over the bones meets parents before children. Without a parent
        // the index stays -1.
        if (!parent.empty() && (bone.parent = data.findBone(parent)) < 0) return false;
        // Names must be unique, since slots, timelines and child bones refer to a bone by name and
        // findBone stops at the first match.
        if (data.findBone(bone.name) >= 0) return false;
        if (!readNumber(b, "x", bone.x, scale) || !readNumber(b, "y", bone.y, scale) ||
            !readNumber(b, "rotation", bone.rotation) || !readNumber(b, "scaleX", bone.scaleX) ||
            !readNumber(b, "scaleY", bone.scaleY) || !readNumber(b, "length", bone.length, scale))
            return false;
        data.bones.push_back(bone);
    }
    return true;
}

bool readSlots(const Value* list, SkeletonData& data) {
    if (!list) return true;
    if (!list->IsArray()) return false;
    for (const Value& s : list->GetArray()) {
        if (!s.IsObject()) return false;
        SlotData slot;
        std::string bone;
        if (!readString(s, "name", slot.name) || slot.name.empty()) return false;
        // A slot that names no bone is refused as well: the name stays empty, and readBones stores
        // no bone with an empty name.
        if (!readString(s, "bone", bone) || (slot.bone = data.findBone(bone)) < 0) return false;
        if (!readString(s, "attachment", slot.attachment)) return false;
        data.slots.push_back(slot);
    }
    return true;
}

bool readAttachment(const Value& a, const std::string& name, float scale,
                    RegionAttachmentData& out) {
    if (!a.IsObject()) return false;
    out.name = name;
    return readNumber(a, "x", out.x, scale) && readNumber(a, "y", out.y, scale) &&
           readNumber(a, "rotation", out.rotation) && readNumber(a, "scaleX", out.scaleX) &&
           readNumber(a, "scaleY", out.scaleY) && readNumber(a, "width", out.width, scale) &&
           readNumber(a, "height", out.height, scale);
}

bool readSkin(const Value* skins, float scale, SkeletonData& data) {
    if (!skins) return true;
    if (!skins->IsObject()) return false;
    // Other skins are skipped without being checked; with no default skin the map simply stays
    // empty.
    const Value* skin = member(*skins, "default");
    if (!skin) return true;
    if (!skin->IsObject()) return false;
    for (auto& slot : skin->GetObject()) {
        if (!slot.value.IsObject()) return false;
        auto& attachments = data.skin[slot.name.GetString()];
        for (auto& a : slot.value.GetObject()) {
            std::string name = a.name.GetString();
            // The map entry is created first and filled in place, so a failure can leave it partly
            // read; parse discards the data in that case.
            if (!readAttachment(a.value, name, scale, attachments[name])) return false;
        }
    }
    return true;
}

// Keys of one timeline; `xKey`/`yKey` name the values, `fallback` fills missing ones.
bool readKeys(const Value* list, const char* xKey, const char* yKey, float fallback, float scale,
              std::vector<Keyframe>& out) {
    if (!list) return true;
    if (!list->IsArray()) return false;
    for (const Value& k : list->GetArray()) {
        if (!k.IsObject()) return false;
        // Both values start at the fallback, so a scale key that gives only x = 2 becomes (2, 1).
        // A key without a time counts as time 0.
        Keyframe key{0, fallback, fallback};
        if (!readNumber(k, "time", key.time) || !readNumber(k, xKey, key.x, scale)) return false;
        if (yKey && !readNumber(k, yKey, key.y, scale)) return false;
        out.push_back(key);
    }
    // Both the search in sample and the duration in readAnimation rely on time order. The stable
    // sort keeps keys of equal time in file order, so the later one in the file sets the value
    // from that moment on.
    std::stable_sort(out.begin(), out.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return true;
}

bool readAnimation(const std::string& name, const Value& a, float scale, SkeletonData& data) {
    if (!a.IsObject()) return false;
    AnimationData anim;
    anim.name = name;
    if (const Value* bones = member(a, "bones")) {
        if (!bones->IsObject()) return false;
        for (auto& b : bones->GetObject()) {
            if (!b.value.IsObject()) return false;
            BoneTimelines t;
            if ((t.bone = data.findBone(b.name.GetString())) < 0) return false;
            // The fallbacks are the values that change nothing: 0 for an angle or a shift, 1 for a
            // scale. Only shifts are lengths, so only they take the load scale.
            if (!readKeys(member(b.value, "rotate"), "angle", nullptr, 0, 1, t.rotate) ||
                !readKeys(member(b.value, "translate"), "x", "y", 0, scale, t.translate) ||
                !readKeys(member(b.value, "scale"), "x", "y", 1, 1, t.scale))
                return false;
            // The keys are sorted by now, so the last one is the latest. With rotate ending at 0.5
            // and translate at 1.2 the duration becomes 1.2.
            for (auto* keys : {&t.rotate, &t.translate, &t.scale})
                if (!keys->empty()) anim.duration = std::max(anim.duration, keys->back().time);
            anim.bones.push_back(std::move(t));
        }
    }
    data.animations.push_back(std::move(anim));
    return true;
}

bool readAnimations(const Value* list, float scale, SkeletonData& data) {
    if (!list) return true;
    if (!list->IsObject()) return false;
    for (auto& a : list->GetObject())
        if (!readAnimation(a.name.GetString(), a.value, scale, data)) return false;
    return true;
}

}  // namespace

std::optional<SkeletonData> SkeletonData::parse(const std::string& json, float scale) {
    rapidjson::Document doc;
    if (!JsonReader::parse(json.data(), json.size(), doc, nullptr, kMaxDepth) || !doc.IsObject())
        return std::nullopt;

    SkeletonData data;
    if (const Value* skeleton = member(doc, "skeleton")) {
        if (!skeleton->IsObject() || !readNumber(*skeleton, "width", data.width, scale) ||
            !readNumber(*skeleton, "height", data.height, scale))
            return std::nullopt;
    }
    // The bone list is the one required part; a missing skeleton header, slots, skins or
    // animations leaves the defaults.
    const Value* bones = member(doc, "bones");
    if (!bones || !readBones(*bones, scale, data) || !readSlots(member(doc, "slots"), data) ||
        !readSkin(member(doc, "skins"), scale, data) ||
        !readAnimations(member(doc, "animations"), scale, data))
        return std::nullopt;
    return data;
}

int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    // The result points into the vector, so it is good only until `animations` changes or its
    // owner goes away.
    for (const AnimationData& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

const RegionAttachmentData* SkeletonData::findAttachment(const std::string& slot,
                                                         const std::string& name) const {
    auto s = skin.find(slot);
    if (s == skin.end()) return nullptr;
    auto a = s->second.find(name);
    return a == s->second.end() ? nullptr : &a->second;
}

Keyframe SkeletonData::sample(const std::vector<Keyframe>& keys, float time, Keyframe none) {
    if (keys.empty()) return none;
    // Outside the keys the end key is returned whole, with its own time rather than the requested
    // one.
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // Finds the first key later than `time`. The two checks above put `time` strictly between the
    // first and last key, so `next` has a key before it and is not the end.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    // With keys x = 10 at time 1 and x = 30 at time 3, time 1.5 gives f = 0.25 and x = 15.
    float f = span > 0 ? (time - a.time) / span : 1;
    return {time, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

}  // namespace eng
