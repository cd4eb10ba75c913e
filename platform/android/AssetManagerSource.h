#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ResourceSource.h"

struct AAssetManager;

namespace platform {

// The game's resources read out of the app's package through the asset manager the activity
// hands over (AAssetManager_fromJava). The manager outlives the game.
class AssetManagerSource : public eng::ResourceSource {
  public:
    explicit AssetManagerSource(AAssetManager* assets) : assets_(assets) {}

    bool exists(const std::string& name) const override;
    std::optional<std::vector<unsigned char>> read(const std::string& name) const override;

  private:
    AAssetManager* assets_;
};

}  // namespace platform
