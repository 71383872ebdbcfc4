#pragma once
// What the simulator reports about the tutorial's battle of a first launch: each lesson played
// (its number, the simulated seconds from the hero's landing to the lesson's end, however often a
// defeat restarted it, and how often that was) and the heat lesson's first overheat: the seconds
// the hero had fired in that lesson when the gun boiled over and the boss's hit points then; or,
// when the boss fell first, that the lesson's overheat never came.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "game/tutorial/FightTeacher.h"

namespace rh::sim {

struct LessonRecord {
    int lesson = 0;
    double seconds = 0;   // scaled time while the lesson was being played
    int restarts = 0;     // defeats that began it again
};

struct OverheatRecord {
    bool measured = false;   // the heat lesson has been played far enough to say
    bool reached = false;    // the gun boiled over before the boss fell
    double firingSeconds = 0;  // the hero's firing in the heat lesson until then
    int bossHp = 0;            // the boss's hit points left then (0: it had fallen)
};

class TutorialWatch {
public:
    // Call after every frame.
    void Frame();
    bool played() const { return !lessons_.empty(); }
    // {"lessons": [{"lesson", "seconds", "restarts"}...], "overheat": {"reached", "firing_seconds",
    // "boss_hp"} or null}.
    nlohmann::json Report() const;
    // One line per lesson and one for the overheat, for people.
    std::string Summary() const;

private:
    void WatchHeat(const FightTeacher& teacher);

    Ref<FightTeacher> teacher_;   // the scene's controller being watched
    bool counted_ = false;        // its lesson has been written down
    std::vector<LessonRecord> lessons_;
    OverheatRecord overheat_;
};

}  // namespace rh::sim
