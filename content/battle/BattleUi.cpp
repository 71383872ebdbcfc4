/*
 * Builds the battle screen's widgets in code and hands FightManager the ones it drives, then does
 * the same for the game-over panel and GameOverUI. BuildBattleUi runs the Build* helpers one after
 * another on a single canvas, and that order is also the stacking order. Each helper creates
 * objects, stores the needed ones in fields of `fight`, and ties button presses back to
 * FightManager's methods. Panels are built complete and then hidden, so showing one later only
 * means switching it on. The game-over panel is separate: it is registered as a prefab, has three
 * pages of which the first starts visible, and calls GameOverUI instead. Object names matter
 * throughout, because BattleUi.h finds the widgets by path.
 */
#include "content/battle/BattleUi.h"

#include <memory>
#include <string>

#include "content/battle/Hero.h"
#include "content/battle/Joystick.h"
#include "content/skills/SkillContent.h"
#include "content/style/Palette.h"
#include "content/style/Sprites.h"
#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/FightManager.h"
#include "game/battle/GameOverUI.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

// A banner sprite with a line of text drawn into it (the wave warning in each language).
SpriteRef BannerSprite(const std::string& name, const std::string& text) {
    // The layers stack in the order listed at the end: band, face, words. The face is copied from
    // the finished band, so it shares its outline and corners, but its box leaves a strip of the
    // band's height uncovered, which shows as a darker edge.
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->size = {900, 190};
    SpriteLayer band;
    band.shape = SpriteShape::Rect;
    band.fill = Palette::RedDeep;
    band.outline = Palette::Ink;
    band.outlineWidth = 0.03f;
    band.cornerRadius = 0.3f;
    SpriteLayer face = band;
    face.box = {0.0f, 0.08f, 1.0f, 0.92f};
    face.fill = Palette::Red;
    SpriteLayer words;
    words.shape = SpriteShape::Glyph;
    words.box = {0.06f, 0.18f, 0.88f, 0.66f};
    words.fill = Palette::White;
    words.text = text;
    s->layers = {band, face, words};
    return s;
}

// One controller is built on the first call and shared by every later caller. It has no
// transitions, so "bosslaixi" has to be played by name, and nothing here leads back to "idle" when
// its 2.2 s are over.
std::shared_ptr<const AnimatorController> WarningController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("enemyWarn");
        c->AddState("idle", 1.0f, true).AddState("bosslaixi", 2.2f, false);
        return c;
    }();
    return controller;
}

// ---- pieces of the battle screen ----

void BuildTop(Transform* canvas, FightManager& fight) {
    // Gold at the top left.
    GameObject* gold = Widget("gold", canvas, {0, 1}, {200, -95}, {330, 96});
    Pic(gold, style::CounterSprite());
    // The coin is 92 wide and centred 48 from the pill's left edge, so it ends at 94. The number's
    // box, 236 wide and 47 right of the centre, starts at 165 + 47 - 118 = 94. Move or resize them
    // together.
    IconAt("coin", gold->transform(), {0, 0.5f}, {48, 0}, 92, Icon::Coin);
    // The number fills the pill right of the coin, and keeps its round end's ink and a quarter
    // of its inner height clear at every suffix.
    fight.goldNumText = Label("goldNumText", gold->transform(), {0.5f, 0.5f}, {47, 0}, {236, 96}, "0", 52, Palette::TextGold, false);
    fight.goldNumText->fitShape = TextShape::Capsule;
    fight.goldNumText->fitMargin = 16;

    // Pause at the top right.
    Ref<FightManager> fm(&fight);
    // The handler outlives this function, so it keeps a Ref and tests it at each press; with an
    // empty Ref the press does nothing. The other handlers below follow the same pattern.
    Button* pause = MakeButton("pauseButton", canvas, {1, 1}, {-95, -95}, {124, 132}, ButtonStyle::Neutral, "",
                               [fm] { if (fm) fm->GameTimeDown(); }, true);
    IconAt("icon", pause->transform(), {0.5f, 0.55f}, {0, 0}, 72, Icon::Pause);

    // The stage bar, shown once the hero stands: this stage, the fill, the next stage, markers.
    GameObject* lvShow = Widget("lvShow", canvas, {0.5f, 1}, {0, -230}, {900, 140});
    fight.lvShow = lvShow;
    // The fill and the markers are children of this track and follow it when it moves. The markers
    // are anchored at its centre, so along its width of 640 their x runs from -320 to 320.
    GameObject* bg = Widget("lvBg", lvShow->transform(), {0.5f, 0.5f}, {0, 0}, {640, 46});
    Pic(bg, style::BarTrackSprite());
    fight.lvBg = RectOf(bg);
    GameObject* fill = Stretched("lvSliderImage", bg->transform());
    Image* fillImage = Pic(fill, style::BarFillSprite(Palette::Red));
    // The fill covers the whole track and is revealed from the left by its fill amount, 0 for
    // empty and 1 for full; its size never changes.
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->fillOrigin = static_cast<int>(OriginHorizontal::Left);
    fillImage->SetFillAmount(0.0f);
    fight.lvSliderImage = fillImage;
    // Both badges come from one pass each, differing in side, colour and target field. At 390 from
    // the centre with a radius of 55, a badge begins at 335, which leaves 15 between it and the
    // end of the bar at 320.
    for (const char* side : {"now", "next"}) {
        const bool now = std::string(side) == "now";
        GameObject* badge = Widget(std::string(side) + "Lv", lvShow->transform(), {0.5f, 0.5f}, {now ? -390.0f : 390.0f, 0}, {110, 110});
        Pic(badge, style::CircleSprite(now ? Palette::Blue : Palette::Grey, Palette::Ink));
        Text* number = Label(std::string(side) + "LvText", badge->transform(), {0.5f, 0.5f}, {0, 0}, {110, 110}, "1", 54,
                             Palette::TextLight, false);
        // Every stage number keeps a quarter of the circle's inner radius clear (its ink ring is 6.6).
        number->fitShape = TextShape::Ellipse;
        // The radius of 55 less the ring's 6.6 leaves 48.4; a quarter of that is 12.1, and with
        // the ring 18.7, which 20 covers.
        number->fitMargin = 20;
        (now ? fight.nowLvText : fight.nextLvText) = number;
    }
    // Markers sit just above the bar; FightManager puts each at its threshold along it.
    for (int i = 0; i < 2; ++i) {
        // The markers are appended, so index i in rangeEnemyPoint is the object "rangeEnemyPoint"
        // + i. Building twice for the same manager would add two more entries behind the old ones.
        GameObject* mark = Widget("rangeEnemyPoint" + std::to_string(i), bg->transform(), {0.5f, 0.5f}, {0, 52}, {64, 64});
        Pic(mark, style::IconSprite(Icon::Warning));
        mark->SetActive(false);
        fight.rangeEnemyPoint.push_back(RectOf(mark));
    }
    GameObject* boss = Widget("bossPoint", bg->transform(), {0.5f, 0.5f}, {0, 56}, {76, 76});
    Pic(boss, style::IconSprite(Icon::Skull));
    boss->SetActive(false);
    fight.bossPoint = RectOf(boss);
    // Hiding the bar is separate from hiding the markers: each marker was switched off itself, so
    // showing lvShow does not bring them up.
    lvShow->SetActive(false);

    // The double-attack countdown under the gold.
    GameObject* dbl = Widget("doubleAttackPanel", canvas, {0, 1}, {200, -205}, {330, 84});
    // Its top edge is at -205 + 42 = -163 and the gold pill's bottom edge at -95 - 48 = -143, so
    // 20 stay free between them.
    Pic(dbl, style::CounterSprite());
    IconAt("icon", dbl->transform(), {0, 0.5f}, {44, 0}, 74, Icon::Power);
    fight.doubleText = Label("doubleText", dbl->transform(), {0.5f, 0.5f}, {36, 0}, {230, 70}, "00:00:00", 44, Palette::TextGood, false);
    dbl->SetActive(false);
    fight.doubleAttackPanel = dbl;
}

// Copies the banner parts into the manager's fields. The order in enemyWarnObj counts: index 0 is
// the wave warning and 1 the boss warning. The sprites can be moved out because `banners` is a
// local that is not read for them again.
void BuildWarnings(Transform* canvas, FightManager& fight) {
    WarningBanners banners = BuildWarningBanners(canvas);
    fight.enemyWarnAnim = banners.anim;
    fight.enemyWarnImage = banners.waveImage;
    fight.enemyWarnSprite = std::move(banners.waveSprites);
    fight.enemyWarnObj = {banners.wave, banners.boss};
}

// The fire pad and the bomb stand above the skill bar, which runs along the bottom edge.
void BuildControls(Transform* canvas, FightManager& fight) {
    RectOf(BuildJoystick(canvas))->SetAnchoredPosition({230, 500});
    GameObject* bomb = BuildBombButton(canvas);
    RectOf(bomb)->SetAnchoredPosition({-360, 470});
    Ref<FightManager> fm(&fight);
    // The bomb arrives already built, so the battle adds its action as a listener. If the object
    // carries no Button, this step is skipped.
    if (Button* b = bomb->GetComponent<Button>()) b->onClick.AddListener([fm] { if (fm) fm->AllDestroy(); });
}

// The object names form the paths in BattleUi.h, such as
// "Canvas/timeDownPanel/card/continueButton", so a rename here needs one there. The buttons stand
// 180 apart and are 150 high, which leaves gaps of 30.
void BuildPausePanel(Transform* canvas, FightManager& fight) {
    GameObject* panel = Shade("timeDownPanel", canvas);
    GameObject* card = Card(panel->transform(), {760, 760});
    PopIn(card);
    Header(card->transform(), 760, "暂停", ButtonStyle::Secondary);
    Ref<FightManager> fm(&fight);
    MakeButton("continueButton", card->transform(), {0.5f, 0.5f}, {0, 140}, {520, 150}, ButtonStyle::Primary, "继续",
               [fm] { if (fm) fm->GameContinue(); });
    MakeButton("restartButton", card->transform(), {0.5f, 0.5f}, {0, -40}, {520, 150}, ButtonStyle::Secondary, "重新开始",
               [fm] { if (fm) fm->GameRestar(); });
    MakeButton("menuButton", card->transform(), {0.5f, 0.5f}, {0, -220}, {520, 150}, ButtonStyle::Neutral, "返回主页",
               [fm] { if (fm) fm->BackMainPage(); });
    panel->SetActive(false);
    fight.timeDownPanel = panel;
}

void BuildRevivePanel(Transform* canvas, FightManager& fight) {
    GameObject* panel = Shade("relifePanel", canvas);
    GameObject* card = Card(panel->transform(), {780, 820});
    PopIn(card);
    // Header takes the card's height, 820 here, and not its width of 780. Change it together with
    // the size given to Card.
    Header(card->transform(), 820, "复活", ButtonStyle::Special);
    GameObject* clock = Widget("clock", card->transform(), {0.5f, 0.5f}, {0, 140}, {280, 280});
    Pic(clock, style::RingSprite(Palette::Gold, 0.1f));
    // The countdown is a child of the card, not of the clock, because kReviveCountdown looks for
    // it at "card/timeText". It has the clock's position and size, so the two stay centred only if
    // both are moved.
    fight.timeText = Label("timeText", card->transform(), {0.5f, 0.5f}, {0, 140}, {280, 280}, "10", 150, Palette::TextGold, false);
    fight.timeText->fitShape = TextShape::Ellipse;
    fight.timeText->fitMargin = 60;   // the ring (28) and a quarter of its inner radius
    Ref<FightManager> fm(&fight);
    Button* revive = MakeButton("reviveButton", card->transform(), {0.5f, 0.5f}, {0, -110}, {560, 160}, ButtonStyle::Special,
                                "免费复活", [fm] { if (fm) fm->RelifeRequest(); });
    RewardLook(revive, {0, 0.55f}, {80, 0}, 100);
    MakeButton("giveUpButton", card->transform(), {0.5f, 0.5f}, {0, -290}, {400, 120}, ButtonStyle::Neutral, "放弃",
               [fm] { if (fm) fm->RelifeCancel(); });
    panel->SetActive(false);
    fight.relifePanel = panel;
}

// Same build as the other two panels: shade, card, header, one handler through a Ref, and hidden
// at the end so that it opens complete.
void BuildHintPanel(Transform* canvas, FightManager& fight) {
    GameObject* panel = Shade("teacherEightFive", canvas);
    GameObject* card = Card(panel->transform(), {820, 620});
    PopIn(card);
    Header(card->transform(), 620, "首领来袭", ButtonStyle::Danger);
    IconAt("skull", card->transform(), {0.5f, 0.5f}, {0, 60}, 220, Icon::Skull);
    Ref<FightManager> fm(&fight);
    Button* close = MakeButton("closeButton", card->transform(), {0.5f, 0.5f}, {0, -200}, {420, 140}, ButtonStyle::Primary, "确定",
                               [fm] { if (fm) fm->TeacherEightFiveClose(); });
    LessonButton(close->gameObject());   // the lesson's button appears half a second later
    panel->SetActive(false);
    fight.teacherEightFive = panel;
}

// ---- the game-over panel ----

// The result animation chooses the title: "win" 2 shows the victory, 1 the defeat.
std::shared_ptr<const AnimatorController> ResultController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("gameOver");
        // "win" names both this number and a state below; they are separate things. With a value
        // other than 1 or 2 neither transition applies, so the animator stays in the state it is
        // in.
        c->AddInt("win");
        c->AddState("idle", 1.0f, true).AddState("win", 1.0f, true).AddState("lost", 1.0f, true);
        c->AddTransition(AnimatorController::kAnyState, "win").Equals("win", 2);
        c->AddTransition(AnimatorController::kAnyState, "lost").Equals("win", 1);
        return c;
    }();
    return controller;
}

// Shows the title that matches the result animation's state.
class ResultTitle : public Component {
public:
    Ref<Animator> anim;
    Ref<GameObject> winTitle, lostTitle;

    // Compares before switching, so SetActive is called only on a change. In "idle" neither name
    // matches and both titles stay hidden.
    void LateUpdate() override {
        if (!anim) return;
        const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
        if (winTitle && winTitle->activeSelf() != s.IsName("win")) winTitle->SetActive(s.IsName("win"));
        if (lostTitle && lostTitle->activeSelf() != s.IsName("lost")) lostTitle->SetActive(s.IsName("lost"));
    }
};

// Twelve rays at 30 degrees fill the circle: ray 3 is turned by 90. Each is a thin triangle from
// the centre to the edge, 0.08 of the size or 72 units wide at its outer end, so there are clear
// gaps between them.
SpriteRef RaysSprite(const std::string& name, const Color& color) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->size = {900, 900};
    for (int i = 0; i < 12; ++i) {
        SpriteLayer ray;
        ray.shape = SpriteShape::Polygon;
        ray.box = {0, 0, 1, 1};
        ray.fill = color.WithAlpha(0.35f);
        ray.rotation = 30.0f * static_cast<float>(i);
        ray.points = {{0.5f, 0.5f}, {0.46f, 1.0f}, {0.54f, 1.0f}};
        s->layers.push_back(ray);
    }
    return s;
}

// Builds the template with all three pages under one root, so the shade, rays and stars are shared
// by them. The pages overlap in place; the second and third are hidden here and GameOverUI gets a
// reference to each.
GameObject* BuildGameOverPanel(Transform* parent) {
    GameObject* root = GameObject::CreateUI("gameOverPanel", parent);
    RectOf(root)->Stretch();
    Pic(root, style::ShadeSprite(), Palette::Shade, true);
    GameOverUI* ui = root->AddComponent<GameOverUI>();
    ui->winOrLostAnim = root->AddComponent<Animator>(ResultController());

    GameObject* rays = Widget("roundBg", root->transform(), {0.5f, 0.5f}, {0, 330}, {900, 900});
    // Index 0 holds the rays for a loss and 1 those for a win, one less than the animator's "win"
    // values of 1 and 2. The picture starts as the win's.
    ui->bgSprites = {RaysSprite("battle/gameover/rays/lost", Palette::Grey), RaysSprite("battle/gameover/rays/won", Palette::Gold)};
    Pic(rays, ui->bgSprites[1]);
    ui->roundBg = rays->transform();
    const Vector2 starPlaces[3] = {{-330, 560}, {340, 520}, {300, 120}};
    // The objects are numbered from 1, while the first field has no number: i = 0 makes "adRound1"
    // and fills adRound, i = 1 makes "adRound2" and fills adRound2.
    for (int i = 0; i < 3; ++i) {
        GameObject* star = Widget("adRound" + std::to_string(i + 1), root->transform(), {0.5f, 0.5f}, starPlaces[i], {110, 110});
        Pic(star, style::IconSprite(Icon::Star));
        (i == 0 ? ui->adRound : i == 1 ? ui->adRound2 : ui->adRound3) = star->transform();
    }
    Ref<GameOverUI> over(ui);

    // Page 1: the result.
    GameObject* first = Stretched("firstPanel", root->transform());
    GameObject* win = Widget("winTitle", first->transform(), {0.5f, 0.5f}, {0, 330}, {760, 200});
    Pic(win, style::HeaderSprite(ButtonStyle::Accent));
    Label("text", win->transform(), {0.5f, 0.55f}, {0, 0}, {600, 150}, "胜利", 110);
    GameObject* lost = Widget("lostTitle", first->transform(), {0.5f, 0.5f}, {0, 330}, {760, 200});
    Pic(lost, style::HeaderSprite(ButtonStyle::Neutral));
    Label("text", lost->transform(), {0.5f, 0.55f}, {0, 0}, {600, 150}, "失败", 110);
    // Both titles occupy the same place, so they start hidden and ResultTitle shows the one that
    // fits the animator's state.
    win->SetActive(false);
    lost->SetActive(false);
    // It sits on the root, which stays active while the titles are switched on and off.
    ResultTitle* title = root->AddComponent<ResultTitle>();
    title->anim = ui->winOrLostAnim;
    title->winTitle = win;
    title->lostTitle = lost;
    MakeButton("firstButton", first->transform(), {0.5f, 0.5f}, {0, -420}, {520, 160}, ButtonStyle::Primary, "确定",
               [over] { if (over) over->FirstButtonClick(); });
    ui->firstPanel = first;

    // Page 2: the reward after a win.
    GameObject* second = Stretched("secondPanel", root->transform());
    GameObject* card = Card(second->transform(), {800, 560}, {0, 0});
    PopIn(card);
    Header(card->transform(), 560, "胜利", ButtonStyle::Accent);
    IconAt("coin", card->transform(), {0.5f, 0.5f}, {-150, 20}, 150, Icon::Coin);
    ui->getNumText = Label("getNumText", card->transform(), {0.5f, 0.5f}, {80, 20}, {360, 130}, "0", 96, Palette::TextGold, false);
    Button* collect = MakeButton("collectButton", second->transform(), {0.5f, 0.5f}, {-200, -420}, {360, 150}, ButtonStyle::Primary,
                                 "领取", [over] { if (over) over->SecondPanelClick(); });
    Button* triple = MakeButton("tripleButton", second->transform(), {0.5f, 0.5f}, {200, -420}, {380, 190}, ButtonStyle::Special,
                                "", [over] { if (over) over->AdButtonClick(); });
    // The button was made with an empty caption to make room for two lines. Their anchors at 0.7
    // and 0.32 of its height of 190 put them about 72 apart, just enough for boxes 70 high.
    Label("caption", triple->transform(), {0.5f, 0.7f}, {0, 0}, {340, 70}, "三倍领取", 46);
    ui->threeNumText = Label("threeNumText", triple->transform(), {0.5f, 0.32f}, {20, 0}, {260, 70}, "0", 50, Palette::TextGold, false);
    RewardLook(triple, {0, 0.32f}, {70, 0}, 70);
    ui->secondButtons = {collect, triple};
    second->SetActive(false);
    ui->secondPanel = second;

    // Page 3: the reward after a loss, with the ways to grow stronger.
    GameObject* three = Stretched("threePanle", root->transform());
    GameObject* lostCard = Card(three->transform(), {800, 520}, {0, 180});
    PopIn(lostCard);
    Header(lostCard->transform(), 520, "失败", ButtonStyle::Neutral);
    IconAt("coin", lostCard->transform(), {0.5f, 0.5f}, {-150, 20}, 150, Icon::Coin);
    ui->threePanelGetNumText =
        Label("threePanelGetNumText", lostCard->transform(), {0.5f, 0.5f}, {80, 20}, {360, 130}, "0", 96, Palette::TextGold, false);
    struct Jump {
        const char* name;
        const char* caption;
        int panel;
    };
    const Jump jumps[3] = {{"skillsButton", "去升级技能", 1}, {"heroesButton", "去合成英雄", 2}, {"weaponsButton", "去强化武器", 3}};
    for (int i = 0; i < 3; ++i) {
        // The number is copied out so that the handler captures a plain int; `jumps` is a local
        // array and is gone when the button is pressed.
        const int panel = jumps[i].panel;
        // The rows land at -180, -330 and -480. At 130 high they leave gaps of 20, and the collect
        // button follows at -660.
        MakeButton(jumps[i].name, three->transform(), {0.5f, 0.5f}, {0, -180.0f - 150.0f * static_cast<float>(i)}, {520, 130},
                   ButtonStyle::Secondary, jumps[i].caption, [over, panel] { if (over) over->JumpPanel(panel); });
    }
    // Collecting after a loss goes through the same SecondPanelClick as after a win. The two
    // buttons also share a name and are told apart by their page in the path.
    MakeButton("collectButton", three->transform(), {0.5f, 0.5f}, {0, -660}, {400, 130}, ButtonStyle::Primary, "领取",
               [over] { if (over) over->SecondPanelClick(); });
    three->SetActive(false);
    // The spelling "threePanle" is part of kLossCollectButton and kSkillsButton, so the object's
    // name has to keep it.
    ui->threePanle = three;
    return root;
}

}  // namespace

WarningBanners BuildWarningBanners(Transform* canvas) {
    GameObject* warn = Widget("enemyWarn", canvas, {0.5f, 0.5f}, {0, 380}, {900, 190});
    // The animator is on the parent, which stays active; only the two warnings beneath it are
    // hidden.
    Animator* anim = warn->AddComponent<Animator>(WarningController());
    GameObject* wave = Stretched("waveWarning", warn->transform());
    std::vector<SpriteRef> sprites = {BannerSprite("battle/warn/wave/cn", "僵尸群来袭"), BannerSprite("battle/warn/wave/en", "Horde incoming!")};
    Image* waveImage = Pic(wave, sprites[1]);
    GameObject* boss = Stretched("bossWarning", warn->transform());
    Pic(boss, style::RoundRectSprite(Palette::PurpleDeep, 0.3f, Palette::Ink));
    IconAt("skull", boss->transform(), {0, 0.5f}, {100, 0}, 130, Icon::Skull);
    Label("text", boss->transform(), {0.5f, 0.5f}, {60, 0}, {680, 150}, "首领来袭", 84);
    wave->SetActive(false);
    boss->SetActive(false);
    // The image took its sprite from sprites[1] earlier, so the list can be moved out now. The
    // values must follow the field order of WarningBanners.
    return {anim, wave, waveImage, std::move(sprites), boss};
}

// Later children cover earlier ones, so the calls run from the field's controls up to the panels.
// uiParent comes last, which puts the game-over panel opened in it above everything built here.
void BuildBattleUi(Transform* canvas, FightManager& fight) {
    BuildTop(canvas, fight);
    BuildWarnings(canvas, fight);
    BuildControls(canvas, fight);
    BuildSkillBar(canvas, &fight);   // below the panels, which cover it
    BuildHintPanel(canvas, fight);
    BuildPausePanel(canvas, fight);
    BuildRevivePanel(canvas, fight);
    GameObject* ui = Stretched("uiParent", canvas);
    fight.uiParent = ui->transform();
    fight.heroMaterials = HeroMaterials();
}

// Registering stores the builder under its key. The root's name reappears in the paths as
// "gameOverPanel(Clone)", so key, prefab name and paths belong together.
void RegisterGameOverPanel() { Resources::Register("UI/gameOverPanel", Prefab{"gameOverPanel", BuildGameOverPanel}); }

}  // namespace rh::content
