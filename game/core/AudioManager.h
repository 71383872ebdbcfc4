#pragma once
// The game's sound front end. Sounds are addressed by number, an index into `allMusic`:
//   0-2 an enemy appears   3 enemy death        4 enemy hit (16 by flame, 17 by lightning)
//   5, 13 background music 6 battle start       7 button click       8, 15 gun shots
//   9 explosion            10 battle lost       11 battle won        14 gun loop
//   18 grenade landing     19 support soldiers  20, 22 robot loops   21 robot explosion
//   23 barrage start       24 ice field         25 sound wave        26 a battle's start signal
// Music starts only while Date::music is 1, effects only while Date::se is 1. The sources
// themselves live on the persistent root (AudioSourcePool).
#include <vector>

#include "engine/core/Component.h"

namespace rh {

class AudioManager : public Component {
public:
    static Ref<AudioManager> Instance;   // the first copy; a destroyed one is replaced

    std::vector<int> allMusic;   // engine clip id of each sound number (set in the scene's layout)

    void Awake() override;

    void PlayBgMusic();                              // music on: clips 5 and 13, looping at volume 1
    void StopBgMusci();                              // stops 5 and 13
    void ClickButtonMusic();                         // effects on: clip 7 once
    void PlayLoopMusic(int id, float volume);        // music on: loop `id` (not twice)
    void StopLoopMusic(int id);
    void PlayNoLoopMusic(int id, float volume);      // effects on: `id` once; one-shots overlap

private:
    int Clip(int id) const;                          // -1 (logged) for a number without a clip
};

inline Ref<AudioManager> AudioManager::Instance;

}  // namespace rh
