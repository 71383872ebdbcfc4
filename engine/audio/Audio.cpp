/*
 * Tracks which sounds are playing by the clock and turns requests into commands for a backend.
 * AudioMixer::Play numbers a voice, notes when it ends and queues a command; EndOfFrame passes the
 * queue on in order and drops voices whose time is up. An AudioSource remembers the voice it last
 * started, with 0 meaning none.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rh {

AudioMixer::AudioMixer() { Engine::Get().AddSystem(this); }
AudioMixer::~AudioMixer() {
    if (Engine* e = Engine::Current()) e->RemoveSystem(this);
}

void AudioMixer::RegisterClip(AudioClip clip) {
    if (clip.id < 0) return;
    // Ids double as indices: registering id 5 first makes six slots, and 0 to 4 keep id -1, which
    // Clip reports as missing. Growing the table can move it, so don't hold a pointer from Clip
    // across a registration.
    if (static_cast<size_t>(clip.id) >= clips_.size()) clips_.resize(static_cast<size_t>(clip.id) + 1);
    clips_[static_cast<size_t>(clip.id)] = std::move(clip);
}

const AudioClip* AudioMixer::Clip(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= clips_.size() || clips_[static_cast<size_t>(id)].id < 0) return nullptr;
    return &clips_[static_cast<size_t>(id)];
}

uint32_t AudioMixer::Play(int clip, bool loop, float volume) {
    const AudioClip* c = Clip(clip);
    if (!c) {
        Log::Warning("audio: no clip {} to play", clip);
        return 0;
    }
    uint32_t id = nextVoice_++;
    // A 1.5 second clip started at 10.0 ends at 11.5; a loop never reaches infinity and lasts
    // until Stop.
    double ends = loop ? std::numeric_limits<double>::infinity() : Time::realtimeAsDouble + c->length;
    voices_.push_back({id, ends});
    queue_.push_back({AudioCommand::Kind::Play, id, clip, loop, volume});
    // With a limit of 0 the size would equal the limit at once, and pop_front on an empty deque is
    // undefined.
    if (historyLimit_ > 0) {
        if (history_.size() == historyLimit_) history_.pop_front();
        history_.push_back({clip, Time::realtimeSinceStartup, loop, volume});
    }
    return id;
}

void AudioMixer::KeepHistory(size_t limit) {
    historyLimit_ = limit;
    while (history_.size() > limit) history_.pop_front();
}

void AudioMixer::Stop(uint32_t voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    // A voice already dropped by EndOfFrame, or the number 0, queues nothing.
    if (it == voices_.end()) return;
    voices_.erase(it);
    queue_.push_back({AudioCommand::Kind::Stop, voice, -1, false, 0.0f});
}

void AudioMixer::SetVolume(uint32_t voice, float volume) {
    if (IsPlaying(voice)) queue_.push_back({AudioCommand::Kind::Volume, voice, -1, false, volume});
}

bool AudioMixer::IsPlaying(uint32_t voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return Time::realtimeAsDouble < v.endsAt;
    return false;
}

void AudioMixer::EndOfFrame() {
    // Execute must not call Play, Stop or SetVolume on this mixer: they can append to the vector
    // being walked. Without a backend the commands are discarded.
    if (backend_)
        for (const AudioCommand& c : queue_) backend_->Execute(c);
    queue_.clear();
    std::erase_if(voices_, [](const Voice& v) { return Time::realtimeAsDouble >= v.endsAt; });
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    AudioMixer& m = AudioMixer::Get();
    // Queued ahead of the new Play, so the backend ends the old voice first.
    if (voice_) m.Stop(voice_);
    voice_ = m.Play(clip, loop, volume);
}

void AudioSource::Stop() {
    if (!voice_) return;
    AudioMixer::Get().Stop(voice_);
    voice_ = 0;
}

// The voice number is not kept, so Stop, SetVolume and OnDisable do not reach a one-shot.
void AudioSource::PlayOneShot(int clipId, float volumeScale) { AudioMixer::Get().Play(clipId, false, volume * volumeScale); }

void AudioSource::SetVolume(float v) {
    volume = v;
    if (voice_) AudioMixer::Get().SetVolume(voice_, v);
}

bool AudioSource::isPlaying() const { return voice_ && AudioMixer::Get().IsPlaying(voice_); }

void AudioSource::OnDisable() { Stop(); }

}  // namespace rh
