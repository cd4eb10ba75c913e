#pragma once

#include <string>

// The keys the game keeps in the stored settings.
namespace StoredKeys {

inline const std::string kIsFirstTime = "isFirstTime";
inline const std::string kIsSound = "isSound";
inline const std::string kPosterTurnIndex = "getPosterTurnIndex";
inline const std::string kLastPosterWas = "lastPosterWas";

inline std::string posterLoadedInCache(int turn) {
    return "isWebPosterLoadedInCache" + std::to_string(turn);
}
inline std::string posterGameLink(int turn) {
    return "webPosterGameLink" + std::to_string(turn);
}
// The orientation (1 landscape, 2 portrait) the saved "webPoster%d.png" of a turn was drawn for.
inline std::string posterOrientation(int turn) {
    return "webPosterOrientation" + std::to_string(turn);
}
inline std::string playVideo(int index) {
    return "V4VC_PlayVideo" + std::to_string(index);
}

// Video indices of the locked decoration items, cleared on every start.
constexpr int kFirstLockedVideo = 1;
constexpr int kLastLockedVideo = 30;

}  // namespace StoredKeys
