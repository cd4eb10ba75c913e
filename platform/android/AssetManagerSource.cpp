/*
 * Answers lookups of packaged files by opening them through the asset manager. Both methods refuse
 * a missing manager or an implausible name before opening anything, and close the asset before
 * they return, so no handle is kept between calls.
 */
#include "platform/android/AssetManagerSource.h"

#include <android/asset_manager.h>

namespace platform {

namespace {
// The package has no "." or ".." entries, and an absolute name would never be found in it.
bool plausible(const std::string& name) {
    // The test for ".." covers the whole name, so "a..b.png" is refused as well as "../a.png".
    return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
}
}  // namespace

bool AssetManagerSource::exists(const std::string& name) const {
    if (!assets_ || !plausible(name)) return false;
    AAsset* asset = AAssetManager_open(assets_, name.c_str(), AASSET_MODE_UNKNOWN);
    if (!asset) return false;
    AAsset_close(asset);
    return true;
}

std::optional<std::vector<unsigned char>> AssetManagerSource::read(const std::string& name) const {
    if (!assets_ || !plausible(name)) return std::nullopt;
    AAsset* asset = AAssetManager_open(assets_, name.c_str(), AASSET_MODE_STREAMING);
    if (!asset) return std::nullopt;
    std::vector<unsigned char> bytes(size_t(AAsset_getLength64(asset)));
    size_t filled = 0;
    // One read may deliver fewer bytes than asked for, so reading goes on until the buffer is
    // full. Zero means the end and a negative value an error; either leaves `filled` short, and
    // the partial data is dropped below.
    while (filled < bytes.size()) {
        int got = AAsset_read(asset, bytes.data() + filled, bytes.size() - filled);
        if (got <= 0) break;
        filled += size_t(got);
    }
    AAsset_close(asset);
    if (filled != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace platform
