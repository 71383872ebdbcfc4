/*
 * Hands every clip of kSoundList to the audio mixer as its number, name and length.
 */
#include "content/style/Sounds.h"

#include <string>

#include "engine/audio/Audio.h"

namespace rh::style {

void RegisterGameSounds() {
    AudioMixer& mixer = AudioMixer::Get();
    for (const SoundClip& s : kSoundList) mixer.RegisterClip({SoundNumber(s.id), std::string(s.name), s.length});
}

}  // namespace rh::style
