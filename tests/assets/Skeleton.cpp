/*
 * Loads a skeleton from JSON and checks that its parts refer to each other correctly. The text is
 * parsed by RapidJSON, then a reader walks header, bones, slots, skin and animations in that
 * order, copying them into the result and remembering bone and slot names for the later sections.
 * Broken references are added to the problem list and reading goes on, so one pass can report
 * many. Data with problems may still be stored, so the problem list has to be consulted first.
 */
#include "Skeleton.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace assetcheck {

namespace {

using rapidjson::Value;

// A missing member and one of another type both give "", which callers treat as not set.
std::string stringMember(const Value& object, const char* key) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return "";
    return it->value.GetString();
}

double numberMember(const Value& object, const char* key, double fallback) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsNumber()) return fallback;
    return it->value.GetDouble();
}

// Fills one Skeleton from one document. The name sets start empty and grow as sections are read,
// so a reader serves a single document.
class Reader {
  public:
    explicit Reader(Skeleton& out) : out_(out) {}

    void read(const Value& root) {
        if (!root.IsObject()) return problem("the document is not an object");
        // The order matters: slots and animations are checked against the bone names, and the skin
        // against the slot names, so those must be gathered first.
        readHeader(root);
        readBones(root);
        readSlots(root);
        readSkin(root);
        readAnimations(root);
    }

  private:
    void problem(const std::string& text) { out_.problems.push_back(text); }

    // Finds a required array or object. If it is absent or of the wrong kind, this reports it and
    // returns null; the caller then skips its section while the others are still read.
    const Value* member(const Value& object, const char* key, bool array) {
        const auto it = object.FindMember(key);
        if (it == object.MemberEnd() || (array ? !it->value.IsArray() : !it->value.IsObject())) {
            problem(std::string("no ") + (array ? "array " : "object ") + key);
            return nullptr;
        }
        return &it->value;
    }

    void readHeader(const Value& root) {
        const Value* header = member(root, "skeleton", false);
        if (!header) return;
        out_.width = numberMember(*header, "width", 0);
        out_.height = numberMember(*header, "height", 0);
    }

    void readBones(const Value& root) {
        const Value* bones = member(root, "bones", true);
        if (!bones) return;
        for (const auto& bone : bones->GetArray()) {
            SkeletonBone b{stringMember(bone, "name"), stringMember(bone, "parent")};
            if (b.name.empty()) problem("a bone has no name");
            // Only the first bone may lack a parent, which makes it the root of the tree.
            if (b.parent.empty() && !out_.bones.empty())
                problem("bone " + b.name + " has no parent but is not the first bone");
            // The set holds just the bones above this one. A child listed before its parent is
            // reported, and so is a bone that names itself, since its own name is added
            // afterwards.
            if (!b.parent.empty() && !boneNames_.contains(b.parent))
                problem("bone " + b.name + " comes before its parent " + b.parent);
            if (!boneNames_.insert(b.name).second) problem("bone " + b.name + " is repeated");
            // Stored even when a check failed, and its name is already known, so slots that use
            // this bone do not raise further problems.
            out_.bones.push_back(b);
        }
    }

    void readSlots(const Value& root) {
        const Value* slots = member(root, "slots", true);
        if (!slots) return;
        for (const auto& slot : slots->GetArray()) {
            SkeletonSlot s{stringMember(slot, "name"), stringMember(slot, "bone"),
                           stringMember(slot, "attachment")};
            // An empty bone name is reported here too, unless a nameless bone was read.
            if (!boneNames_.contains(s.bone))
                problem("slot " + s.name + " names an unknown bone " + s.bone);
            if (!slotNames_.insert(s.name).second) problem("slot " + s.name + " is repeated");
            out_.slots.push_back(s);
        }
    }

    void readSkin(const Value& root) {
        const Value* skins = member(root, "skins", false);
        if (!skins) return;
        const Value* skin = member(*skins, "default", false);
        if (!skin) return;
        // The default skin maps slot name to attachment name to attachment, so two slots may each
        // have an attachment of the same name.
        for (const auto& [slotName, attachments] : skin->GetObject()) {
            const std::string slot = slotName.GetString();
            if (!slotNames_.contains(slot)) problem("the skin names an unknown slot " + slot);
            if (!attachments.IsObject()) {
                problem("the skin entry of slot " + slot + " is not an object");
                continue;
            }
            for (const auto& [name, attachment] : attachments.GetObject()) {
                SkeletonAttachment a{slot, name.GetString(), numberMember(attachment, "width", 0),
                                     numberMember(attachment, "height", 0)};
                // A missing width or height was read as 0 and is caught here as well.
                if (a.width <= 0 || a.height <= 0)
                    problem("attachment " + a.name + " of slot " + slot + " has no size");
                out_.attachments.push_back(a);
            }
        }
        // Runs after the whole skin is collected, because a slot's attachment may stand anywhere
        // in it. Both slot and attachment name must match: one of that name under another slot
        // does not count. A slot without an attachment shows nothing at first and is skipped.
        for (const auto& slot : out_.slots) {
            if (slot.attachment.empty()) continue;
            bool found = false;
            for (const auto& a : out_.attachments)
                found = found || (a.slot == slot.name && a.name == slot.attachment);
            if (!found)
                problem("slot " + slot.name + " shows " + slot.attachment +
                        ", which the skin lacks");
        }
    }

    void readAnimations(const Value& root) {
        const Value* animations = member(root, "animations", false);
        if (!animations) return;
        for (const auto& [animationName, animation] : animations->GetObject()) {
            // Indexing creates the entry at once, so an animation without bones is still listed,
            // with no timelines.
            SkeletonAnimation& result = out_.animations[animationName.GetString()];
            const auto bones = animation.FindMember("bones");
            if (bones == animation.MemberEnd() || !bones->value.IsObject()) {
                problem(std::string("animation ") + animationName.GetString() + " has no bones");
                continue;
            }
            for (const auto& [boneName, kinds] : bones->value.GetObject())
                readBoneTimelines(boneName.GetString(), kinds, result);
        }
    }

    // Checks and stores the timelines of one bone in one animation. An unknown bone is reported,
    // yet its timelines are still read so that their own problems show up.
    void readBoneTimelines(const std::string& bone, const Value& kinds, SkeletonAnimation& out) {
        if (!boneNames_.contains(bone)) problem("an animation moves an unknown bone " + bone);
        if (!kinds.IsObject()) return problem("timelines of bone " + bone + " are not an object");
        // The timeline kinds accepted, each with the number fields that every key must have. A
        // kind not listed here is reported and dropped, so supporting another one starts with this
        // table.
        static const std::map<std::string, std::vector<const char*>> kFields{
            {"rotate", {"angle"}}, {"translate", {"x", "y"}}, {"scale", {"x", "y"}}};
        for (const auto& [kindName, keys] : kinds.GetObject()) {
            SkeletonTimeline timeline{bone, kindName.GetString(), {}};
            const auto fields = kFields.find(timeline.kind);
            if (fields == kFields.end()) {
                problem("bone " + bone + " has an unknown timeline " + timeline.kind);
                continue;
            }
            if (!keys.IsArray() || keys.Empty()) {
                problem(timeline.kind + " timeline of " + bone + " has no keys");
                continue;
            }
            for (const auto& key : keys.GetArray()) {
                // The fallback of -1 makes a key without a time fail the order check below.
                const double time = numberMember(key, "time", -1);
                for (const char* field : fields->second)
                    if (!key.HasMember(field) || !key[field].IsNumber())
                        problem(timeline.kind + " key of " + bone + " lacks " + field);
                // Times must rise strictly: after 0 and 0.5, another 0.5 is reported.
                if (time < 0 || (!timeline.times.empty() && time <= timeline.times.back()))
                    problem(timeline.kind + " keys of " + bone + " are not in time order");
                timeline.times.push_back(time);
                // The animation lasts until the latest key of any bone: timelines ending at 0.5
                // and 1.2 give 1.2.
                out.duration = std::max(out.duration, time);
            }
            out.timelines.push_back(timeline);
        }
    }

    // Refers to the caller's object, which must outlive the reader.
    Skeleton& out_;
    std::set<std::string> boneNames_;
    std::set<std::string> slotNames_;
};

}  // namespace

Skeleton Skeleton::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Skeleton skeleton;
        skeleton.problems.push_back("cannot read " + path);
        return skeleton;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

Skeleton Skeleton::parse(const std::string& json) {
    Skeleton skeleton;
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) {
        // The message ends with the offset in the text where parsing stopped. Nothing else is
        // filled in then, as there is no usable document to walk.
        skeleton.problems.push_back(std::string("JSON: ") +
                                    rapidjson::GetParseError_En(doc.GetParseError()) + " at " +
                                    std::to_string(doc.GetErrorOffset()));
        return skeleton;
    }
    Reader(skeleton).read(doc);
    return skeleton;
}

}  // namespace assetcheck
