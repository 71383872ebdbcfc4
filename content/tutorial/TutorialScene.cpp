// The tutorial's battle scene "teacher" (TutorialContent.h), laid out in canvas units from the
// bottom-left of a 1080 x 1920 screen; the battle's own pieces (field, camera, joystick, skill
// bar, gauge) sit where a stage's battle has them, so that what the lessons teach looks the same
// in every battle after them.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/battle/BattleUi.h"
#include "content/battle/Hero.h"
#include "content/battle/Joystick.h"
#include "content/battle/Layers.h"
#include "content/battle/Presentation.h"
#include "content/battle/Scenes.h"
#include "content/core/CoreContent.h"
#include "content/skills/SkillContent.h"
#include "content/style/Palette.h"
#include "content/style/Sprites.h"
#include "content/tutorial/TutorialContent.h"
#include "content/tutorial/TutorialParts.h"
#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleFx.h"
#include "game/battle/Player.h"
#include "game/core/GameDate.h"
#include "game/core/SceneFlow.h"
#include "game/skills/SkillFightPanel.h"
#include "game/tutorial/FightTeacher.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

// ---- layout ----
constexpr const char* kFieldMap = "cityBattle";      // the first stage's map
constexpr Vector2 kJoystickPlace{230, 500};          // as in a stage's battle: from the bottom centre
constexpr Vector2 kJoystickCentre{540 + 230, 500};   // ... from the bottom-left
constexpr Vector2 kJoystickArea{560, 560};
constexpr Vector2 kSoldierButton{540 - 200, 200 - 55};   // skill button 1 of the skill bar, from the bottom-left
constexpr float kPanelY = 470.0f;                    // lesson cards above the hero (from the screen centre)
constexpr Vector2 kHeroOnScreen{0, 24};              // the hero's middle, from the screen centre

// ---- animations (the engine's animator carries no curves: the looks below read its state) ----

// The joystick hint: integer "move" 1 makes the hand press the joystick again and again.
std::shared_ptr<const AnimatorController> HandController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("teacherHand");
        c->AddInt("move");
        c->AddState("idle", 1.0f, true).AddState("press", 0.9f, true);
        c->AddTransition("idle", "press").Equals("move", 1);
        return c;
    }();
    return controller;
}

// The lesson-won panel: "win" plays while it is up.
std::shared_ptr<const AnimatorController> WinController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("teacherWin");
        c->AddState("idle", 1.0f, true).AddState("win", 4.0f, true);
        return c;
    }();
    return controller;
}

// The hint hand presses down on the joystick once per pass of "press".
class HandPress : public Component {
public:
    Ref<Animator> anim;
    Ref<Transform> hand;

    void LateUpdate() override {
        if (!anim || !hand) return;
        const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
        const float t = s.IsName("press") ? s.clipPosition() : 0.0f;
        const float k = 1.0f - 0.18f * std::sin(Mathf::PI * std::min(1.0f, t * 2.0f));   // down in the first half
        hand->SetLocalScale(Vector3(k, k, 1));
    }
};

// The rays round the hero turn and the glow behind the coin breathes while "win" plays.
class WinLook : public Component {
public:
    Ref<Animator> anim;
    Ref<Transform> rays, glow;

    void LateUpdate() override {
        if (!anim || !anim->GetCurrentAnimatorStateInfo(0).IsName("win")) return;
        angle_ += 40.0f * Time::unscaledDeltaTime;
        clock_ += Time::unscaledDeltaTime;
        if (rays) rays->SetLocalRotation(Quaternion::Euler(0, 0, angle_));
        const float k = 1.0f + 0.06f * std::sin(clock_ * 4.0f);
        if (glow) glow->SetLocalScale(Vector3(k, k, 1));
    }

private:
    float angle_ = 0.0f;
    float clock_ = 0.0f;
};

// ---- pieces ----

// A burst of twelve rays round the centre, drawn as one sprite.
SpriteRef RaysSprite() {
    static const SpriteRef sprite = [] {
        auto s = std::make_shared<Sprite>();
        s->name = "tutorial/rays";
        s->size = {900, 900};
        for (int i = 0; i < 12; ++i) {
            SpriteLayer ray;
            ray.shape = SpriteShape::Polygon;
            ray.box = {0, 0, 1, 1};
            ray.fill = Palette::Gold.WithAlpha(0.2f);
            ray.rotation = 30.0f * static_cast<float>(i);
            ray.points = {{0.5f, 0.5f}, {0.45f, 1.0f}, {0.55f, 1.0f}};
            s->layers.push_back(ray);
        }
        return s;
    }();
    return sprite;
}

// A lesson's card: its title, a picture, what to do and the button (which appears half a
// second after the card). The panel dims the field a little and takes every press.
GameObject* LessonCard(Transform* canvas, const std::string& name, const std::string& title, ButtonStyle look, Icon icon,
                       const std::string& text, const std::string& button, const std::string& caption, std::function<void()> onClick) {
    GameObject* panel = Shade(name, canvas);
    panel->GetComponent<Image>()->color = Palette::Shade.WithAlpha(0.3f);
    GameObject* card = Card(panel->transform(), {860, 640}, {0, kPanelY});
    PopIn(card);
    Header(card->transform(), 640, title, look);
    IconAt("icon", card->transform(), {0.5f, 0.5f}, {0, 130}, 150, icon);
    Label("text", card->transform(), {0.5f, 0.5f}, {0, -50}, {760, 190}, text, 50);
    Button* b = MakeButton(button, card->transform(), {0.5f, 0.5f}, {0, -215}, {420, 140}, ButtonStyle::Primary, caption,
                           std::move(onClick));
    LessonButton(b->gameObject());
    panel->SetActive(false);
    return panel;
}

std::function<void()> Call(const Ref<FightTeacher>& teacher, void (FightTeacher::*op)()) {
    return [teacher, op] { if (teacher) (teacher.get()->*op)(); };
}

// The hero model of the player's best hero, hidden at the helicopter's drop point.
Transform* BuildHero() {
    const Hero* hero = battle::HeroRow(GameDate::Instance().date.maxHeroLv);
    if (!hero) {
        Log::Error("the hero table is empty: no hero model for the tutorial's battle");
        return nullptr;
    }
    const std::string path = battle::HeroModelPath(*hero);
    const Prefab* prefab = Resources::Load(path);
    if (!prefab) {
        Log::Error("the tutorial's battle: no hero model \"{}\"", path);
        return nullptr;
    }
    GameObject* go = Instantiate(*prefab, FightTeacher::kHeroDropStart, Quaternion::identity());
    go->SetActive(false);
    return go->transform();
}

void BuildLessonPanels(Transform* canvas, FightTeacher& teacher) {
    Ref<FightTeacher> t(&teacher);
    auto close = [t](int num) { return [t, num] { if (t) t->TeacherPanelClose(num); }; };
    teacher.newTeacherPanels = {
        LessonCard(canvas, "newTeacherPanel0", "射击训练", ButtonStyle::Primary, Icon::Bullet,
                   "按住开火键，英雄会自己瞄准。打倒所有靶子！", "TeacherPanelClose0", "开始", close(0)),
        LessonCard(canvas, "newTeacherPanel1", "首领来袭", ButtonStyle::Danger, Icon::Skull,
                   "首领来了！按住开火键，同时留意枪的热度。", "TeacherPanelClose1", "开始", close(1)),
        LessonCard(canvas, "newTeacherPanel2", "僵尸群来袭", ButtonStyle::Danger, Icon::Warning,
                   "僵尸从四面八方包围了你，坚持住！", "TeacherPanelClose2", "开始", close(2)),
        LessonCard(canvas, "newTeacherPanel3", "技能", ButtonStyle::Special, Icon::Soldier,
                   "太多了！快叫支援士兵！", "TeacherPanelClose3", "确定", close(3)),
    };
}

void BuildOverheatPanels(Transform* canvas, FightTeacher& teacher) {
    Ref<FightTeacher> t(&teacher);
    GameObject* first = LessonCard(canvas, "redTeacherObj0", "过热", ButtonStyle::Danger, Icon::Fire,
                                   "不停射击会让枪变热。继续开火，看着热度条！", "RedTeacher", "确定", Call(t, &FightTeacher::RedTeacher));
    // While the gun cools the player only waits: a notice that takes no press.
    GameObject* second = Widget("redTeacherObj1", canvas, {0.5f, 0.5f}, {0, kPanelY + 200}, {900, 230});
    Pic(second, style::PaperSprite());
    IconAt("icon", second->transform(), {0, 0.5f}, {110, 0}, 130, Icon::Warning);
    Text* hot = Label("text", second->transform(), {0.5f, 0.5f}, {60, 0}, {680, 190}, "枪过热了！松开开火键，等它冷却。", 50,
                      Palette::TextDark);
    hot->GetComponent<Outline>()->effectColor = Color::clear();
    second->SetActive(false);
    GameObject* third = LessonCard(canvas, "redTeacherObj2", "冷却完毕", ButtonStyle::Primary, Icon::Ice,
                                   "过热的枪射得很慢。分几次射击，别让它过热！", "RedGunTeacherThreeClick", "确定",
                                   Call(t, &FightTeacher::RedGunTeacherThreeClick));
    teacher.redTeacherObjs = {first, second, third};
}

// The skill lesson: the field dimmed, the soldiers' button lit over the skill bar's own, the
// hand on it.
void BuildSkillLesson(Transform* canvas, FightTeacher& teacher) {
    GameObject* overlay = Shade("skillTeacher", canvas);
    overlay->GetComponent<Image>()->color = Palette::Shade.WithAlpha(0.45f);
    GameObject* button = Widget("SkillClick", overlay->transform(), {0, 0}, kSoldierButton, {170, 170});
    Image* face = Pic(button, style::SkillButtonSprite(1, true), Color::white(), true);
    Pic(Widget("ring", button->transform(), {0.5f, 0.5f}, {0, 0}, {210, 210}), style::RingSprite(Palette::Gold, 0.08f));
    Button* b = button->AddComponent<Button>();
    b->targetGraphic = face;
    Ref<FightTeacher> t(&teacher);
    b->onClick.AddListener(Call(t, &FightTeacher::SkillClick));
    LessonButton(button);
    LessonHand(overlay->transform(), kSoldierButton + Vector2(70, 190), {-0.3f, -1}, 0);
    Label("text", overlay->transform(), {0, 0}, kSoldierButton + Vector2(200, 420), {760, 130}, "点击召唤支援士兵！", 56,
          Palette::TextGold);
    overlay->SetActive(false);
    teacher.skillTeacher = overlay;
}

// The reward below the hero, who cheers in the middle of the rays.
void BuildLessonWon(Transform* canvas, FightTeacher& teacher) {
    GameObject* panel = Shade("gameOverPanel", canvas);
    panel->GetComponent<Image>()->color = Palette::Shade.WithAlpha(0.25f);
    Animator* anim = panel->AddComponent<Animator>(WinController());
    GameObject* rays = Widget("rays", panel->transform(), {0.5f, 0.5f}, kHeroOnScreen, {900, 900});
    Pic(rays, RaysSprite());
    WinLook* look = panel->AddComponent<WinLook>();
    look->anim = anim;
    look->rays = rays->transform();

    GameObject* card = Card(panel->transform(), {800, 560}, {0, -360});
    PopIn(card);
    Header(card->transform(), 560, "训练完成", ButtonStyle::Accent);
    GameObject* glow = Widget("glow", card->transform(), {0.5f, 0.5f}, {-150, 40}, {300, 300});
    Pic(glow, style::GlowSprite(Palette::Gold));
    look->glow = glow->transform();
    IconAt("coin", card->transform(), {0.5f, 0.5f}, {-150, 40}, 150, Icon::Coin);
    Text* reward = Label("gameOverText", card->transform(), {0.5f, 0.5f}, {80, 40}, {360, 130}, "0", 96, Palette::TextGold, false);
    Ref<FightTeacher> t(&teacher);
    Button* b = MakeButton("GameOverPanelClick", card->transform(), {0.5f, 0.5f}, {0, -170}, {420, 140}, ButtonStyle::Primary, "领取",
                           Call(t, &FightTeacher::GameOverPanelClick));
    LessonButton(b->gameObject());
    panel->SetActive(false);
    teacher.gameOverPanel = panel;
    teacher.gameOverText = reward;
    teacher.winAnim = anim;
}

// The hint hand over the joystick with its caption, and the mask that keeps the joystick shut
// while the gun cools.
void BuildJoystickHints(Transform* canvas, FightTeacher& teacher) {
    GameObject* mask = Widget("redTeacherMask", canvas, {0, 0}, kJoystickCentre, kJoystickArea);
    Pic(mask, style::ShadeSprite(), Color::clear(), true);   // takes the finger over the whole pad
    Pic(Widget("cover", mask->transform(), {0.5f, 0.5f}, {0, 0}, {330, 330}), style::CircleSprite(Palette::Night.WithAlpha(0.7f)));
    IconAt("wait", mask->transform(), {0.5f, 0.5f}, {0, 0}, 150, Icon::Clock);
    mask->SetActive(false);
    teacher.redTeacherMask = mask;

    GameObject* hint = Stretched("redHand", canvas);
    GameObject* hand = LessonHand(hint->transform(), kJoystickCentre + Vector2(70, 170), {-0.35f, -1}, 0);
    Label("caption", hint->transform(), {0, 0}, kJoystickCentre + Vector2(-10, 330), {420, 80}, "按住开火", 52, Palette::TextGold);
    Animator* anim = hint->AddComponent<Animator>(HandController());
    HandPress* press = hint->AddComponent<HandPress>();
    press->anim = anim;
    press->hand = hand->transform();
    hint->SetActive(false);
    teacher.redHand = hint;
    teacher.moveAnim = anim;
}

void BuildTeacherScene(Scene&) {
    IgnoreBattleLayerPairs();
    AddFrameworkObjects();
    BuildBattlefield(kFieldMap);
    // After the framework objects: skills still at work stop their sounds when the scene goes.
    AddSkillFightManager();

    // The hero is the record's best hero. The controller loads the record once the scene is
    // built; on a first run only that load reads the tables, so the layout reads them itself.
    GameDate::Instance().LoadInfor();
    FightTeacher* teacher = GameObject::Create("FightTeacher")->AddComponent<FightTeacher>();
    teacher->player = BuildHero();
    teacher->heroMaterials = HeroMaterials();
    if (Transform* hero = teacher->player)
        if (const Player* p = hero->GetComponent<Player>()) teacher->gameOverPlayer = p->playAnim;

    GameObject* canvas = MakeScreenCanvas("Canvas");
    Transform* c = canvas->transform();
    // Under everything: the gauge round the hero.
    const OverheatGauge gauge = BuildOverheatGauge(Stretched("gauge", c)->transform());
    teacher->redGunObj = gauge.bar;
    teacher->redGunSlider = gauge.fill;
    teacher->warn = gauge.warn;

    // The boss's and the crowds' warnings as a stage's battle shows them, in the record's language.
    WarningBanners banners = BuildWarningBanners(c);
    banners.waveImage->sprite = banners.waveSprites[GameDate::Instance().date.language == 1 ? 0 : 1];
    teacher->enemyWarnAnim = banners.anim;
    teacher->enemyWarnObj = {banners.wave, banners.boss};

    RectOf(BuildJoystick(c))->SetAnchoredPosition(kJoystickPlace);
    if (SkillFightPanel* bar = BuildSkillBar(c)) teacher->skillAnim = bar->myAnim;
    BuildJoystickHints(c, *teacher);
    BuildOverheatPanels(c, *teacher);
    BuildLessonPanels(c, *teacher);
    BuildSkillLesson(c, *teacher);
    BuildLessonWon(c, *teacher);
}

}  // namespace

std::vector<std::string> CheckTutorialContent(const ConfigTables& tables) {
    const size_t rows = tables.stages.stageArray.size();
    const int needed = FightTeacher::RewardRow(FightTeacher::kLessons) + 1;
    if (rows >= static_cast<size_t>(needed)) return {};
    return {fmt::format("{}: stageArray: the tutorial's lessons pay the awards of rows 0 to {}; the table has {} row{}", Stages::kAssetPath,
                        needed - 1, rows, rows == 1 ? "" : "s")};
}

void RegisterTutorial() {
    Resources::Register("little/enemy_bazi", TrainingDummyTemplate());
    SceneManager::Register(std::string(flow::kTutorialScene), -1, BuildTeacherScene);
}

}  // namespace rh::content
