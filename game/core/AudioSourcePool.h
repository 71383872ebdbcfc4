#pragma once
// The audio sources the sound front end (AudioManager) plays on: a framework singleton under the
// persistent root, so that a looping clip started in one scene is known in the next one and is
// not started twice. Sources are added on demand and reused:
//   - a loop takes a free source and remembers its clip; starting the same clip again does
//     nothing until it is stopped;
//   - a one-shot takes a free source, which is free again when the clip has ended;
//   - stopping a clip stops its loop's source, clears its loop flag and frees it.
// Loops play at the player's music volume, one-shots at the sound volume (PlayerSettings); a
// change of the music volume reaches the loops that play at once (ApplyMusicVolume).
#include <vector>

#include "engine/audio/Audio.h"
#include "game/core/Singleton.h"

namespace rh {

class AudioSourcePool : public Singleton<AudioSourcePool> {
public:
    void PlayLoop(int clip, float volume);
    void PlayOnce(int clip, float volume);
    void StopLoop(int clip);
    bool IsLooping(int clip) const;
    void ApplyMusicVolume();
    size_t sourceCount() const { return channels_.size(); }

private:
    struct Channel {
        Ref<AudioSource> source;
        int loopClip = -1;   // the clip this source loops, -1 when it is not looping
        float loopVolume = 1.0f;   // the loop's volume as asked, before the music volume
    };
    AudioSource* FreeSource();
    std::vector<Channel> channels_;
};

}  // namespace rh
