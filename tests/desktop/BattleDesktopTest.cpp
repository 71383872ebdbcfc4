// A battle as a player sees it on the desktop: the whole game in a real window (Xvfb in CI),
// the fire pad held by a finger, and the drawn pixels compared with where the scene graph puts
// the hero, the enemies, the stage bar and the overheat gauge. With RINGHOLD_SHOT_DIR set, the
// three moments (start, a special group mid-fight, the game-over panel) are kept as PNG.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
#include "content/battle/BattleUi.h"
#include "content/battle/Presentation.h"
#include "content/shop/ShopContent.h"
#include "content/skills/SkillContent.h"
#include "content/style/Palette.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/Visual.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "game/battle/EnemyMove.h"
#include "game/battle/FightCamera.h"
#include "game/battle/Player.h"
#include "game/battle/RedGunShow.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/skills/SkillEnergy.h"
#include "game/skills/SkillFightPanel.h"
#include "game/skills/SkillObjects.h"
#include "game/skills/SkillOneRobot.h"
#include "game/skills/SkillThreeSoundWave.h"
#include "tests/desktop/DesktopFixture.h"

namespace rh::test {
namespace {

class BattleDesktop : public GameOnDesktop {
protected:
    // A world point in window pixels, through the battle camera.
    static Vector2 Project(const Vector3& world) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, static_cast<float>(Screen::height) - p.y};
    }
    // Screen pixels per world unit at a world point (for the size of what is drawn there).
    static float PixelsPerUnit(const Vector3& world) {
        const Camera* cam = Camera::main();
        const Vector3 right = cam->transform()->rotation() * Vector3::right();
        return Vector2::Distance(Project(world), Project(world + right));
    }
    // A widget's point at shares (u, v) of its rectangle, in window pixels.
    static Vector2 WidgetPoint(const GameObject* go, float u, float v) {
        const Rect r = static_cast<const RectTransform*>(go->transform())->worldRect();
        return {r.x + r.width * u, static_cast<float>(Screen::height) - (r.y + r.height * v)};
    }

    // How many of `figures` (a hero, zombies) show up where the camera puts them: around the
    // projection of the figure's torso, some pixel has the colour of one of its body parts (the
    // torso, arms or head; a part flashing from a hit is pushed to white). Figures small on
    // screen or outside the window are not counted. In a crowd, bodies and health bars hide one
    // another, so callers ask for most of them, not all.
    struct Seen { int checked = 0, drawn = 0; };
    static Seen FiguresDrawn(const Shot& s, const std::vector<GameObject*>& figures) {
        Seen seen;
        for (GameObject* figure : figures) {
            std::vector<Color> colours;
            Visual* torso = nullptr;
            for (Visual* v : figure->GetComponentsInChildren<Visual>()) {
                if (v->shape == VisualShape::Capsule && !torso) torso = v;
                if (v->shape == VisualShape::Capsule || v->shape == VisualShape::Ball || v->shape == VisualShape::Box)
                    colours.push_back(Color::Lerp(v->color, Color::white(), v->flash));
            }
            if (!torso) continue;
            const Vector3 centre = torso->transform()->TransformPoint(torso->offset);
            const float across = torso->size.x * std::fabs(torso->transform()->lossyScale().x) * PixelsPerUnit(centre);
            if (across < 5.0f) continue;
            const Vector2 at = Project(centre);
            if (at.x < across || at.y < across || at.x >= static_cast<float>(s.width) - across ||
                at.y >= static_cast<float>(s.height) - across)
                continue;
            ++seen.checked;
            const int radius = std::max(2, static_cast<int>(across * 0.6f));
            if (std::any_of(colours.begin(), colours.end(), [&](const Color& c) { return NearColour(s, at, radius, c, 60); }))
                ++seen.drawn;
        }
        return seen;
    }
    // The finger is a touch of its own: the window's mouse (pointer 0) stays wherever the
    // display left it.
    static constexpr int kThumb = 3;
    void HoldFire() {
        ASSERT_TRUE(RunUntil([] { return Sys::Instance().fightIsRun && Hero() && Hero()->transform()->position().y < 0.01f; }, 15.0));
        for (int attempt = 0; attempt < 30; ++attempt) {
            const WidgetPointer finger = HoldWidget(content::kJoystick, kThumb);
            ASSERT_TRUE(finger.ok) << finger.error;
            Run(0.1);
            if (auto* stick = YaoGanControl::Instance(); stick && stick->isturn) {
                // A thumb rests on the pad where it is drawn, not in the middle of its touch area.
                if (Transform* pad = stick->yaoGanTouch) MovePointer({pad->position().x, pad->position().y}, kThumb);
                Run(0.1);
                return;
            }
            ReleasePointer(kThumb);
            Run(0.3);
        }
        FAIL() << "the fire pad never took the finger";
    }
    // Every zombie on the field (members of a group each count).
    static std::vector<GameObject*> Enemies() {
        std::vector<GameObject*> out;
        if (Transform* parent = GameParentManager::enemyParent)
            for (EnemyMove* e : parent->gameObject()->GetComponentsInChildren<EnemyMove>()) out.push_back(e->gameObject());
        return out;
    }
    static GameObject* Hero() {
        for (GameObject* root : Engine::Get().activeScene().GetRootGameObjects())
            if (Player* p = root->GetComponentInChildren<Player>()) return p->gameObject();
        return nullptr;
    }
    static RedGunShow* Gauge() {
        if (Transform* parent = GameParentManager::effectParent)
            for (Transform* t : parent->children())
                if (auto* g = t->gameObject()->GetComponent<RedGunShow>()) return g;
        return nullptr;
    }
    // A point on the gauge's arc at fill share `fill`, in window pixels.
    static Vector2 ArcPoint(const RedGunShow& g, float fill) {
        const Rect r = static_cast<const RectTransform*>(g.redGunSlider->transform())->worldRect();
        const float angle = (-90.0f - fill * 360.0f) * Mathf::Deg2Rad;
        const float radius = r.width * 0.4475f;   // the middle of the painted band
        const Vector2 c = r.center();
        return {c.x + radius * std::cos(angle), static_cast<float>(Screen::height) - (c.y + radius * std::sin(angle))};
    }
};

TEST_F(BattleDesktop, StartOfABattle) {
    session->StartStage(0);
    ASSERT_TRUE(RunUntil([] { return Sys::Instance().fightIsRun && Hero() && Hero()->transform()->position().y < 0.01f; }, 15.0));
    // The hero has landed; the first enemies crawl out of the ground.
    Run(2.5);
    const Shot s = Take("battle-start");

    GameObject* hero = Hero();
    ASSERT_NE(hero, nullptr);
    const Seen heroSeen = FiguresDrawn(s, {hero});
    EXPECT_EQ(heroSeen.checked, 1);
    EXPECT_EQ(heroSeen.drawn, heroSeen.checked) << "the hero stands in the middle of the field, in view";

    const std::vector<GameObject*> enemies = Enemies();
    ASSERT_FALSE(enemies.empty());
    const Seen enemySeen = FiguresDrawn(s, enemies);
    EXPECT_GT(enemySeen.checked, 0);
    EXPECT_GE(enemySeen.drawn * 10, enemySeen.checked * 7) << enemySeen.drawn << " of " << enemySeen.checked;

    // The stage bar's track across the top, and the empty fill.
    GameObject* track = FindWidget("Canvas/lvShow/lvBg");
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(NearColour(s, WidgetPoint(track, 0.5f, 0.5f), 2, style::Palette::Night, 90));
}

TEST_F(BattleDesktop, MidFightWithASpecialGroupAndTheHotGun) {
    // A player some way into the game: a hero merged up to level 16 for stage 16, whose ring of
    // fourteen runners comes, announced, at 45 % of the kills.
    GameDate& game = GameDate::Instance();
    game.LoadInfor();
    game.date.maxHeroLv = 15;
    game.SaveInfor();
    session->StartStage(15);
    HoldFire();
    auto groupOut = [] {
        if (Transform* parent = GameParentManager::enemyParent)
            for (Transform* t : parent->children())
                if (t->gameObject()->activeInHierarchy() && t->gameObject()->name.rfind("enemy102", 0) == 0) return true;
        return false;
    };
    ASSERT_TRUE(RunUntil(groupOut, 90.0)) << "the group did not come; killed " << Sys::Instance().deadEnemyNum;
    Run(0.4);   // the ring closes in under the warning banner
    const Shot s = Take("battle-special-group");

    // The banner across the field, over the scene.
    GameObject* banner = FindWidget("Canvas/enemyWarn/waveWarning");
    ASSERT_NE(banner, nullptr) << "the wave warning is up while the group runs in";
    EXPECT_TRUE(NearColour(s, WidgetPoint(banner, 0.5f, 0.12f), 2, style::Palette::Red, 90));

    const Seen seen = FiguresDrawn(s, Enemies());
    EXPECT_GE(seen.checked, 10);   // most of the ring, and whoever else is about
    EXPECT_GE(seen.drawn * 10, seen.checked * 7) << seen.drawn << " of " << seen.checked;

    // The stage bar has filled from the left as far as the kills go.
    GameObject* fill = FindWidget(content::kProgressFill);
    ASSERT_NE(fill, nullptr);
    const float done = fill->GetComponent<Image>()->fillAmount();
    ASSERT_GT(done, 0.2f);
    EXPECT_TRUE(NearColour(s, WidgetPoint(fill, done * 0.5f, 0.5f), 2, style::Palette::Red, 90));

    // The overheat arc over the hero: painted up to the gauge, empty beyond.
    RedGunShow* gauge = Gauge();
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(gauge->redGunShow->activeInHierarchy());
    const float heat = Sys::Instance().redGunNum;
    ASSERT_GT(heat, 10.0f);
    EXPECT_TRUE(NearColour(s, ArcPoint(*gauge, RedGunShow::FillFor(2.0f)), 2, style::Palette::Sun, 90));
    if (heat < 95.0f) {
        EXPECT_FALSE(NearColour(s, ArcPoint(*gauge, RedGunShow::FillFor(99.0f)), 1, style::Palette::Crimson, 60));
    }
    ReleasePointer(kThumb);
}

TEST_F(BattleDesktop, GameOverPanel) {
    session->StartStage(0);
    HoldFire();
    ASSERT_TRUE(RunUntil([] { return FindWidget(content::kGameOverPanel) != nullptr; }, 150.0)) << "the battle did not end";
    ReleasePointer(kThumb);
    Run(1.5);   // the panel's entrance
    const Shot s = Take("battle-game-over");
    GameObject* panel = FindWidget(content::kGameOverPanel);
    ASSERT_NE(panel, nullptr);
    // The dim over the field and the panel's card in the middle.
    const Color32 corner = s.At(20, s.height / 2);
    const Color32 field = Color32::From(style::Palette::Grey);
    EXPECT_GT(Distance(corner, field), 60) << "the field is dimmed behind the panel";
    GameObject* ok = FindWidget(content::kResultButton);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(NearColour(s, WidgetPoint(ok, 0.5f, 0.3f), 2, style::Palette::Green, 90)) << "its button where the panel puts it";
}

TEST_F(BattleDesktop, TheGrenadeTopUpOverTheField) {
    session->StartStage(0);
    ASSERT_TRUE(RunUntil([] { return Sys::Instance().fightIsRun && Hero() && Hero()->transform()->position().y < 0.01f; }, 15.0));
    GameDate& g = GameDate::Instance();
    g.DateNumChange(3, -g.date.handboomNum, 0.0);
    ASSERT_TRUE(PressWidget(content::kBombButton).ok);
    Run(1.0);
    const Shot s = Take("battle-top-up");
    const std::string panel = std::string("Canvas/uiParent/") + content::kTopUpPanel;
    GameObject* get = FindWidget(panel + "/" + content::kTopUpGetButton);
    ASSERT_NE(get, nullptr);
    EXPECT_TRUE(NearColour(s, WidgetPoint(get, 0.5f, 0.3f), 2, style::Palette::Purple, 90)) << "its request button on the card";
    GameObject* ring = FindWidget(panel + "/card/roundBg");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(NearColour(s, WidgetPoint(ring, 0.5f, 0.0f), 3, style::Palette::Gold, 90)) << "the ring around the grenade";
}

TEST_F(BattleDesktop, BossSkillsShowOnTheWholeView) {
    session->StartStage(0);
    ASSERT_TRUE(RunUntil([] { return Sys::Instance().fightIsRun && Hero() && Hero()->transform()->position().y < 0.01f; }, 15.0));
    auto greenShare = [](const Shot& s) {
        int green = 0;
        for (int y = 0; y < s.height; y += 4)
            for (int x = 0; x < s.width; x += 4) {
                const Color32 c = s.At(x, y);
                green += c.g > c.r + 40 && c.g > c.b + 40 ? 1 : 0;
            }
        return static_cast<float>(green) / static_cast<float>((s.width / 4) * (s.height / 4));
    };
    const float before = greenShare(Take("boss-effect-before"));

    // The scene effect: a green gust over the field, in front of the camera.
    cmessage_center::Post(msg::kScreenGreen);
    Run(0.45);
    const Shot gust = Take("boss-effect-green");
    EXPECT_GT(greenShare(gust), before + 0.3f);

    // A missile hit jitters the view: the picture moves by up to 0.8 % of the screen, and an
    // edge of the window shows what lies beyond the view.
    Camera* cam = Camera::main();
    cmessage_center::Post(msg::kFriendShake);
    ASSERT_TRUE(RunUntil([cam] { return !(cam->rect == Rect(0, 0, 1, 1)); }, 1.0));
    const Rect jitter = cam->rect;
    const Shot shaken = Take("boss-effect-shaken");
    const int dx = static_cast<int>(std::lround(jitter.x * static_cast<float>(shaken.width)));
    const int dy = static_cast<int>(std::lround(jitter.y * static_cast<float>(shaken.height)));
    EXPECT_LE(std::abs(dx), 5);
    EXPECT_LE(std::abs(dy), 8);
    if (dx > 0) {
        EXPECT_EQ(Distance(shaken.At(0, shaken.height / 2), {0, 0, 0, 255}), 0) << "the left edge is uncovered";
    }
    if (dx < 0) {
        EXPECT_EQ(Distance(shaken.At(shaken.width - 1, shaken.height / 2), {0, 0, 0, 255}), 0) << "the right edge is uncovered";
    }
    Run(1.2);
    EXPECT_EQ(cam->rect, Rect(0, 0, 1, 1));
}

// ---- skills ----

// The skill bar and the skills in play, as a player sees them: the bar along the bottom with its
// cells filling and an orb arcing to it; the robots with zombies crowding them, the soldiers, the
// wave's ring, the barrage's warning rings, the ice over the field; the cooldown sweep with its
// seconds; the notice short of energy in the player's language.
class SkillsDesktop : public BattleDesktop {
protected:
    void Play(int language, const std::string& lang) {
        GameDate& game = GameDate::Instance();
        game.LoadInfor();
        game.date.maxHeroLv = 10;
        game.date.language = language;
        game.date.skillLevels = {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}};
        game.SaveInfor();
        session->StartStage(4);
        HoldFire();
        GameObject* barObject = FindWidget(content::kSkillBar);
        ASSERT_NE(barObject, nullptr);
        SkillFightPanel* bar = barObject->GetComponent<SkillFightPanel>();

        // An orb on its way up to the bar.
        auto orbInFlight = [] {
            for (SkillEnergy* e : GameParentManager::effectParent->gameObject()->GetComponentsInChildren<SkillEnergy>())
                if (e->jumpInit && e->jumpTimer > 8.0f) return true;
            return false;
        };
        ASSERT_TRUE(RunUntil(orbInFlight, 40.0));
        const Shot first = Take("skills-bar-" + lang);
        const Image* cell = bar->littleEnergys[0];
        EXPECT_TRUE(NearColour(first, WidgetPoint(cell->gameObject(), 0.5f, 0.5f), 2, style::Palette::Energy, 60)) << "a full cell";

        // Short of energy, a press says so.
        bar->EnergyChange(-100.0f);
        ASSERT_TRUE(PressWidget(content::kSkillButtons[kSkillRobots], {}, 1).ok);
        Run(0.5);
        Take("skills-short-" + lang);
        GameObject* notice = FindWidget("Canvas/FightManager/inforShow(Clone)/showText");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetComponent<Text>()->text, language == 1 ? "能量不足!" : "Not enough energy!");

        // Enough energy for everything, then one skill after another.
        auto use = [&](int k) {
            bar->EnergyChange(100.0f);
            Run(0.1);
            ASSERT_TRUE(PressWidget(content::kSkillButtons[static_cast<size_t>(k)], {}, 1).ok) << k;
        };
        use(kSkillRobots);
        Run(3.0);
        const Shot robots = Take("skills-robots-" + lang);
        int robotsSeen = 0;
        for (SkillOneRobot* r : GameParentManager::effectParent->gameObject()->GetComponentsInChildren<SkillOneRobot>())
            robotsSeen += NearColour(robots, Project(r->transform()->position() + Vector3(0, 0.95f, 0)), 4, style::Palette::Metal, 60) ? 1 : 0;
        EXPECT_GE(robotsSeen, 3) << "the robots stand around the hero";

        use(kSkillSoldiers);
        Run(1.2);
        Take("skills-soldiers-" + lang);

        use(kSkillSoundWave);
        Run(0.2);
        std::vector<float> fronts;   // as the next frame draws them
        for (SkillThreeSoundWave* w : GameParentManager::effectParent->gameObject()->GetComponentsInChildren<SkillThreeSoundWave>())
            fronts.push_back(w->skillRange->radius());
        const Shot wave = Take("skills-wave-" + lang);
        ASSERT_FALSE(fronts.empty());
        for (float r : fronts) EXPECT_TRUE(NearColour(wave, Project({0, 0.06f, -r}), 5, style::Palette::Cyan, 80)) << "the wave's front at " << r;

        use(kSkillBarrage);
        Run(0.55);
        Take("skills-barrage-" + lang);
        Run(0.5);
        Take("skills-barrage-blasts-" + lang);

        use(kSkillIce);
        Run(0.6);
        Take("skills-ice-" + lang);
        EXPECT_LT(Sys::Instance().speedRate, 1.0f);

        // The robots' cooldown, counting from their end.
        ASSERT_TRUE(RunUntil([&] { return bar->energyLineNum[kSkillRobots] < 0 && FindWidget(std::string(content::kSkillButtons[0]) + "/timeDown")
                                                                                       ->GetComponent<Image>()->fillAmount() > 0.5f; },
                             10.0));
        Take("skills-cooldown-" + lang);
        EXPECT_FALSE(FindWidget(std::string(content::kSkillButtons[0]) + "/timeDownText")->GetComponent<Text>()->text.empty());
        ReleasePointer(kThumb);
    }
};

TEST_F(SkillsDesktop, InChinese) { Play(1, "zh"); }
TEST_F(SkillsDesktop, InEnglish) { Play(2, "en"); }

// ---- the built game, started as a person would ----

// A PNG as RGBA pixels.
Shot LoadPng(const std::string& path) {
    Shot s;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return s;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return s;
    s.width = rgba->w;
    s.height = rgba->h;
    s.rgba.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4);
    for (int y = 0; y < s.height; ++y)
        std::memcpy(&s.rgba[static_cast<size_t>(y) * static_cast<size_t>(s.width) * 4], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(s.width) * 4);
    SDL_FreeSurface(rgba);
    return s;
}

TEST(BattleRun, TheBuiltGameDrawsAStageWhereItsCameraAndLayoutPutThings) {
    namespace fs = std::filesystem;
    const char* bin = std::getenv("RINGHOLD_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "RINGHOLD_BIN_DIR names the folder of the built programs";
    const fs::path dir = fs::temp_directory_path() / ("ringhold-battle-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path png = dir / "stage1.png", ui = dir / "stage1.json";
    // Nine seconds in: the hero has landed and the first wave walks in.
    const std::string cmd = "timeout 60 " + (fs::path(bin) / "ringhold").string() + " --stage 0 --no-sound --data-dir " + (dir / "player").string() +
                            " --screenshot " + png.string() + " --frames 540 --dump-ui " + ui.string() + " >" + (dir / "out.txt").string() +
                            " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const Shot s = LoadPng(png.string());
    ASSERT_EQ(s.width, 540);
    ASSERT_EQ(s.height, 960);

    // The hero stands at the origin; the battle camera, known from its template, puts him there.
    {
        Engine engine;
        Screen::width = s.width;
        Screen::height = s.height;
        GameObject* go = GameObject::Create("camera");
        Camera* cam = go->AddComponent<Camera>();
        cam->fieldOfView = content::kBattleFieldOfView;
        const FightCamera fight;
        go->transform()->SetPosition(fight.endPos);
        go->transform()->LookAt(Vector3::zero());
        const Vector3 body = cam->WorldToScreenPoint({0, 0.95f, 0});
        EXPECT_TRUE(NearColour(s, {body.x, static_cast<float>(s.height) - body.y}, 4, style::Palette::Hero, 60)) << "the hero in the middle";
        Screen::width = 1080;
        Screen::height = 1920;
    }

    // Zombies on the field: their green skin shows in a fair number of pixels.
    int zombie = 0;
    for (int y = s.height / 4; y < s.height * 3 / 4; ++y)
        for (int x = 0; x < s.width; ++x) zombie += Distance(s.At(x, y), Color32::From(style::Palette::Zombie)) <= 40 ? 1 : 0;
    EXPECT_GT(zombie, 40);

    // The stage bar and the gold counter where the interface dump says they are.
    std::ifstream in(ui);
    const nlohmann::json tree = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(tree.is_discarded());
    const float scale = static_cast<float>(s.width) / 1080.0f;
    auto centreOf = [&](const std::string& path) -> std::optional<Vector2> {
        for (const nlohmann::json& o : tree["objects"])
            if (o.value("path", "") == path && o.value("active", false)) {
                const nlohmann::json& r = o["rect"];
                const float x = r["x"].get<float>() + r["w"].get<float>() * 0.5f, y = r["y"].get<float>() + r["h"].get<float>() * 0.5f;
                return Vector2(x * scale, static_cast<float>(s.height) - y * scale);
            }
        return std::nullopt;
    };
    const std::optional<Vector2> bar = centreOf("Canvas/lvShow/lvBg"), coin = centreOf("Canvas/gold/coin");
    ASSERT_TRUE(bar && coin);
    EXPECT_TRUE(NearColour(s, *bar, 2, style::Palette::Night, 90)) << "the stage bar's track";
    EXPECT_TRUE(NearColour(s, *coin, 3, style::Palette::Gold, 60)) << "the coin of the gold counter";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rh::test
