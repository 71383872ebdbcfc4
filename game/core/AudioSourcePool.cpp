/*
 * Shares a growing set of audio sources between loops and one-shots. Both kinds of playback take
 * their source from FreeSource; a loop then marks its channel with the clip, which keeps the
 * source reserved until StopLoop clears the mark.
 */
#include "game/core/AudioSourcePool.h"

#include <algorithm>

#include "game/core/PlayerSettings.h"

namespace rh {

AudioSource* AudioSourcePool::FreeSource() {
    // Channels whose source was destroyed go first, so the loop below can use the sources
    // unchecked.
    std::erase_if(channels_, [](const Channel& c) { return !c.source; });
    for (Channel& c : channels_)
        if (c.loopClip < 0 && !c.source->isPlaying()) return c.source.get();
    AudioSource* added = gameObject()->AddComponent<AudioSource>();
    channels_.push_back({Ref<AudioSource>(added), -1});
    return added;
}

bool AudioSourcePool::IsLooping(int clip) const {
    return std::any_of(channels_.begin(), channels_.end(), [clip](const Channel& c) { return c.source && c.loopClip == clip; });
}

void AudioSourcePool::PlayLoop(int clip, float volume) {
    if (IsLooping(clip)) return;
    AudioSource* s = FreeSource();
    s->clip = clip;
    s->loop = true;
    s->volume = volume * PlayerSettings::Get().musicVolume();
    s->Play();
    // FreeSource returns the source alone, so its channel is looked up again here.
    for (Channel& c : channels_)
        if (c.source.get() == s) {
            c.loopClip = clip;
            c.loopVolume = volume;
        }
}

void AudioSourcePool::ApplyMusicVolume() {
    const float music = PlayerSettings::Get().musicVolume();
    // Starts from the asked volume, not the current one: a loop asked at 0.5 plays at 0.2 under
    // music volume 0.4, and at 0.5 again under 1.
    for (Channel& c : channels_)
        if (c.source && c.loopClip >= 0) c.source->SetVolume(c.loopVolume * music);
}

void AudioSourcePool::PlayOnce(int clip, float volume) {
    AudioSource* s = FreeSource();
    s->clip = clip;
    s->loop = false;
    s->volume = volume * PlayerSettings::Get().soundVolume();
    s->Play();
}

void AudioSourcePool::StopLoop(int clip) {
    for (Channel& c : channels_)
        if (c.source && c.loopClip == clip) {
            c.source->Stop();
            c.source->loop = false;
            c.loopClip = -1;
        }
}

}  // namespace rh
