#pragma once
// The game's sound front end. Sounds are named by the clip list (SoundList.h); a sound's number
// is an index into `allMusic`. Music starts only while Date::music is 1, effects only while
// Date::se is 1. The sources themselves live on the persistent root (AudioSourcePool).
#include <vector>

#include "engine/core/Component.h"
#include "game/core/SoundList.h"

namespace rh {

class AudioManager : public Component {
public:
    static Ref<AudioManager> Instance;   // the first copy; a destroyed one is replaced

    std::vector<int> allMusic;   // engine clip id of each sound number (set in the scene's layout)

    void Awake() override;

    void PlayBgMusic();                                // music on: the theme and its rhythm layer, looping at volume 1
    void StopBgMusci();                                // stops both
    void ClickButtonMusic();                           // effects on: the click once
    void PlayLoopMusic(Sound id, float volume);        // music on: loop `id` (not twice)
    void StopLoopMusic(Sound id);
    void PlayNoLoopMusic(Sound id, float volume);      // effects on: `id` once; one-shots overlap

private:
    int Clip(Sound id) const;                          // -1 (logged) for a sound without a clip
};

inline Ref<AudioManager> AudioManager::Instance;

}  // namespace rh
