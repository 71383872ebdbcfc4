#pragma once
// The game's sounds by number, as the game's audio front end addresses them. Each clip has a
// name that says what it sounds like and its length in seconds; loops (background music, the
// flame gun, robots, the ice field) repeat seamlessly after that length. Front ends make the
// sound itself (the desktop synthesises every clip in code; the simulator only records).
#include <span>
#include <string_view>

namespace rh::style {

struct GameSound {
    int id;
    std::string_view name;
    float length;   // seconds; a loop's period
    bool loop;      // made to repeat without a seam
};

// Clips 0..26 in number order.
std::span<const GameSound> GameSounds();
const GameSound* FindGameSound(int id);

// Registers clips 0..26 with the running engine's audio mixer.
void RegisterGameSounds();

}  // namespace rh::style
