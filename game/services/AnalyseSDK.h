#pragma once
// The one component through which the game reports its own events to the three analytics
// services (Analytics.h). It starts them when the game boots, counts the player's play time
// during the first day after installation and reports its milestones, and offers one operation
// per game event:
//
//   SendCustomEvent(name)       name to services 2 and 1 ("App Launch", "Tutorial Complete",
//                               "GameTime 5M" .. "GameTime 40M")
//   SendLevelAchievedEvent(lv)  "Level Achieved", and "Level Achieved 3" / "5" / "10" for those
//                               levels, to services 2 and 1
//   GameStart/GameWin/GameFail  the event with the stage index to service 3; a win also reports
//                               the level achieved
//
// One for the whole run: the first copy becomes Instance and survives scene loads; later copies
// stay inert (a second play-time count would count every second twice). Instance() makes one on
// a persistent object when no scene has placed one yet, so a caller never finds it missing.
//
// It keeps nothing of its own beyond the record's play time (Date::playerTime, saved every 5 s
// while it grows) and reads the player's identity and first-start time (Date::UUID,
// Date::timeSpan).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "game/services/Analytics.h"

namespace rh {

class AnalyseSDK : public Component {
public:
    static constexpr int kPlayTimeStep = 5;                  // s of play added per step
    static constexpr int64_t kCountedSpan = 86400;           // s after the first start in which play counts
    static constexpr int64_t kVisitTimeout = 20 * 60;        // s idle before service 1 counts a new visit
    static constexpr std::string_view kSignUpMethod = "Apple";

    static AnalyseSDK* Instance();

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;   // service 1's readiness
    bool ready() const { return ready_; }   // service 1 is configured

    void SendCustomEvent(std::string_view eventName);
    void SendLevelAchievedEvent(int level);
    void GameStart(int chapter);
    void GameWin(int chapter);
    void GameFail(int chapter);

    // The milestone N (300, 600, ..., 2400 s) whose window [N, N + 4] holds `playTime`, if any.
    static std::optional<int> PlayTimeMilestone(int playTime);
    // Whether play `secondsSinceFirstStart` after the first start still counts: 0 to 86400 s.
    static bool CountsPlayTime(int64_t secondsSinceFirstStart) {
        return secondsSinceFirstStart >= 0 && secondsSinceFirstStart <= kCountedSpan;
    }

    void Awake() override;
    void Start() override;

private:
    void InitAllSdks();
    void OnDependencies(DependencyStatus status);
    // Adds one step of play time when it counts, and reports a milestone it reaches.
    void AddPlayTime();
    Co PlayTime();
    void SendChapterEvent(std::string_view eventName, int chapter);

    bool ready_ = false;
    static Ref<AnalyseSDK> instance_;   // defined in the .cpp, where the type is complete
};

}  // namespace rh
