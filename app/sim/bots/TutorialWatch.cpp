/*
 * Samples the tutorial controller after each frame and builds up one record per lesson, plus a
 * single record of the heat lesson's outcome. Frame notices a new controller instance, which tells
 * a restarted lesson from a continuing one, then passes the controller to WatchHeat. Report and
 * Summary only read what has been gathered.
 */
#include "app/sim/bots/TutorialWatch.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "game/battle/SpecialEnemyTwo.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/GameParentManager.h"
#include "game/core/Sys.h"
#include "game/tutorial/FightTeacher.h"

namespace rh::sim {

namespace {
constexpr int kHeatLesson = 2;
constexpr int kHeating = 1;   // FightTeacher::redTeacherNum before the first overheat

// The boss's hit points, 0 when none stands.
int BossHp() {
    // Looks at direct children only and answers with the first boss that is alive and active.
    Transform* enemies = GameParentManager::enemyParent.get();
    if (!enemies) return 0;
    for (Transform* child : enemies->children())
        if (const SpecialEnemyTwo* boss = child->GetComponent<SpecialEnemyTwo>(); boss && !boss->dead() && child->gameObject()->activeInHierarchy())
            return boss->HP;
    return 0;
}
}  // namespace

void TutorialWatch::Frame() {
    FightTeacher* teacher = FightTeacher::Instance();
    if (!teacher) return;
    // Clearing counted_ lets the next non-zero lesson number be judged once: the same number as
    // the last record is a restart, another opens a new record.
    if (teacher_ != Ref<FightTeacher>(teacher)) {   // the scene (re)started
        teacher_ = teacher;
        counted_ = false;
    }
    const int lesson = teacher->lesson();
    if (lesson == 0) return;   // the hero is still coming down
    if (lessons_.empty() || lessons_.back().lesson != lesson) {
        lessons_.push_back({lesson, 0, 0});
    } else if (!counted_) {
        lessons_.back().restarts += 1;   // the same lesson again: a defeat began it again
    }
    counted_ = true;
    lessons_.back().seconds += Time::deltaTime;
    // Comes after the lesson 0 return, so the descent adds no firing time.
    WatchHeat(*teacher);
}

void TutorialWatch::WatchHeat(const FightTeacher& teacher) {
    // The first outcome is final; later restarts of the lesson cannot change it.
    if (overheat_.measured) return;
    if (teacher.lesson() > kHeatLesson) {   // the heat lesson ended without an overheat
        overheat_.measured = true;
        return;
    }
    if (teacher.lesson() != kHeatLesson) return;
    const YaoGanControl* stick = YaoGanControl::Instance();
    if (teacher.redTeacherNum == kHeating && stick && stick->isturn && Sys::Instance().isEnemy) overheat_.firingSeconds += Time::deltaTime;
    if (teacher.redTeacherNum > kHeating) {
        // The fields are in declaration order: measured, reached, firingSeconds, bossHp. The
        // seconds gathered so far are carried over.
        overheat_ = {true, true, overheat_.firingSeconds, BossHp()};
    }
}

nlohmann::json TutorialWatch::Report() const {
    nlohmann::json lessons = nlohmann::json::array();
    for (const LessonRecord& l : lessons_) lessons.push_back({{"lesson", l.lesson}, {"seconds", l.seconds}, {"restarts", l.restarts}});
    nlohmann::json heat = nullptr;
    // Until an outcome is known, "overheat" stays null.
    if (overheat_.measured)
        heat = {{"reached", overheat_.reached}, {"firing_seconds", overheat_.firingSeconds}, {"boss_hp", overheat_.bossHp}};
    return {{"lessons", lessons}, {"overheat", heat}};
}

std::string TutorialWatch::Summary() const {
    std::string out;
    for (const LessonRecord& l : lessons_)
        out += fmt::format("tutorial: lesson {} played for {:.1f} s, {} restart(s)\n", l.lesson, l.seconds, l.restarts);
    if (overheat_.measured && overheat_.reached)
        out += fmt::format("tutorial: the gun first boiled over after {:.1f} s of firing, the boss at {} hit points\n",
                           overheat_.firingSeconds, overheat_.bossHp);
    else if (overheat_.measured)
        out += fmt::format("tutorial: the boss fell after {:.1f} s of firing, before the gun boiled over\n", overheat_.firingSeconds);
    return out;
}

}  // namespace rh::sim
