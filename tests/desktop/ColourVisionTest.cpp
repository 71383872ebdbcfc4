// What must stand apart stays apart for every colour vision, on the pixels a player sees: a
// battle with a special group and the menu drawn in each palette, each picture converted through
// the simulations of protanopia, deuteranopia and tritanopia, and the drawn colours of each pair
// the palette names (style::kDistinctions) measured against each other. The game's palette must
// hold for all three; the palette of a deficiency for its own, and it must give the special
// group's colour back its hue for that viewer.
//
// With RINGHOLD_SHOT_DIR set, each palette's battle is kept beside its simulated views, at half
// size, as colour-vision-<palette>.png (the pictures in docs/colour-vision/).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/battle/BattleUi.h"
#include "content/menu/MenuContent.h"
#include "content/style/ColourVision.h"
#include "content/style/Palette.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/render/Visual.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiQuery.h"
#include "game/battle/BloodShow.h"
#include "game/battle/EnemyMove.h"
#include "game/battle/RedGunShow.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/PlayerSettings.h"
#include "game/core/Sys.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/harness/ErrorLineCheck.h"

namespace rh::test {
namespace {

using style::Palette;

constexpr ColourVision kVisions[] = {ColourVision::Off, ColourVision::Protanopia, ColourVision::Deuteranopia, ColourVision::Tritanopia};

const char* Name(ColourVision v) {
    switch (v) {
        case ColourVision::Off: return "game";
        case ColourVision::Protanopia: return "protanopia";
        case ColourVision::Deuteranopia: return "deuteranopia";
        case ColourVision::Tritanopia: return "tritanopia";
    }
    return "?";
}

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f}; }

// Where on the picture one colour of a pair is drawn: the pixel within `radius` of `at` (window
// pixels) nearest to `colour` as the palette in use draws it.
struct Spot {
    Vector2 at;
    int radius;
    Color colour;         // in the game's palette
    int tolerance = 24;   // how far the drawn pixel may be from it (the lit faces of boxes are shaded)
};

// The drawn colour of `spot`, if some pixel there comes within its tolerance of it.
std::optional<Color> Drawn(const Shot& s, const Spot& spot, ColourVision palette) {
    const Color32 want = Color32::From(style::InPalette(palette, spot.colour));
    int best = 1 << 20;
    Color32 found;
    const int cx = static_cast<int>(std::lround(spot.at.x)), cy = static_cast<int>(std::lround(spot.at.y));
    for (int y = std::max(0, cy - spot.radius); y <= std::min(s.height - 1, cy + spot.radius); ++y)
        for (int x = std::max(0, cx - spot.radius); x <= std::min(s.width - 1, cx + spot.radius); ++x)
            if (const int d = Distance(s.At(x, y), want); d < best) best = d, found = s.At(x, y);
    if (best > spot.tolerance) return std::nullopt;
    return ToColor(found);
}

// One pair of kDistinctions as the picture shows it.
struct Pair {
    const style::Distinction* distinction;
    Spot a, b;
};

const style::Distinction* Named(const char* start) {
    for (const style::Distinction& d : style::kDistinctions)
        if (std::string_view(d.what).rfind(start, 0) == 0) return &d;
    ADD_FAILURE() << "no distinction \"" << start << "...\"";
    return &style::kDistinctions[0];
}

// Every pair drawn in `palette` stays apart for each viewer the palette serves.
void CheckPairs(const Shot& s, ColourVision palette, const std::vector<Pair>& pairs) {
    SCOPED_TRACE(Name(palette));
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.distinction->what);
        const std::optional<Color> a = Drawn(s, p.a, palette), b = Drawn(s, p.b, palette);
        ASSERT_TRUE(a && b) << "drawn where the scene puts them: " << (a ? "" : "the first colour is missing ") << (b ? "" : "the second is missing");
        for (ColourVision viewer : kVisions) {
            if (palette != ColourVision::Off && viewer != ColourVision::Off && viewer != palette) continue;
            EXPECT_GE(style::ColourDifference(style::Simulate(viewer, *a), style::Simulate(viewer, *b)), style::kDistinctContrast)
                << "seen with " << Name(viewer);
        }
    }
}

// A picture at half size, in the palette or seen with a vision: two by two pixels averaged.
std::vector<uint8_t> Half(const Shot& s, ColourVision seenWith) {
    const int w = s.width / 2, h = s.height / 2;
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const Color32 c = s.At(2 * x + dx, 2 * y + dy);
                    r += c.r, g += c.g, b += c.b;
                }
            const Color32 q = Color32::From(style::Simulate(seenWith, Color(r / 1020.0f, g / 1020.0f, b / 1020.0f)));
            uint8_t* p = &out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = q.r, p[1] = q.g, p[2] = q.b, p[3] = 255;
        }
    return out;
}

// Keeps `s` (drawn in `palette`) beside its simulated views in RINGHOLD_SHOT_DIR: the game's palette
// beside all three, a deficiency's beside its own.
void KeepSideBySide(const Shot& s, ColourVision palette) {
    const char* dir = std::getenv("RINGHOLD_SHOT_DIR");
    if (!dir || !*dir) return;
    std::vector<ColourVision> views{ColourVision::Off};
    if (palette == ColourVision::Off) views.insert(views.end(), {ColourVision::Protanopia, ColourVision::Deuteranopia, ColourVision::Tritanopia});
    else views.push_back(palette);
    const int w = s.width / 2, h = s.height / 2, gap = 8;
    const int width = static_cast<int>(views.size()) * w + (static_cast<int>(views.size()) - 1) * gap;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(out, nullptr);
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 255));
    for (size_t i = 0; i < views.size(); ++i) {
        const std::vector<uint8_t> half = Half(s, views[i]);
        for (int y = 0; y < h; ++y)
            std::copy_n(&half[static_cast<size_t>(y) * static_cast<size_t>(w) * 4], static_cast<size_t>(w) * 4,
                        static_cast<uint8_t*>(out->pixels) + y * out->pitch + (static_cast<int>(i) * (w + gap)) * 4);
    }
    const std::string file = (std::filesystem::path(dir) / (std::string("colour-vision-") + Name(palette) + ".png")).string();
    EXPECT_EQ(IMG_SavePNG(out, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(out);
}

class ColourVisionOnDesktop : public GameOnDesktop {
protected:
    void TearDown() override {
        PlayerSettings::Get().SetColourVision(ColourVision::Off);
        GameOnDesktop::TearDown();
    }
    // A world point in window pixels, through the battle camera.
    static Vector2 Project(const Vector3& world) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, static_cast<float>(Screen::height) - p.y};
    }
    static Vector2 WidgetPoint(const GameObject* go, float u, float v) {
        const Rect r = static_cast<const RectTransform*>(go->transform())->worldRect();
        return {r.x + r.width * u, static_cast<float>(Screen::height) - (r.y + r.height * v)};
    }
    static Visual* Part(GameObject* enemy, const char* name) {
        for (Visual* v : enemy->GetComponentsInChildren<Visual>())
            if (v->gameObject()->name == name) return v;
        return nullptr;
    }
    static Vector2 At(const Visual& v) { return Project(v.transform()->TransformPoint(v.offset)); }
    static bool InView(Vector2 p) { return p.x > 20 && p.y > 20 && p.x < static_cast<float>(Screen::width) - 20 && p.y < static_cast<float>(Screen::height) - 20; }
    // Every enemy on the field (members of a group each count) that stands in view.
    static std::vector<GameObject*> Enemies() {
        std::vector<GameObject*> out;
        if (Transform* parent = GameParentManager::enemyParent)
            for (EnemyMove* e : parent->gameObject()->GetComponentsInChildren<EnemyMove>())
                if (Visual* head = Part(e->gameObject(), "head"); head && InView(At(*head))) out.push_back(e->gameObject());
        return out;
    }
};

TEST_F(ColourVisionOnDesktop, ABattleWithASpecialGroupKeepsItsPairsApartInEveryPalette) {
    ErrorLineCheck errors;
    // Stage 16's ring of fourteen runners comes at 45 % of the kills, the hero firing meanwhile.
    GameDate& game = GameDate::Instance();
    game.LoadInfor();
    game.date.maxHeroLv = 15;
    game.SaveInfor();
    session->StartStage(15);
    ASSERT_TRUE(RunUntil([] { return Sys::Instance().fightIsRun && YaoGanControl::Instance(); }, 15.0));
    Run(8.0);
    ASSERT_TRUE(HoldWidget(content::kJoystick, 3).ok);
    // A member of the group and an ordinary walker in view, neither flashing from a hit.
    GameObject* member = nullptr;
    GameObject* walker = nullptr;
    auto both = [&] {
        member = walker = nullptr;
        for (GameObject* e : Enemies()) {
            Visual* head = Part(e, "head");
            if (head->flash > 0) continue;
            if (e->transform()->Find("groupBadge")) member = member ? member : e;
            else if (head->color == Palette::Zombie) walker = walker ? walker : e;
        }
        return member && walker;
    };
    ASSERT_TRUE(RunUntil(both, 120.0)) << "the group did not come beside a walker; killed " << Sys::Instance().deadEnemyNum;
    ReleasePointer(3);

    // The scene's parts: the member's badge and clothes, the walker's head and health bar, the
    // overheat gauge shown full.
    // Of the group's members in view, one whose clothes show (from above, arms and heads hide many).
    const Shot plain = Draw();
    auto clothes = [&](GameObject* m) { return Spot{At(*Part(m, "torso")), 8, Palette::Crimson, 80}; };
    for (GameObject* e : Enemies())
        if (e->transform()->Find("groupBadge") && Part(e, "head")->flash == 0 && Drawn(plain, clothes(e), ColourVision::Off)) member = e;
    const Visual* badge = member->transform()->Find("groupBadge")->gameObject()->GetComponent<Visual>();
    BloodShow* bar = nullptr;
    for (GameObject* e : Enemies())
        if (BloodShow* b = e->GetComponentInChildren<BloodShow>(); b && !bar && b->Slider[0]->gameObject()->activeInHierarchy()) bar = b;
    RedGunShow* gauge = nullptr;
    for (Transform* t : GameParentManager::effectParent->children())
        if (auto* g = t->gameObject()->GetComponent<RedGunShow>()) gauge = g;
    ASSERT_NE(bar, nullptr) << "a health bar in view";
    ASSERT_NE(gauge, nullptr) << "the overheat gauge";
    gauge->redGunShow->SetActive(true);
    gauge->redGunSlider->SetFillAmount(RedGunShow::FillFor(100));
    auto arc = [&](float heat) {
        const Rect r = static_cast<const RectTransform*>(gauge->redGunSlider->transform())->worldRect();
        const float angle = (-90.0f - RedGunShow::FillFor(heat) * 360.0f) * Mathf::Deg2Rad, radius = r.width * 0.4475f;
        return Vector2(r.center().x + radius * std::cos(angle), static_cast<float>(Screen::height) - (r.center().y + radius * std::sin(angle)));
    };
    const Vector2 head = At(*Part(walker, "head"));
    const std::vector<Pair> pairs = {
        {Named("a special group's badge"), {At(*badge), 10, Palette::Beacon}, {head, 3, Palette::Zombie}},
        {Named("a special group's clothes"), clothes(member), {head, 3, Palette::Zombie}},
        // The bar's lit face is shaded by up to a third; its dark backing hardly changes.
        {Named("health left"), {At(*bar->Slider[0]), 6, Palette::Health, 170}, {At(*bar->Slider[0]), 10, Palette::Night, 40}},
        {Named("the overheat gauge's warm"), {arc(35), 2, Palette::Sun}, {arc(80), 2, Palette::Ember}},
        {Named("the overheat gauge's hot"), {arc(80), 2, Palette::Ember}, {arc(97), 2, Palette::Crimson}},
    };

    std::vector<Shot> shots;
    for (ColourVision v : kVisions) {
        PlayerSettings::Get().SetColourVision(v);
        shots.push_back(Draw());
        CheckPairs(shots.back(), v, pairs);
        KeepSideBySide(shots.back(), v);
    }
    // A deficiency's palette gives the group's clothes a hue of their own against the zombies, for
    // that viewer.
    for (size_t i = 1; i < shots.size(); ++i) {
        SCOPED_TRACE(Name(kVisions[i]));
        auto hue = [&](const Shot& s, ColourVision palette) {
            const std::optional<Color> cloth = Drawn(s, pairs[1].a, palette), skin = Drawn(s, pairs[1].b, palette);
            EXPECT_TRUE(cloth && skin);
            return cloth && skin ? style::HueDifference(style::Simulate(kVisions[i], *cloth), style::Simulate(kVisions[i], *skin)) : 0.0f;
        };
        // Red against green is what protanopes and deuteranopes lose; tritanopes keep it.
        const float gain = kVisions[i] == ColourVision::Tritanopia ? -1.0f : 15.0f;
        const float mine = hue(shots[i], kVisions[i]), game = hue(shots[0], ColourVision::Off);
        EXPECT_GE(mine, game + gain);
    }
}

TEST_F(ColourVisionOnDesktop, TheMenuKeepsALockedStageApartFromAnOpenOneInEveryPalette) {
    ErrorLineCheck errors;
    ToTheMenu();
    GameObject* open = FindWidget("Canvas/home/stageCard/lvText0");
    GameObject* locked = FindWidget("Canvas/home/stageCard/lvText2");
    ASSERT_TRUE(open && locked);
    // The bubbles' faces above their numbers.
    const std::vector<Pair> pairs = {
        {Named("a locked and an open stage"), {WidgetPoint(locked, 0.5f, 0.8f), 3, Palette::PanelLight}, {WidgetPoint(open, 0.5f, 0.8f), 3, Palette::Grey}},
    };
    for (ColourVision v : kVisions) {
        PlayerSettings::Get().SetColourVision(v);
        CheckPairs(Draw(), v, pairs);
    }
}

}  // namespace
}  // namespace rh::test
