#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Platform.h"

namespace eng {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    if (auto cached = find(file)) return cached;
    std::string path = FileUtils::instance().fullPathForFilename(file);
    Image image;
    std::shared_ptr<Texture> texture;
    if (image.initWithFile(path)) texture = Texture::create(std::move(image));
    if (!texture) {
        // Not remembered as missing: the file may be written later (a saved poster).
        if (reportedFailures_.insert(file).second) {
            Platform::instance().log("TextureCache: cannot load \"%s\"", path.c_str());
        }
        return nullptr;
    }
    addTexture(file, texture);
    return texture;
}

void TextureCache::addTexture(const std::string& key, std::shared_ptr<Texture> texture) {
    if (!texture) return;
    texture->setKey(key);
    textures_[key] = std::move(texture);
}

std::shared_ptr<Texture> TextureCache::find(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::removeAll() {
    textures_.clear();
}

}  // namespace eng
