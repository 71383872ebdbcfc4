#pragma once
// Sound by clip. Audio sources turn Play/Stop into commands on the engine's audio queue; at the
// end of each frame the queue goes to the front end's backend (SDL2_mixer on the desktop) or to
// the recording backend of the simulator and tests. A test that wants to know what played asks the
// mixer to keep a bounded history (KeepHistory); the game keeps none, so that its memory stays flat.
// Sounds run on real time: pausing the game (time scale 0) does not stop them.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace rh {

// A clip as the game knows it: a number, a name that says what it sounds like, and its length.
struct AudioClip {
    int id = -1;
    std::string name;
    float length = 1.0f;   // seconds; how long a one-shot keeps its source busy
};

struct AudioCommand {
    enum class Kind : uint8_t { Play, Stop, Volume };
    Kind kind = Kind::Play;
    uint32_t voice = 0;   // one per playing source, unique for the engine's life
    int clip = -1;
    bool loop = false;
    float volume = 1.0f;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Execute(const AudioCommand& command) = 0;
};

// One entry of the history: a clip that started playing.
struct PlayedSound {
    int clip;
    float at;        // Time::realtimeSinceStartup when it started
    bool loop;
    float volume;
};

class AudioMixer : public System {
public:
    AudioMixer();
    ~AudioMixer() override;

    void RegisterClip(AudioClip clip);
    const AudioClip* Clip(int id) const;
    const std::vector<AudioClip>& clips() const { return clips_; }

    void SetBackend(AudioBackend* backend) { backend_ = backend; }   // not owned; null: record only
    uint32_t Play(int clip, bool loop, float volume);
    void Stop(uint32_t voice);
    void SetVolume(uint32_t voice, float volume);
    bool IsPlaying(uint32_t voice) const;

    // Keeps the last `limit` sounds started from now on (0, the default: none).
    void KeepHistory(size_t limit);
    const std::deque<PlayedSound>& history() const { return history_; }
    void ClearHistory() { history_.clear(); }
    size_t playingCount() const { return voices_.size(); }

    void EndOfFrame() override;

    static AudioMixer& Get() { return Engine::Get().Service<AudioMixer>(); }

private:
    struct Voice {
        uint32_t id;
        double endsAt;   // real time; infinity for loops
    };
    std::vector<AudioClip> clips_;   // indexed by id
    std::vector<Voice> voices_;
    std::vector<AudioCommand> queue_;
    std::deque<PlayedSound> history_;   // newest last, at most historyLimit_ entries
    size_t historyLimit_ = 0;
    AudioBackend* backend_ = nullptr;
    uint32_t nextVoice_ = 1;
};

class AudioSource : public Component {
public:
    int clip = -1;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;

    void Play();                              // restarts the clip from its beginning
    void Stop();
    void PlayOneShot(int clipId, float volumeScale = 1.0f);   // overlaps whatever plays
    void SetVolume(float v);                  // `volume`, and the playing clip's at once
    bool isPlaying() const;

    void Awake() override;
    void OnDisable() override;

private:
    uint32_t voice_ = 0;
};

}  // namespace rh
