#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Observer.h"
#include "engine/Platform.h"

namespace eng {
namespace {

// NaN and both infinities become 0; a clamp alone would let NaN through to the integer
// conversions.
float clampVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

bool dummyDriverChosen() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}

// Path of a sound, or empty when there is no such file.
std::string soundPath(const std::string& file) {
    auto& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(file);
    return files.isFileExist(path) ? path : std::string();
}

// Pan -1 (left) .. 1 (right) as the mixer's left and right levels.
void applyPan(int channel, float pan) {
    pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Only the side turned away from is lowered: pan 0.5 gives left 128 and right 255, pan 0 gives
    // 255 on both.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan)));
    Mix_SetPanning(channel, left, right);
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    return Engine::current().audio();
}

AudioEngine::~AudioEngine() {
    closeDevice();
}

void AudioEngine::setSilent(bool silent) {
    if (silent == silent_) return;
    // Reached only on a real change, so setting the same mode twice stops nothing. It also clears
    // a remembered device failure, so leaving silent mode lets the next sound try the device
    // again.
    end();
    silent_ = silent;
}

bool AudioEngine::isSilent() const {
    return silent_ || deviceFailed_;
}

// Opens the device on demand and tells whether sound can be heard. A failure is remembered, so
// later sounds do not repeat the attempt until end() clears the mark.
bool AudioEngine::ensureDevice() {
    if (silent_ || deviceFailed_) return false;
    if (deviceOpen_) return true;
    // Assumed failed until the last step succeeds, so each early return below leaves the engine
    // silent.
    deviceFailed_ = true;
    if (dummyDriverChosen()) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Platform::instance().log("AudioEngine: no audio (%s), playing silently", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Platform::instance().log("AudioEngine: no sound device (%s), playing silently",
                                 Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The mixer answers with the number of channels it now has, and that number bounds the search
    // in freeChannel.
    channels_ = Mix_AllocateChannels(kInitialChannels);
    deviceFailed_ = false;
    deviceOpen_ = true;
    return true;
}

void AudioEngine::closeDevice() {
    if (!deviceOpen_) return;
    // Playback stops before anything is freed, because the mixer reads from chunks and music while
    // they play.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen_ = false;
    channels_ = 0;
}

// Clears the record even when no device is open, since silent playback has entries too. Volumes
// are kept, and effect ids go on counting, so an id from before does not soon stand for a new
// effect.
void AudioEngine::end() {
    effects_.clear();
    musicOn_ = musicPaused_ = false;
    musicFile_.clear();
    closeDevice();
    deviceFailed_ = false;
}

void AudioEngine::emitMusic(const std::string& action) {
    Observer::emit("sound", {{"kind", std::string("music")}, {"action", action}});
}

// ---------------------------------------------------------------- music

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // The old piece must go before loadMusic runs, which replaces the bytes in musicData_ that it
    // is still decoded from.
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    std::string path = soundPath(file);
    musicFile_ = file;
    musicLoops_ = loop;
    musicPaused_ = false;
    // An existing file counts as playing even if no device opens or decoding fails; a non-null
    // music_ tells that there is something to hear.
    musicOn_ = !path.empty();
    if (musicOn_ && ensureDevice()) {
        music_ = loadMusic(path);
        if (music_) {
            Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
            // This call counts plays, so 1 means once, whereas Mix_PlayChannel counts repeats and
            // takes 0 for the same.
            Mix_PlayMusic(music_, loop ? -1 : 1);
        } else {
            Platform::instance().log("AudioEngine: cannot play %s (%s)", file.c_str(),
                                     Mix_GetError());
        }
    }
    ObservedFields fields = {{"kind", std::string("music")},
                             {"action", std::string("play")},
                             {"file", file},
                             {"loop", loop}};
    if (path.empty()) fields.push_back({"missing", true});
    Observer::emit("sound", fields);
}

void AudioEngine::stopBackgroundMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicOn_ = musicPaused_ = false;
    emitMusic("stop");
}

void AudioEngine::pauseBackgroundMusic() {
    if (musicOn_ && !musicPaused_) {
        musicPaused_ = true;
        if (music_) Mix_PauseMusic();
    }
    // Sent even when there was nothing to pause: the event reports the call, not a change of
    // state.
    emitMusic("pause");
}

void AudioEngine::resumeBackgroundMusic() {
    if (musicOn_ && musicPaused_) {
        musicPaused_ = false;
        if (music_) Mix_ResumeMusic();
    }
    emitMusic("resume");
}

// Not const, because this is where the natural end of a piece is noticed and musicOn_ is cleared.
bool AudioEngine::isBackgroundMusicPlaying() {
    // Music played once ends by itself; silent music never does.
    if (musicOn_ && !musicPaused_ && music_ && !Mix_PlayingMusic()) musicOn_ = false;
    return musicOn_ && !musicPaused_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    // Without a device the value is only stored; playBackgroundMusic applies it when the next
    // piece starts.
    if (deviceOpen_) Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
    Observer::emit("sound", {{"kind", std::string("music")},
                             {"action", std::string("volume")},
                             {"volume", static_cast<double>(musicVolume_)}});
}

// Music is decoded while it plays, so its bytes live as long as it does. Read through the file
// access, so that sounds packed in the app come the same way as pictures.
Mix_Music* AudioEngine::loadMusic(const std::string& path) {
    auto bytes = FileUtils::instance().getData(path);
    if (!bytes || bytes->empty()) return nullptr;
    // Stored in the member before the mixer gets the pointer, as the bytes are not copied. The
    // closing argument 1 lets the mixer free the stream wrapper, while the bytes remain ours.
    musicData_ = std::move(*bytes);
    Mix_Music* music =
        Mix_LoadMUS_RW(SDL_RWFromConstMem(musicData_.data(), int(musicData_.size())), 1);
    if (!music) musicData_.clear();
    return music;
}

// ---------------------------------------------------------------- effects

Mix_Chunk* AudioEngine::chunkFor(const std::string& path) {
    // Keyed by full path, so two names that lead to one file share a chunk. A failure is not
    // cached: the next request reads the file and logs again.
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    // Decoded whole: the bytes are not needed afterwards.
    auto bytes = FileUtils::instance().getData(path);
    Mix_Chunk* chunk =
        bytes ? Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1) : nullptr;
    if (!chunk) {
        Platform::instance().log("AudioEngine: cannot load %s (%s)", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

// Clamped after multiplying, so a gain above 1 can make up for a lowered overall volume but not
// exceed the maximum. Volume 0.5 with gain 1.5 gives 0.75, which is 96 of the mixer's 128.
int AudioEngine::channelVolume(float gain) const {
    return static_cast<int>(std::lround(clampVolume(effectsVolume_ * gain) * MIX_MAX_VOLUME));
}

// Paused effects survive this, as the mixer still counts their channels as playing. Entries
// without a channel have no end that could be noticed and stay until they are stopped or
// displaced.
void AudioEngine::forgetFinishedEffects() {
    if (!deviceOpen_) return;
    std::erase_if(effects_, [](const auto& entry) {
        return entry.second.channel >= 0 && !Mix_Playing(entry.second.channel);
    });
}

// A channel for a new effect: a free one, else a new one, else the oldest effect's. Silent
// effects hold no real channel but count against the same limit.
int AudioEngine::freeChannel() {
    if (deviceOpen_) {
        for (int ch = 0; ch < channels_; ++ch) {
            // A quiet channel still tied to an entry is passed over; otherwise the old effect's id
            // would control the new sound.
            bool taken = Mix_Playing(ch) != 0 ||
                         std::any_of(effects_.begin(), effects_.end(),
                                     [ch](const auto& e) { return e.second.channel == ch; });
            if (!taken) return ch;
        }
        if (channels_ < kMaxChannels) {
            // The first channel past the old count is certain to be unused: when 16 grow to 32,
            // channel 16 is returned.
            int first = channels_;
            channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
            if (channels_ > first) return first;
        }
    } else if (static_cast<int>(effects_.size()) < kMaxChannels) {
        return -1;
    }
    // At the limit the entry with the lowest order gives way, even if it loops or is paused. A
    // silent one has channel -1, and that is then the result.
    auto oldest = std::min_element(effects_.begin(), effects_.end(), [](auto& a, auto& b) {
        return a.second.order < b.second.order;
    });
    if (oldest == effects_.end()) return -1;
    int ch = oldest->second.channel;
    stopEffectSound(oldest->second);
    effects_.erase(oldest);
    return ch;
}

void AudioEngine::stopEffectSound(Effect& effect) {
    // To the mixer -1 means every channel, so an effect without a channel must not reach this
    // call.
    if (effect.channel >= 0 && deviceOpen_) Mix_HaltChannel(effect.channel);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    (void)pitch;
    // Ended effects go first, so they neither block a channel nor get displaced in place of a live
    // one.
    forgetFinishedEffects();
    unsigned id = nextId_++;
    // When the counter wraps around it skips 0, which is never a valid id.
    if (nextId_ == 0) nextId_ = 1;

    std::string path = soundPath(file);
    Mix_Chunk* chunk = !path.empty() && ensureDevice() ? chunkFor(path) : nullptr;
    // Read only after ensureDevice had its chance to open the device. An entry is made for a
    // decoded chunk, or for an existing file when there is no device. A file that cannot be
    // decoded on an open device gets an id but no entry.
    if (!path.empty() && (chunk || !deviceOpen_)) {
        Effect effect{
            file, -1, loop, false, std::isfinite(gain) ? std::max(gain, 0.0f) : 1.0f, nextOrder_++};
        effect.channel = freeChannel();
        if (chunk && effect.channel >= 0) {
            // Volume and pan are set before the start, so the sound does not begin with those of
            // the channel's last user.
            Mix_Volume(effect.channel, channelVolume(effect.gain));
            applyPan(effect.channel, pan);
            effect.channel = Mix_PlayChannel(effect.channel, chunk, loop ? -1 : 0);
        }
        // The mixer returns -1 when it could not start the sound; such an effect is not recorded,
        // while a silent one is kept with its -1.
        if (!chunk || effect.channel >= 0) effects_[id] = effect;
    }

    ObservedFields fields = {{"kind", std::string("effect")},
                             {"action", std::string("play")},
                             {"file", file},
                             {"loop", loop},
                             {"id", static_cast<int>(id)}};
    if (path.empty()) fields.push_back({"missing", true});
    Observer::emit("sound", fields);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    auto it = effects_.find(id);
    // Copied before the entry is erased, because the event below needs it; an unknown id reports
    // an empty name.
    std::string file = it != effects_.end() ? it->second.file : std::string();
    if (it != effects_.end()) {
        stopEffectSound(it->second);
        effects_.erase(it);
    }
    Observer::emit("sound", {{"kind", std::string("effect")},
                             {"action", std::string("stop")},
                             {"file", file},
                             {"id", static_cast<int>(id)}});
}

void AudioEngine::pauseEffect(unsigned id) {
    auto it = effects_.find(id);
    // An unknown id or a second pause changes nothing but is still reported.
    if (it != effects_.end() && !it->second.paused) {
        it->second.paused = true;
        if (it->second.channel >= 0 && deviceOpen_) Mix_Pause(it->second.channel);
    }
    Observer::emit("sound", {{"kind", std::string("effect")},
                             {"action", std::string("pause")},
                             {"id", static_cast<int>(id)}});
}

void AudioEngine::resumeEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it != effects_.end() && it->second.paused) {
        it->second.paused = false;
        if (it->second.channel >= 0 && deviceOpen_) Mix_Resume(it->second.channel);
    }
    Observer::emit("sound", {{"kind", std::string("effect")},
                             {"action", std::string("resume")},
                             {"id", static_cast<int>(id)}});
}

// Once ended effects are dropped, having an entry is the whole answer. A silent effect therefore
// plays on until it is stopped or displaced, even without loop.
bool AudioEngine::isEffectPlaying(unsigned id) {
    forgetFinishedEffects();
    return effects_.count(id) != 0;
}

bool AudioEngine::isEffectPaused(unsigned id) const {
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.paused;
}

void AudioEngine::pauseAllEffects() {
    for (auto& [id, e] : effects_) e.paused = true;
    // Reaches the channels in use now; an effect started later begins unpaused.
    if (deviceOpen_) Mix_Pause(-1);
    Observer::emit("sound",
                   {{"kind", std::string("effect")}, {"action", std::string("pause-all")}});
}

void AudioEngine::resumeAllEffects() {
    for (auto& [id, e] : effects_) e.paused = false;
    if (deviceOpen_) Mix_Resume(-1);
    Observer::emit("sound",
                   {{"kind", std::string("effect")}, {"action", std::string("resume-all")}});
}

void AudioEngine::stopAllEffects() {
    effects_.clear();
    if (deviceOpen_) Mix_HaltChannel(-1);
    Observer::emit("sound", {{"kind", std::string("effect")}, {"action", std::string("stop-all")}});
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (deviceOpen_) {
        // Computed afresh from each effect's own gain, so turning the volume to 0 and back
        // restores the old levels.
        for (auto& [id, e] : effects_)
            if (e.channel >= 0) Mix_Volume(e.channel, channelVolume(e.gain));
    }
    Observer::emit("sound", {{"kind", std::string("effect")},
                             {"action", std::string("volume")},
                             {"volume", static_cast<double>(effectsVolume_)}});
}

// Decodes into the cache that playEffect uses, sparing the first play that work. Without a device
// nothing is loaded.
void AudioEngine::preloadEffect(const std::string& file) {
    std::string path = soundPath(file);
    if (!path.empty() && ensureDevice()) chunkFor(path);
}

void AudioEngine::unloadEffect(const std::string& file) {
    std::string path = soundPath(file);
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // A chunk may not be freed while a channel still plays it.
    for (auto e = effects_.begin(); e != effects_.end();) {
        // Entries hold the name they were played under, so it is resolved again to catch other
        // names of the same file.
        if (soundPath(e->second.file) == path) {
            stopEffectSound(e->second);
            e = effects_.erase(e);
        } else {
            ++e;
        }
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

}  // namespace eng
