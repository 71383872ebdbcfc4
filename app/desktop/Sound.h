#pragma once
// Plays the engine's audio commands through SDL2_mixer. Each clip the mixer knows is
// synthesised once when the device opens (see Synth.h); each playing voice gets a channel.
// Without a sound device the game goes on silently (one line in the log says so).
#include <SDL_mixer.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"

namespace rh::desktop {

class SoundBackend final : public AudioBackend {
public:
    SoundBackend() = default;
    ~SoundBackend() override;
    SoundBackend(const SoundBackend&) = delete;
    SoundBackend& operator=(const SoundBackend&) = delete;

    // Opens the device and makes every clip registered with `mixer`; false (and silent) when
    // there is no device.
    bool Open(const AudioMixer& mixer);
    // With `letOneShotsFinish`, loops stop at once and one-shots may ring out (up to `maxWait`
    // seconds) before the device closes, so a recording of the run is complete.
    void Close(bool letOneShotsFinish = false, float maxWait = 4.0f);
    bool open() const { return open_; }
    int rate() const { return rate_; }
    Uint16 format() const { return format_; }
    int channels() const { return channels_; }
    double synthMs() const { return synthMs_; }

    void Execute(const AudioCommand& command) override;

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> data;   // the chunk's samples (the chunk does not own them)
    };
    int Channel(uint32_t voice) const;
    bool open_ = false;
    int rate_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
    std::vector<Clip> clips_;                        // by clip id
    std::unordered_map<uint32_t, int> channelOf_;    // voice -> channel it started on
    std::vector<uint32_t> voiceOn_;                  // channel -> voice last started there
    std::vector<bool> loops_;                        // channel -> that voice loops
    double synthMs_ = 0.0;
};

}  // namespace rh::desktop
