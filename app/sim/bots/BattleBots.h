#pragma once
// Bots that play a battle as a player would, through the widgets on screen:
//
// - fighter: holds the fire joystick with one finger and keeps it down; when the overheat gauge
//   shows the gun nearly boiling over it lifts the finger until the gauge has cooled a little;
//   throws its grenade (the bomb button) once an enemy is about to reach the hero; takes the
//   revive when it is offered; presses a skill whose button shows it ready (the sound wave only
//   once an enemy is within kWaveDistance); on the game-over panel turns the result page and
//   collects (three times after a win, through the free "Collect x3").
// - idle: never fires. It takes the revive when offered and collects on the game-over panel.
//
// Both play the tutorial's battle of a first launch as a new player does (TutorialHands.h): the
// fighter's hands, which let go while a lesson's panel is up and press its button once it shows,
// and hold the joystick through the heat lesson until the gun boils over. Between battles both
// close the daily sign-in and press the menu's start button, so a run from a finished tutorial
// plays the furthest unlocked stage, and the next one after a win. (The menu's own lessons,
// which follow the tutorial's battle, they do not play: a first launch ends in the menu.)
//
// Both press widgets with fingers fed to Input (the joystick with finger 2, buttons with finger
// 1) and read only what is on screen: widget state and where objects stand.
#include <functional>
#include <memory>

#include "app/sim/Bot.h"

namespace rh::sim {

// What a player answers to the offers a battle makes.
struct BattleChoices {
    std::function<bool()> triple;   // asked once per game-over panel: collect three times?
    bool takeGrenades = false;      // the grenade top-up: take the free grenades (else decline)
};

// The fighter's play of a battle (above), for any bot: fire, bomb, skills, the revive, the
// game-over pages, the grenade top-up and the boss lesson's hint.
class BattleHands {
public:
    explicit BattleHands(BattleChoices choices);
    ~BattleHands();   // lifts the finger
    // One frame; false when nothing of a battle is on screen (then nothing was done).
    bool Frame();

private:
    class Play;
    std::unique_ptr<Play> play_;
};

std::unique_ptr<Bot> MakeFighterBot();
std::unique_ptr<Bot> MakeIdleBot();

// The fighter lifts its finger at this gauge reading and holds again once it has cooled to
// kResumeGauge (the gun only slows down at 100, so it fires on while the gauge is below that).
inline constexpr float kReleaseGauge = 95.0f;
inline constexpr float kResumeGauge = 84.0f;
// An enemy this close to the hero (world units) makes the fighter throw its grenade.
inline constexpr float kBombDistance = 4.0f;
// An enemy this close makes the fighter push the crowd back with the sound wave.
inline constexpr float kWaveDistance = 7.0f;

}  // namespace rh::sim
