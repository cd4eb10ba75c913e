#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace eng {

// How TextureCache::takeDecoded picks the pictures it hands over.
struct DecodedTake {
    bool waitForDecodes = false;
    bool withinBytes = false;
    // Only pictures asked for at or before this askMark(): a picture asked for in the frame
    // being drawn has had no time to decode, and waiting for it is what the frame would feel.
    uint64_t askedBy = UINT64_MAX;
};

// Textures by name, shared by every sprite that shows the same picture. Main thread only.
//
// Pictures of the resource folder are decoded on worker threads: addImage reads the file and its
// header and hands back a texture of the right size at once; the pixels follow on a worker and
// are uploaded by the renderer a few per frame, or at once when the texture is drawn or read
// first. Pictures no longer used stay for a while (the most recently used ones within a memory
// budget), so a picture shared by two scenes is not decoded again at every scene change.
class TextureCache {
  public:
    static TextureCache& instance();
    // Unused pictures kept: at most this much GL memory in all, none larger than a sixth of it
    // (a scene's own backgrounds are not worth keeping; buttons, pop-ups and banners are).
    static constexpr size_t kDefaultUnusedBudget = 8u << 20;

    // A resource name (found through FileUtils::fullPathForFilename) or a full path. Cached by
    // that name; null when the file is missing or is no picture (logged once per name).
    std::shared_ptr<Texture> addImage(const std::string& file);
    void addTexture(const std::string& key, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> find(const std::string& key) const;
    // Drops the textures that only the cache still holds, except the most recently used
    // pictures of the resource folder that fit the budget for unused pictures.
    void removeUnusedTextures();
    // The resource pictures in use now are kept when no longer used, whatever the budget: a
    // screen that comes back on every round (the title) is not read and uploaded again.
    void keepPicturesInUse();
    // A point in the order pictures are asked for. keepPicturesAskedForSince(mark) keeps, as
    // keepPicturesInUse does, every resource picture asked for after it: a screen's own, taken
    // while the screen it replaces still holds its pictures (those are not kept).
    uint64_t askMark() const { return useClock_; }
    void keepPicturesAskedForSince(uint64_t mark);
    // Resource pictures kept as keepPicturesInUse keeps them from the moment they are read: ones
    // that come back on every screen but are too large for the budget of unused pictures.
    void keepWhenRead(std::set<std::string> files);
    // The pictures in use now (and not kept) go once nothing uses them after the next
    // dropMarkedUnused(): the pictures of a scene being left without a cache clear.
    void dropPicturesInUseLater();
    // Drops the marked pictures nothing uses any more; the others lose the mark.
    void dropMarkedUnused();
    // The pictures marked by dropPicturesInUseLater and not dropped yet.
    std::vector<std::shared_ptr<Texture>> picturesToDrop() const;
    // How often removeUnusedTextures has been called.
    long clearCount() const { return clears_; }
    void removeAll();
    size_t count() const { return textures_.size(); }
    void setUnusedBudget(size_t bytes) { unusedBudget_ = bytes; }

    // Decoded pictures not in GL yet, oldest request first, up to `maxBytes` of pixels (at
    // least one unless `withinBytes`); the renderer uploads them ahead of need. A picture
    // larger than `maxBytes` comes only when no smaller one is left to take: it goes up in
    // bands over later frames, and its decode has the most time. With
    // `waitForDecodes`, the pictures still being decoded are taken too, in their turn (their
    // pixels are then waited for), so the order pictures reach GL, and with it their places in
    // the atlas pages, never depends on the workers' speed: a run that waits for its pictures
    // draws the same at every speed.
    std::vector<std::shared_ptr<Texture>> takeDecoded(size_t maxBytes, DecodedTake take = {});
    // The pixels of the pictures asked for and not in GL yet, decoded or not.
    size_t bytesAwaitingUpload() const;

    // Files read and decoded so far (and how many of them had been read before), and the CPU
    // memory of the cached textures.
    long fileLoads() const { return fileLoads_; }
    long repeatedFileLoads() const { return repeatedFileLoads_; }
    size_t cpuBytes() const;

  private:
    struct Entry {
        std::shared_ptr<Texture> texture;
        uint64_t lastUse = 0;
        bool keepWhenUnused = false;  // a picture of the resource folder
        bool kept = false;            // by keepPicturesInUse
        bool dropWhenUnused = false;  // by dropPicturesInUseLater
    };
    std::shared_ptr<Texture> load(const std::string& file, bool* fromResources);

    std::map<std::string, Entry> textures_;
    std::set<std::string> reportedFailures_;
    struct Awaiting {
        std::weak_ptr<Texture> texture;
        uint64_t asked = 0;  // askMark() right after it was asked for
    };
    std::vector<Awaiting> awaitingUpload_;
    uint64_t useClock_ = 0;
    size_t unusedBudget_ = kDefaultUnusedBudget;
    long fileLoads_ = 0, repeatedFileLoads_ = 0;
    long clears_ = 0;
    std::set<std::string> loadedOnce_;
    std::set<std::string> keptWhenRead_;
};

}  // namespace eng
