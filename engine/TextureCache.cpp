/*
 * Shares textures by name and decides which ones outlive their users. A use count of 1 means that
 * only the cache holds the texture. Each addImage or addTexture moves the use clock on and stamps
 * the entry, which later orders the clear-out. Resource pictures go from load to the decode queue
 * and wait in awaitingUpload_ until takeDecoded hands them out.
 */
#include "engine/TextureCache.h"

#include <algorithm>

#include "engine/DecodeQueue.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Platform.h"
#include "engine/ProcessMemory.h"

namespace eng {

TextureCache& TextureCache::instance() {
    return Engine::current().textures();
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    auto found = textures_.find(file);
    if (found != textures_.end()) {
        // A hit counts as a use, so the picture moves to the front when removeUnusedTextures sorts
        // by age.
        found->second.lastUse = ++useClock_;
        return found->second.texture;
    }
    bool fromResources = false;
    auto texture = load(file, &fromResources);
    if (!texture) {
        // Not remembered as missing: the file may be written later (a saved poster).
        if (reportedFailures_.insert(file).second) {
            // insert succeeds only the first time, so each missing name is logged once however
            // often it is asked for.
            std::string path = FileUtils::instance().fullPathForFilename(file);
            Platform::instance().log("TextureCache: cannot load \"%s\"", path.c_str());
        }
        return nullptr;
    }
    addTexture(file, texture);
    // addTexture has just replaced the whole entry, so the flags can only be set after it.
    Entry& entry = textures_[file];
    entry.keepWhenUnused = fromResources;
    entry.kept = fromResources && keptWhenRead_.count(file) > 0;
    return texture;
}

// Files the game writes (saved posters, the dish picture) may change under the same name, so
// only the resource folder's pictures are read lazily, dropped after upload and kept unused.
std::shared_ptr<Texture> TextureCache::load(const std::string& file, bool* fromResources) {
    auto& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(file);
    // The match has to end at a folder boundary: with "/app/res" as the resource folder,
    // "/app/res2/a.png" has the same prefix but lies outside.
    const std::string& resources = files.resourceDir();
    *fromResources = !resources.empty() && path.starts_with(resources) &&
                     (resources.ends_with('/') || path[resources.size()] == '/');
    ++fileLoads_;
    // A name already in the set was loaded before, so this counts pictures read again.
    if (!loadedOnce_.insert(file).second) ++repeatedFileLoads_;
    if (!*fromResources) {
        Image image;
        return image.initWithFile(path) ? Texture::create(std::move(image)) : nullptr;
    }
    auto bytes = files.getData(path);
    int w = 0, h = 0;
    // Only the size is read here, so layout can go on before the decode ends. It has to happen
    // before the bytes are moved into the queue.
    if (!bytes || !Image::readSize(bytes->data(), bytes->size(), &w, &h)) return nullptr;
    auto texture =
        Texture::createFromFile(path, w, h, DecodeQueue::instance().submit(std::move(*bytes)));
    // addImage files it under the next tick of the use clock.
    awaitingUpload_.push_back({texture, useClock_ + 1});
    return texture;
}

void TextureCache::addTexture(const std::string& key, std::shared_ptr<Texture> texture) {
    if (!texture) return;
    // Set before the pointer is moved into the map, which leaves it null.
    texture->setKey(key);
    textures_[key] = {std::move(texture), ++useClock_, false};
}

// Unlike addImage, this neither loads nor counts as a use.
std::shared_ptr<Texture> TextureCache::find(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void TextureCache::keepPicturesInUse() {
    for (auto& [key, entry] : textures_)
        if (entry.keepWhenUnused && entry.texture.use_count() > 1) entry.kept = true;
}

// The mark itself is excluded: with mark 7, a picture last asked for at tick 8 is kept and one at
// tick 7 is not.
void TextureCache::keepPicturesAskedForSince(uint64_t mark) {
    for (auto& [key, entry] : textures_)
        if (entry.keepWhenUnused && entry.lastUse > mark) entry.kept = true;
}

// Replaces the earlier list, but entries already kept because of it stay kept. Names not loaded
// yet are looked up by addImage.
void TextureCache::keepWhenRead(std::set<std::string> files) {
    keptWhenRead_ = std::move(files);
    for (auto& [key, entry] : textures_)
        if (entry.keepWhenUnused && keptWhenRead_.count(key)) entry.kept = true;
}

// Only marks; the pictures go in dropMarkedUnused, once their users have let go.
void TextureCache::dropPicturesInUseLater() {
    for (auto& [key, entry] : textures_)
        if (!entry.kept && entry.texture.use_count() > 1) entry.dropWhenUnused = true;
}

void TextureCache::dropMarkedUnused() {
    bool removed = false;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Entry& entry = it->second;
        bool drop = entry.dropWhenUnused && entry.texture.use_count() == 1;
        // The mark is cleared either way, so a picture still in use now stays until it is marked
        // again.
        entry.dropWhenUnused = false;
        if (drop) {
            it = textures_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed) ProcessMemory::returnFreePages();
}

// The returned pointers count as users: while the caller holds them, dropMarkedUnused removes none
// of these pictures.
std::vector<std::shared_ptr<Texture>> TextureCache::picturesToDrop() const {
    std::vector<std::shared_ptr<Texture>> marked;
    for (const auto& [key, entry] : textures_)
        if (entry.dropWhenUnused) marked.push_back(entry.texture);
    return marked;
}

void TextureCache::removeUnusedTextures() {
    ++clears_;
    std::vector<std::map<std::string, Entry>::iterator> unused;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.texture.use_count() == 1 && !it->second.kept) unused.push_back(it);
    }
    // Newest first, so the budget goes to the pictures used last. Erasing from a map leaves the
    // other iterators valid, so the list can be walked while entries go.
    std::sort(unused.begin(), unused.end(),
              [](const auto& a, const auto& b) { return a->second.lastUse > b->second.lastUse; });
    size_t kept = 0;
    bool removed = false;
    for (auto it : unused) {
        size_t bytes = it->second.texture->glByteSize();  // a one-colour dim costs next to none
        // A picture may take at most a sixth of the budget: with a budget of 60, up to 10. If 55
        // is already kept, a picture of 8 is removed, yet an older one of 5 still fits.
        bool small = bytes * 6 <= unusedBudget_;
        if (it->second.keepWhenUnused && small && kept + bytes <= unusedBudget_) {
            kept += bytes;
            continue;
        }
        textures_.erase(it);
        removed = true;
    }
    // Freed texture storage would otherwise stay in the heap until something of its size came.
    if (removed) ProcessMemory::returnFreePages();
}

// Drops only the cache's references; a texture held elsewhere lives on but is no longer listed for
// upload.
void TextureCache::removeAll() {
    textures_.clear();
    awaitingUpload_.clear();
}

std::vector<std::shared_ptr<Texture>> TextureCache::takeDecoded(size_t maxBytes, DecodedTake take) {
    std::vector<std::shared_ptr<Texture>> ready;
    size_t bytes = 0;
    auto takeFrom = [&](bool fittingOnly) {
        // Returning true takes the entry off the list, either because it is gone or uploaded or
        // because it has just been moved to ready.
        std::erase_if(awaitingUpload_, [&](const Awaiting& awaiting) {
            auto texture = awaiting.texture.lock();
            if (!texture || texture->glName() != 0) return true;
            if (awaiting.asked > take.askedBy) return false;
            if (!take.waitForDecodes && !texture->decodeFinished()) return false;
            bool fits = bytes + texture->byteSize() <= maxBytes;
            // In the second pass a picture too large for maxBytes is let through only as the first
            // one, and not when withinBytes is set.
            if (!fits && (fittingOnly || take.withinBytes || !ready.empty())) return false;
            bytes += texture->byteSize();
            ready.push_back(std::move(texture));
            return true;
        });
    };
    // With a limit of 8 and pictures of 12, 3 and 4 waiting, the first pass takes 3 and 4. The 12
    // goes alone in a later call when nothing else fits, so it cannot wait for ever unless
    // withinBytes is set.
    takeFrom(true);
    if (ready.empty()) takeFrom(false);
    return ready;
}

// Counts full picture sizes, whether or not the decode has ended.
size_t TextureCache::bytesAwaitingUpload() const {
    size_t bytes = 0;
    for (const auto& awaiting : awaitingUpload_)
        if (auto texture = awaiting.texture.lock(); texture && texture->glName() == 0)
            bytes += texture->byteSize();
    return bytes;
}

size_t TextureCache::cpuBytes() const {
    size_t total = 0;
    for (const auto& [key, entry] : textures_) total += entry.texture->cpuBytes();
    return total;
}

}  // namespace eng
