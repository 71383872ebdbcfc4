// Numbers the game shows inside shaped widgets stay inside their shapes with room to spare, at
// every length the game can show: the stage bar's round badges at every stage number, the gold
// counters of the battle and of the menu's top bar at every suffix of the number text, and the
// revive countdown from 10 down. Drawn in the real window with the game's font: each text's ink
// (its glyphs and their outline) is what changes when the text is set, and it keeps a quarter of
// the shape's inner radius (a capsule's: half its inner height) clear of the shape's inner edge,
// and as much of the icon beside a counter's number.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/Session.h"
#include "app/desktop/Desktop.h"
#include "content/battle/BattleUi.h"
#include "content/battle/Presentation.h"
#include "content/menu/MenuContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "game/core/GameDate.h"
#include "game/core/Sys.h"
#include "tests/desktop/DesktopFixture.h"

namespace rh::test {
namespace {

constexpr float kMargin = 0.25f;   // of a shape's inner radius, kept clear round the ink

struct Box {
    float x0, y0, x1, y1;   // window pixels, top-left origin
    float cx() const { return (x0 + x1) * 0.5f; }
    float cy() const { return (y0 + y1) * 0.5f; }
};

Box WindowBox(const GameObject* go) {
    const Rect r = static_cast<const RectTransform*>(go->transform())->worldRect();
    const float h = static_cast<float>(Screen::height);
    return {r.x, h - (r.y + r.height), r.x + r.width, h - r.y};
}

// A shape's inner edge, found on its picture without the text: from the middle outwards along
// the middle row (and column) to the first pixel that is not its fill (its ink rim, or what lies
// round it).
struct Inner {
    float left, right, top, bottom;
};
Inner InnerEdge(const Shot& p, const Box& shape) {
    const int cx = static_cast<int>(shape.cx()), cy = static_cast<int>(shape.cy());
    const Color32 fill = p.At(cx, cy);
    auto ink = [&](int x, int y) { return Distance(p.At(x, y), fill) > 24; };
    auto walk = [&](int x, int y, int dx, int dy) {
        while (x > 0 && y > 0 && x < p.width - 1 && y < p.height - 1 && !ink(x, y)) x += dx, y += dy;
        return static_cast<float>(dx ? x : y);
    };
    return {walk(cx, cy, -1, 0) + 1, walk(cx, cy, 1, 0), walk(cx, cy, 0, -1) + 1, walk(cx, cy, 0, 1)};
}

class TextFit : public GameOnDesktop {
protected:
    TextFit() {
        language = "en";
        seed = 5;
    }
    // Where `text` shows `value`, the pixels that differ from the picture without it by more
    // than `threshold` (the sum of the differences of R, G and B).
    std::vector<SDL_Point> Ink(Text& text, const std::string& value, const Shot& without, const Box& around, int threshold = 40) {
        text.text = value;
        const Shot with = Draw();
        std::vector<SDL_Point> ink;
        for (int y = std::max(0, static_cast<int>(around.y0)); y < std::min(with.height, static_cast<int>(around.y1) + 1); ++y)
            for (int x = std::max(0, static_cast<int>(around.x0)); x < std::min(with.width, static_cast<int>(around.x1) + 1); ++x)
                if (Distance(with.At(x, y), without.At(x, y)) > threshold) ink.push_back({x, y});
        return ink;
    }
    // Every value on `text`: its ink must exist, and `clearance` (pixels between an ink pixel and
    // the nearest edge it must keep away from) must be at least `margin` everywhere.
    void Check(Text& text, const std::vector<std::string>& values, const Box& around, float margin,
               const std::function<float(SDL_Point)>& clearance) {
        const std::string shown = text.text;
        text.text = "";
        const Shot without = Draw();
        for (const std::string& v : values) {
            const std::vector<SDL_Point> ink = Ink(text, v, without, around);
            ASSERT_FALSE(ink.empty()) << "\"" << v << "\" shows nothing";
            float least = 1e9f;
            for (SDL_Point p : ink) least = std::min(least, clearance(p));
            EXPECT_GE(least, margin) << "\"" << v << "\" at size " << text.layout().fontSize;
        }
        text.text = shown;
    }
    // A round badge: the ink stays within its inner circle, less the margin.
    void CheckRound(const char* textPath, const char* shapePath, const std::vector<std::string>& values) {
        SCOPED_TRACE(textPath);
        GameObject* textObject = FindWidget(textPath);
        GameObject* shapeObject = FindWidget(shapePath);
        ASSERT_TRUE(textObject && shapeObject);
        Text& text = *textObject->GetComponent<Text>();
        const Box shape = WindowBox(shapeObject);
        const std::string shown = text.text;
        text.text = "";
        const Inner in = InnerEdge(Draw(), shape);
        text.text = shown;
        const float radius = (in.right - in.left) * 0.5f, cx = (in.left + in.right) * 0.5f, cy = (in.top + in.bottom) * 0.5f;
        Check(text, values, shape, radius * kMargin, [&](SDL_Point p) {
            return radius - std::hypot(static_cast<float>(p.x) + 0.5f - cx, static_cast<float>(p.y) + 0.5f - cy);
        });
    }
    // A counter: a capsule with an icon at its left; the ink stays within the capsule's inner
    // edge and right of the icon, less the margin.
    void CheckCounter(const std::string& path, const std::vector<std::string>& values) {
        SCOPED_TRACE(path);
        GameObject* pill = FindWidget(path);
        ASSERT_NE(pill, nullptr);
        Text* text = pill->GetComponentInChildren<Text>();
        GameObject* icon = nullptr;
        for (Transform* child : pill->transform()->children())
            if (!child->gameObject()->GetComponent<Text>()) icon = child->gameObject();
        ASSERT_TRUE(text && icon);
        const Box shape = WindowBox(pill), iconBox = WindowBox(icon);
        const std::string shown = text->text;
        text->text = "";
        const Inner in = InnerEdge(Draw(), shape);
        text->text = shown;
        const float r = (in.bottom - in.top) * 0.5f, cy = (in.top + in.bottom) * 0.5f;
        Check(*text, values, shape, r * kMargin, [&](SDL_Point p) {
            const float x = static_cast<float>(p.x) + 0.5f, y = static_cast<float>(p.y) + 0.5f;
            const float along = std::clamp(x, in.left + r, in.right - r);   // the capsule's spine
            return std::min(r - std::hypot(x - along, y - cy), x - iconBox.x1);
        });
    }
};

// The number text of the largest number each suffix row serves ("888" for none, "888.8K", ...).
std::vector<std::string> GoldTexts() {
    std::vector<std::string> out;
    Sys& sys = Sys::Instance();
    for (size_t k = 0; k < sys.numstrs.numStrArray.size(); ++k) out.push_back(sys.NumToString(std::string(3 * k + 3, '8')));
    out.insert(out.begin(), {"0", "8", "88"});
    return out;
}

TEST_F(TextFit, TheStageBadgesAtEveryStageNumberAndTheBattleGoldAtEverySuffix) {
    const int stages = session->StartStage(1 << 20) + 1;   // past the table: the last stage
    ASSERT_GT(stages, 9);
    ASSERT_TRUE(RunUntil([] { return FindWidget("Canvas/lvShow") != nullptr; }, 20.0)) << "the stage bar never showed";
    std::vector<std::string> numbers;
    for (int n = 1; n <= stages; ++n) numbers.push_back(std::to_string(n));
    CheckRound("Canvas/lvShow/nowLv/nowLvText", "Canvas/lvShow/nowLv", numbers);
    CheckRound("Canvas/lvShow/nextLv/nextLvText", "Canvas/lvShow/nextLv", numbers);
    CheckCounter("Canvas/gold", GoldTexts());
}

TEST_F(TextFit, TheReviveCountdownFromTenDown) {
    session->StartStage(0);
    ASSERT_TRUE(RunUntil([] { return FindWidget(content::kRevivePanel) != nullptr; }, 120.0)) << "the battle was not lost";
    Run(1.0);   // the card's pop-in
    std::vector<std::string> seconds;
    for (int s = 10; s >= 0; --s) seconds.push_back(std::to_string(s));
    CheckRound(content::kReviveCountdown, "Canvas/relifePanel/card/clock", seconds);
}

TEST_F(TextFit, TheMenuTopBarsCountersAtEverySuffix) {
    ToTheMenu();
    for (const char* counter : {"gold", "fight", "handBoom"}) CheckCounter(std::string("Canvas/") + content::kTopBarName + "/" + counter, GoldTexts());
}


// The notice over the menu (the locked weapons tab says which stage opens it): dark letters on
// paper, which an ink outline ran into one another. Between its glyphs, columns of the text's
// ink box stay bare.
TEST_F(TextFit, TheNoticesLettersStandApart) {
    ToTheMenu();
    ASSERT_TRUE(PressWidget(content::kMenuTabs[3], [&] { Run(1.0 / 60.0); }).ok);
    const std::string notice = std::string(content::kMenuNode) + "/inforShow(Clone)/showText";
    ASSERT_TRUE(RunUntil([&] { return FindWidget(notice) != nullptr; }, 2.0));
    Run(0.8);   // the notice's entrance
    GameObject* shown = FindWidget(notice);
    ASSERT_NE(shown, nullptr);
    Text& text = *shown->GetComponent<Text>();
    struct Case {
        const char* text;
        int gaps;   // bare column runs between the first and the last glyph, at least
    };
    for (const Case& c : {Case{"Clear stage 10 first!", 6}, Case{"请先通过第十关！", 3}}) {
        SCOPED_TRACE(c.text);
        text.text = "";
        const Shot without = Draw();
        // Pixels more than half way from the paper to the letters' colour.
        const std::vector<SDL_Point> ink = Ink(text, c.text, without, WindowBox(shown), 300);
        ASSERT_FALSE(ink.empty());
        int x0 = 1 << 20, x1 = -1;
        for (SDL_Point p : ink) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        std::vector<bool> inked(static_cast<size_t>(x1 - x0 + 1), false);
        for (SDL_Point p : ink) inked[static_cast<size_t>(p.x - x0)] = true;
        int gaps = 0;
        for (size_t i = 1; i < inked.size(); ++i) gaps += inked[i - 1] && !inked[i] ? 1 : 0;
        EXPECT_GE(gaps, c.gaps);
    }
}

}  // namespace
}  // namespace rh::test
