/*
 * Checks the player's music or effects setting, turns a sound number into a clip id and hands the
 * clip to the source pool. Without a pool the request is dropped silently.
 */
#include "game/core/AudioManager.h"

#include "engine/core/Log.h"
#include "game/core/AudioSourcePool.h"
#include "game/core/GameDate.h"

namespace rh {

void AudioManager::Awake() {
    if (!Instance) Instance = this;
}

// The list may itself hold a negative id; it is returned without a log line, and the callers drop
// it just like a missing clip.
int AudioManager::Clip(Sound id) const {
    const int32_t number = SoundNumber(id);
    if (number < 0 || static_cast<size_t>(number) >= allMusic.size()) {
        Log::Warning("AudioManager: no clip for sound {}", number);
        return -1;
    }
    return allMusic[static_cast<size_t>(number)];
}

void AudioManager::PlayBgMusic() {
    PlayLoopMusic(Sound::MusicTheme, 1.0f);
    PlayLoopMusic(Sound::MusicRhythm, 1.0f);
}

void AudioManager::StopBgMusci() {
    StopLoopMusic(Sound::MusicTheme);
    StopLoopMusic(Sound::MusicRhythm);
}

void AudioManager::ClickButtonMusic() { PlayNoLoopMusic(Sound::ButtonClick, 1.0f); }

void AudioManager::PlayLoopMusic(Sound id, float volume) {
    if (GameDate::Instance().date.music != 1) return;
    const int clip = Clip(id);
    if (clip < 0) return;
    if (AudioSourcePool* pool = AudioSourcePool::instance()) pool->PlayLoop(clip, volume);
}

// The music setting is not asked here, so a loop that is already running can still be stopped
// after music was switched off.
void AudioManager::StopLoopMusic(Sound id) {
    const int clip = Clip(id);
    if (clip < 0) return;
    if (AudioSourcePool* pool = AudioSourcePool::instance()) pool->StopLoop(clip);
}

void AudioManager::PlayNoLoopMusic(Sound id, float volume) {
    if (GameDate::Instance().date.se != 1) return;
    const int clip = Clip(id);
    if (clip < 0) return;
    if (AudioSourcePool* pool = AudioSourcePool::instance()) pool->PlayOnce(clip, volume);
}

}  // namespace rh
