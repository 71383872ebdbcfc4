#pragma once
// The game's clips (game/core/SoundList.h) as the engine's audio mixer knows them. Front ends make
// the sound itself: the desktop synthesises every clip in code; the simulator only records.
#include <span>

#include "game/core/SoundList.h"

namespace rh::style {

using GameSound = SoundClip;

// Every clip in number order, and one by number (null for a number without a clip).
inline std::span<const GameSound> GameSounds() { return kSoundList; }
inline const GameSound* FindGameSound(int id) { return FindSoundClip(id); }

// Registers every clip of the list with the running engine's audio mixer.
void RegisterGameSounds();

}  // namespace rh::style
