#pragma once
// The controller of the tutorial's battle, the scene "teacher", in place of the ordinary battle
// controller. A new player learns to shoot, to mind the gun's heat and to call a skill in three
// lessons; the lesson is the record's Date::newHandTeacherNum (1, 2, 3), saved with each lesson's
// reward, so that a defeat or a restart begins the current lesson again. After the third lesson
// the value becomes 6 and the main menu takes over with its own lessons.
//
// The battle opens as every battle does: the helicopter lets the hero down, and once he stands
// ("beingAttack") the lesson begins:
//   1 shooting   five training dummies at the lesson points, five more at 5 and 10 kills; 15
//                kills win the lesson
//   2 heat       a boss ("enemy1003", BossHp) that stands still; the gauge heats while the hero fires
//                and cools while he does not (the overheat lesson below); the boss's death wins
//   3 skills     zombies in patterns A and B up to 35 kills (a lesson-won panel that pays and
//                brings three more), at 38 the crowd lesson: two crowds of "enemy102" around the
//                hero, the enemies slowed, then the skill lesson: the support soldiers come in;
//                66 kills (38 + two crowds of 14) win the lesson and hand over to the menu
// The boss and each crowd come in under the warning banner of a stage's battle, which gives way
// to the lesson panel that follows them.
// Each lesson-won panel shows the reward of the lesson's stage row (rows 0, 1, 2 of the stage
// table) and pays that amount when pressed.
//
// The overheat lesson (`redTeacherNum`): 0 off; 1 heating until the first overheat, which opens
// overheat panel 1 and lets go of the joystick; 2 cooling (panel 1 and its mask over the
// joystick) until the gauge is empty, which opens panel 2 and halves the heating rate; 3 free
// play. Rates are per second of scaled time, multiplied by `redGunAddNum`:
//   heating (joystick held, hero firing)   above 90: 0.25   above 70: 0.5   else: 1
//   cooling (joystick free, after a 1 s pause once it boiled over)   above 90: 0.2   above 70: 1   else: 2
// so at 20 the gauge fills in 7.5 s of firing and empties again 6.25 s after the release.
//
// Bad records: a value above 3 and below 6 starts no lesson and hands over to the menu without a
// reward; a value between 0 and 3 that is not whole starts the lesson of its whole part (at
// least 1) and is saved so; both are logged. Values outside (0, 6) never open this scene (boot
// and menu send them elsewhere) and start no lesson.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Material.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"

namespace rh {

struct Stage;

class FightTeacher : public Component, public IMessage {
public:
    static constexpr int kLessons = 3;
    static constexpr float kHandOverValue = 6.0f;         // Date::newHandTeacherNum of the menu's first lesson
    static constexpr int32_t kHandOverStage = 4;          // Date::maxLv after the tutorial, at least
    static constexpr float kLandedHeight = 0.5f;          // the hero stands at or below this height
    static constexpr float kLandingTimeout = 8.0f;        // s after which a hero still hanging lands anyway
    static constexpr Vector3 kHeroDropStart{0.0f, 15.0f, 0.0f};
    static constexpr Vector3 kEnergyTarget{-9.0f, 2.0f, -25.3f};   // Sys::enegyImagePosition for the battles after it
    static constexpr int32_t kLessonEnemyHp = 1;          // hit points of the dummies and the zombies
    static constexpr int32_t kBossId = 1003;
    static constexpr int32_t kBossShots = 60;             // the heat lesson's boss takes this many of the hero's bullets
    static constexpr int32_t kCrowdHp = 4;                // per member of a crowd
    static constexpr float kGaugeFull = 100.0f;
    static constexpr float kOverheatPause = 1.0f;         // s after boiling over before the gauge cools
    static constexpr int32_t kFirstHeatRate = 20;         // redGunAddNum when the scene starts
    static constexpr int32_t kLaterHeatRate = 10;         // ... once the first overheat has cooled down
    static constexpr float kHandDelay = 1.0f;             // s without the joystick before the hint hand shows
    static constexpr float kWarningTime = 2.0f;           // s a crowd's or the boss's warning stays up
    static constexpr float kWarmOutline = 0.00035f;       // outline widths below and at a full gauge
    static constexpr float kHotOutline = 0.0035f;

    // What a kill count asks of a lesson (KillStep).
    enum class Step { None, MoreDummies, PatternA, PatternB, LessonWon, CrowdLesson };
    // How the scene starts for a saved value (StartFor).
    struct LessonStart {
        int lesson = 0;          // 1..3, or 0 for none
        bool handOver = false;   // go on to the menu at once (value 6, no reward)
        bool mended = false;     // the value was not one of 1, 2, 3 (logged; saved as `lesson`)
    };
    struct Outline {
        Color color;
        float width = 0.0f;
    };

    // The lesson's step at `kills` kills (including the one just made). The last step of a
    // lesson (15, 1, 66 kills) also answers for any count past it; the caller acts on it once.
    static Step KillStep(int lesson, int kills);
    static LessonStart StartFor(float value);
    // The stage row whose award lesson `lesson` shows and pays (0, 1, 2).
    static int RewardRow(int lesson) { return lesson - 1; }
    // The hero's outline at a gauge reading: red and wide at 100 and above, thin white below.
    static Outline OutlineFor(float gauge);
    // The heat lesson's boss's hit points against bullets of `bulletDamage`: kBossShots bullets.
    // It must outlive the first overheat (7.5 s of firing at rate 20): with 60 hit points the
    // first hero's bullets (10 each, five a second) bring it down in little more than a second,
    // and the lesson's overheat never comes.
    static int32_t BossHp(int32_t bulletDamage) { return kBossShots * std::max(bulletDamage, 1); }

    static FightTeacher* Instance() { return instance_.get(); }

    // ---- scene layout ----
    Ref<Transform> player;                       // the hero model, hidden until the helicopter lets him down
    Ref<Animator> moveAnim;                      // the joystick hint: integer "move", 1 from lesson 1 on
    std::vector<Ref<GameObject>> newTeacherPanels;   // the lesson panels 0..3
    Ref<GameObject> skillTeacher;                // the skill lesson's overlay
    Ref<GameObject> gameOverPanel;               // the lesson-won panel
    Ref<Text> gameOverText;                      // its reward
    Ref<Animator> winAnim, gameOverPlayer;       // its animation and the hero's, state "win"
    Ref<Animator> skillAnim;                     // the skill bar's entry, trigger "move" (the helicopter's "技能动画")
    Ref<GameObject> redGunObj;                   // the gauge
    Ref<Image> redGunSlider;                     // its fill, gauge / 100 x 0.32 + 0.33
    Ref<GameObject> warn;                        // the overheat warning, shown at 100
    std::vector<Ref<GameObject>> redTeacherObjs;   // the overheat panels 0..2
    Ref<GameObject> redTeacherMask;              // keeps the joystick shut while the gun cools
    Ref<GameObject> redHand;                     // the hint hand over the joystick
    std::vector<MaterialRef> heroMaterials;      // outline materials; 23..29 keep their colours
    Ref<Animator> enemyWarnAnim;                 // the warning banner, state "bosslaixi"
    std::vector<Ref<GameObject>> enemyWarnObj;   // its crowd warning [0] and boss warning [1]

    // ---- its own ----
    int32_t stepNum = 0;                         // kills in the current lesson
    bool warnShow = false;                       // the state last set on `warn`
    float redGunTime = 0.0f;                     // s of pause left before the gauge cools
    int32_t redGunAddNum = kFirstHeatRate;       // heating rate
    int32_t redGunKuangNum = 0;                  // heat band last shown: 1, 2, 3
    int32_t redTeacherNum = 0;                   // overheat lesson state 0..3
    bool handCanShow = false;                    // hints allowed
    float handShowTime = kHandDelay;             // s left before the hint hand shows

    // ---- bound to the lesson layout ----
    void TeacherPanelClose(int num);     // the close button of lesson panel `num`
    void SkillClick();                   // the highlighted skill button of the skill lesson
    void GameOverPanelClick();           // the lesson-won panel's button
    void RedTeacher();                   // overheat panel 0's button
    void RedGunTeacherThreeClick();      // overheat panel 2's button

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

    // The overheat lesson's step for `dt` seconds (the per-frame rule; tests drive it directly).
    void RedGunNumCount(float dt);
    // The lesson now being played (Date::newHandTeacherNum once the scene has started it), 0 before.
    int lesson() const { return lesson_; }

private:
    void CheckLayout() const;
    void StartLesson();
    void EnemyDeadCount();
    const Stage* RewardStage() const;   // the current lesson's row, null when the table lacks it
    void LessonWon();
    void Pay();
    void HandOver(bool paid);
    void Defeat();
    void LeaveTo(std::string_view scene);
    void SpawnDummies();
    void SpawnPattern(Step pattern);
    void SpawnZombies(std::initializer_list<Vector3> points);
    void SpawnBoss();
    void SpawnCrowd();
    void HintHand(float dt);
    void Warning(size_t which);   // 0 a crowd, 1 the boss
    void HideWarnings();
    void ShowPanel(const std::vector<Ref<GameObject>>& panels, size_t i, bool on);
    void MaterialsColorChange();
    bool Band(int32_t band);
    Co StartSignal();
    Co Landing();
    Co OverheatLessonLater();
    Co CrowdLesson();
    Co HideWarningLater(uint64_t serial);

    static Ref<FightTeacher> instance_;
    bool registered_ = false;
    bool leaving_ = false;       // a change of scene has begun: later defeats and clicks change nothing
    bool lessonOver_ = false;    // the current lesson's last step has been taken
    int lesson_ = 0;
    uint64_t warnSerial_ = 0;    // the warning now up; an earlier one's timer leaves it alone
};

inline Ref<FightTeacher> FightTeacher::instance_;

}  // namespace rh
