#pragma once
// The game's 27 sound clips, the one list of them. A clip's number is its index in
// AudioManager::allMusic and stays what it is (scene layouts fill allMusic by it); code names a
// clip by its `Sound`, never by the number.
// Each row also says what the clip sounds like (the name front ends make or look it up by), its
// length and whether it is made to repeat: loops (the two music layers, the flame gun, the robots,
// the ice field) repeat without a seam after that length.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace rh {

enum class Sound : int32_t {
    EnemyAppearGrowl = 0,    // an enemy comes up out of the ground: one of the first three at random
    EnemyAppearGroan = 1,
    EnemyAppearGurgle = 2,
    EnemyDeath = 3,
    EnemyHit = 4,            // a bullet or another blow
    MusicTheme = 5,          // background music, with its rhythm layer (13)
    BattleStart = 6,
    ButtonClick = 7,
    GunShot = 8,             // rifle and storm cannon, played at volume 0.3
    Explosion = 9,           // the bomb, a grenade's blast
    BattleLost = 10,
    BattleWon = 11,
    Coin = 12,
    MusicRhythm = 13,
    FlameLoop = 14,          // the flamethrower while it fires
    LightningShot = 15,      // the thunder gun
    EnemyHitByFlame = 16,
    EnemyHitByLightning = 17,
    GrenadeLand = 18,
    SoldiersTeleport = 19,   // support soldiers appearing and leaving
    RobotHumLoop = 20,
    RobotExplosion = 21,
    RobotBeepLoop = 22,
    BarrageStart = 23,
    IceField = 24,
    SoundWave = 25,
    StartSignal = 26,        // a second after the battle starts
};

struct SoundClip {
    Sound id;
    std::string_view name;   // what it sounds like
    float length;            // seconds; a loop's period
    bool loop;               // made to repeat without a seam
};

// Music loops are whole bars so that layers started together stay in step: the theme (5) and its
// rhythm layer (13) are eight bars at 120 beats a minute.
inline constexpr std::array<SoundClip, 27> kSoundList{{
    {Sound::EnemyAppearGrowl, "zombie_rise_growl", 0.9f, false},
    {Sound::EnemyAppearGroan, "zombie_rise_groan", 1.0f, false},
    {Sound::EnemyAppearGurgle, "zombie_rise_gurgle", 0.8f, false},
    {Sound::EnemyDeath, "zombie_death", 0.6f, false},
    {Sound::EnemyHit, "hit_bullet", 0.14f, false},
    {Sound::MusicTheme, "music_theme", 16.0f, true},
    {Sound::BattleStart, "battle_start_fanfare", 1.4f, false},
    {Sound::ButtonClick, "button_click", 0.09f, false},
    {Sound::GunShot, "gun_shot", 0.16f, false},
    {Sound::Explosion, "explosion_big", 1.6f, false},
    {Sound::BattleLost, "battle_lost", 2.2f, false},
    {Sound::BattleWon, "battle_won", 2.4f, false},
    {Sound::Coin, "coin", 0.35f, false},
    {Sound::MusicRhythm, "music_rhythm", 16.0f, true},
    {Sound::FlameLoop, "flame_loop", 1.0f, true},
    {Sound::LightningShot, "lightning_shot", 0.4f, false},
    {Sound::EnemyHitByFlame, "hit_flame", 0.22f, false},
    {Sound::EnemyHitByLightning, "hit_lightning", 0.28f, false},
    {Sound::GrenadeLand, "grenade_land", 0.9f, false},
    {Sound::SoldiersTeleport, "soldiers_teleport", 0.7f, false},
    {Sound::RobotHumLoop, "robot_hum_loop", 1.0f, true},
    {Sound::RobotExplosion, "robot_explosion", 1.3f, false},
    {Sound::RobotBeepLoop, "robot_beep_loop", 0.5f, true},
    {Sound::BarrageStart, "barrage_whistle", 1.1f, false},
    {Sound::IceField, "ice_field", 1.5f, true},
    {Sound::SoundWave, "sound_wave", 0.9f, false},
    {Sound::StartSignal, "start_signal", 0.8f, false},
}};

// The clip's number: its index in the list and in AudioManager::allMusic.
constexpr int32_t SoundNumber(Sound s) { return static_cast<int32_t>(s); }

// Row `number` of the list; null for a number the list does not have.
constexpr const SoundClip* FindSoundClip(int32_t number) {
    return number >= 0 && number < static_cast<int32_t>(kSoundList.size()) ? &kSoundList[static_cast<size_t>(number)] : nullptr;
}

// The three sounds of an enemy appearing, of which one is played at random.
inline constexpr std::array<Sound, 3> kEnemyAppearSounds{Sound::EnemyAppearGrowl, Sound::EnemyAppearGroan, Sound::EnemyAppearGurgle};

// The robot skill's two loops, stopped whenever a battle is left.
inline constexpr std::array<Sound, 2> kRobotLoops{Sound::RobotBeepLoop, Sound::RobotHumLoop};

namespace detail {
constexpr bool ListInNumberOrder() {
    for (size_t i = 0; i < kSoundList.size(); ++i)
        if (SoundNumber(kSoundList[i].id) != static_cast<int32_t>(i)) return false;
    return true;
}
}  // namespace detail
static_assert(detail::ListInNumberOrder(), "kSoundList: row i must be the clip numbered i");

}  // namespace rh
