/*
 * Holds the fixed table of the game's sounds and offers it as a span, as a lookup by number and as
 * clips for the audio mixer. The table is constant and lives as long as the program, so spans and
 * pointers into it stay valid. A row's position must equal its id, because the lookup uses the id
 * as an index.
 */
#include "content/style/Sounds.h"

#include <string>

#include "engine/audio/Audio.h"

namespace rh::style {
namespace {

// Loop lengths are whole bars so that music layers started together stay in step: the menu
// theme (5) and its rhythm layer (13) are eight bars at 120 beats a minute.
constexpr GameSound kSounds[] = {
    {0, "zombie_rise_growl", 0.9f, false},
    {1, "zombie_rise_groan", 1.0f, false},
    {2, "zombie_rise_gurgle", 0.8f, false},
    {3, "zombie_death", 0.6f, false},
    {4, "hit_bullet", 0.14f, false},
    {5, "music_theme", 16.0f, true},
    {6, "battle_start_fanfare", 1.4f, false},
    {7, "button_click", 0.09f, false},
    {8, "gun_shot", 0.16f, false},
    {9, "explosion_big", 1.6f, false},
    {10, "battle_lost", 2.2f, false},
    {11, "battle_won", 2.4f, false},
    {12, "coin", 0.35f, false},
    {13, "music_rhythm", 16.0f, true},
    {14, "flame_loop", 1.0f, true},
    {15, "lightning_shot", 0.4f, false},
    {16, "hit_flame", 0.22f, false},
    {17, "hit_lightning", 0.28f, false},
    {18, "grenade_land", 0.9f, false},
    {19, "soldiers_teleport", 0.7f, false},
    {20, "robot_hum_loop", 1.0f, true},
    {21, "robot_explosion", 1.3f, false},
    {22, "robot_beep_loop", 0.5f, true},
    {23, "barrage_whistle", 1.1f, false},
    {24, "ice_field", 1.5f, true},
    {25, "sound_wave", 0.9f, false},
    {26, "start_signal", 0.8f, false},
};
// This checks only the number of rows. Two rows in the wrong order would still compile, and
// FindGameSound would return the wrong sound.
static_assert(std::size(kSounds) == 27, "clips 0..26");

}  // namespace

std::span<const GameSound> GameSounds() { return kSounds; }

// Returns null for a number outside the table, such as -1 or 27, so test the result before using
// it.
const GameSound* FindGameSound(int id) {
    return id >= 0 && id < static_cast<int>(std::size(kSounds)) ? &kSounds[id] : nullptr;
}

void RegisterGameSounds() {
    AudioMixer& mixer = AudioMixer::Get();
    // The mixer gets the number, an owned copy of the name and the length. The loop flag is not
    // passed on; whoever needs it reads it from the table.
    for (const GameSound& s : kSounds) mixer.RegisterClip({s.id, std::string(s.name), s.length});
}

}  // namespace rh::style
