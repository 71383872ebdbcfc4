/*
 * Translates sound numbers into engine clip ids and hands them to AudioSourcePool. Playing checks
 * the saved music or effects switch first, then the number; without a valid clip or a pool the
 * call does nothing.
 */
#include "game/core/AudioManager.h"

#include "engine/core/Log.h"
#include "game/core/AudioSourcePool.h"
#include "game/core/GameDate.h"

namespace rh {

void AudioManager::Awake() {
    if (!Instance) Instance = this;
}

// Callers treat a negative result as no clip, so a negative entry stored in allMusic is skipped as
// well, though without the warning.
int AudioManager::Clip(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= allMusic.size()) {
        Log::Warning("AudioManager: no clip for sound {}", id);
        return -1;
    }
    return allMusic[static_cast<size_t>(id)];
}

void AudioManager::PlayBgMusic() {
    PlayLoopMusic(5, 1.0f);
    PlayLoopMusic(13, 1.0f);
}

void AudioManager::StopBgMusci() {
    StopLoopMusic(5);
    StopLoopMusic(13);
}

void AudioManager::ClickButtonMusic() { PlayNoLoopMusic(7, 1.0f); }

void AudioManager::PlayLoopMusic(int id, float volume) {
    if (GameDate::Instance().date.music != 1) return;
    const int clip = Clip(id);
    if (clip < 0) return;
    if (AudioSourcePool* pool = AudioSourcePool::instance()) pool->PlayLoop(clip, volume);
}

// Does not look at the music switch, so a running loop can still be stopped after music has been
// turned off.
void AudioManager::StopLoopMusic(int id) {
    const int clip = Clip(id);
    if (clip < 0) return;
    if (AudioSourcePool* pool = AudioSourcePool::instance()) pool->StopLoop(clip);
}

void AudioManager::PlayNoLoopMusic(int id, float volume) {
    if (GameDate::Instance().date.se != 1) return;
    const int clip = Clip(id);
    if (clip < 0) return;
    if (AudioSourcePool* pool = AudioSourcePool::instance()) pool->PlayOnce(clip, volume);
}

}  // namespace rh
