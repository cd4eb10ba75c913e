#pragma once

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// Background music and sound effects through SDL2_mixer. Without a sound device (it cannot be
// opened, SDL_AUDIODRIVER=dummy, or setSilent(true)) the same state machine runs without sound:
// what is playing, paused, the volumes and the effect ids behave alike. Every call is reported
// to the Observer as a "sound" event. Main thread only.
class AudioEngine {
  public:
    // The current run's (Engine::current()).
    static AudioEngine& instance();
    AudioEngine() = default;
    // Frees what it still holds and closes the device, reporting nothing.
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Chosen before the first sound (headless runs); switching stops everything.
    void setSilent(bool silent);
    bool isSilent() const;

    // Music always starts from its beginning.
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while music plays and is not paused.
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicVolume(float volume);  // 0..1
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Returns the effect's id (never 0), also when the file is missing and nothing is heard.
    // Pitch is reported but not applied: the mixer plays at the recorded rate.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                        float gain = 1);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    // True from play until it ends or is stopped (paused effects count as playing).
    bool isEffectPlaying(unsigned id);
    bool isEffectPaused(unsigned id) const;
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);  // 0..1, times each effect's gain
    float getEffectsVolume() const { return effectsVolume_; }
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

    // Stops everything, frees every sound and closes the device (reopened on the next sound).
    void end();

    // Mixer channels effects share; when all are busy more are added up to a limit, then the
    // oldest effect gives its channel up.
    static constexpr int kInitialChannels = 16;
    static constexpr int kMaxChannels = 32;

  private:
    struct Effect {
        std::string file;
        int channel = -1;  // -1: nothing audible (silent mode or missing file)
        bool loop = false;
        bool paused = false;
        float gain = 1;
        unsigned long long order = 0;
    };

    bool ensureDevice();
    void closeDevice();
    void forgetFinishedEffects();
    int freeChannel();
    Mix_Music* loadMusic(const std::string& path);
    Mix_Chunk* chunkFor(const std::string& path);
    int channelVolume(float gain) const;
    void stopEffectSound(Effect& effect);
    void emitMusic(const std::string& action);

    bool silent_ = false;
    bool deviceOpen_ = false;
    bool deviceFailed_ = false;
    int channels_ = 0;

    Mix_Music* music_ = nullptr;
    std::vector<unsigned char> musicData_;  // what music_ decodes from
    std::string musicFile_;
    bool musicOn_ = false;  // started and not stopped (still looping or not yet ended)
    bool musicPaused_ = false;
    bool musicLoops_ = false;
    float musicVolume_ = 1;

    std::map<unsigned, Effect> effects_;
    std::map<std::string, Mix_Chunk*> chunks_;
    unsigned nextId_ = 1;
    unsigned long long nextOrder_ = 0;
    float effectsVolume_ = 1;
};

}  // namespace eng
