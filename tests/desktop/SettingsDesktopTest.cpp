// The settings dialog as a player sees it on the desktop, in both languages, and the large text
// size it offers: every text of the menu, its dialogs, the stage map, the panels of every tab,
// the shop and the battle that fits its shape at the normal size still fits it at the large size,
// with the game's font, and many texts grow. With RINGHOLD_SHOT_DIR set, each moment is kept as
// PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/battle/BattleUi.h"
#include "content/battle/Presentation.h"
#include "content/menu/MenuContent.h"
#include "content/shop/ShopContent.h"
#include "content/style/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiQuery.h"
#include "game/core/PlayerSettings.h"
#include "game/core/Sys.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/harness/ErrorLineCheck.h"

namespace rh::test {
namespace {

// Whether a laid-out text keeps its ink inside its rectangle: no line dropped, the widest line
// within the width, and the lines' glyphs within the height.
bool Fits(const Text& t) {
    const TextLayout& l = t.layout();
    const Vector2 box = t.rectTransform()->size();
    if (l.truncated || l.lines.empty()) return !l.truncated;
    float widest = 0;
    for (const TextLine& line : l.lines) widest = std::max(widest, line.width);
    const float high = l.lineHeight * static_cast<float>(l.lines.size() - 1) + static_cast<float>(l.fontSize);
    return widest <= box.x + 0.5f && high <= box.y + 0.5f;
}

// Texts the text size changes: those with best fit, and those that wrap and truncate in their box.
bool Scales(const Text& t) {
    return t.resizeTextForBestFit ||
           (t.horizontalOverflow == HorizontalWrapMode::Wrap && t.verticalOverflow == VerticalWrapMode::Truncate);
}

class Settings : public GameOnDesktop, public ::testing::WithParamInterface<const char*> {
protected:
    Settings() { language = GetParam(); }
    void Press(const std::string& path) { ASSERT_TRUE(PressWidget(path, [this] { Run(1.0 / 60.0); }).ok) << path; }

    // Every shown text, at the normal and the large size: what fits at the normal size fits at the
    // large one, no text shrinks, and the texts that grew are counted into `grown` of `scaled`.
    void CheckTexts(const std::string& where, int& grown, int& scaled) {
        SCOPED_TRACE(where);
        std::vector<Text*> texts;
        for (Canvas* canvas : EventSystem::current().canvases())
            for (Text* t : canvas->gameObject()->GetComponentsInChildren<Text>())
                if (t->isActiveAndEnabled() && !t->shownText().empty() && std::find(texts.begin(), texts.end(), t) == texts.end())
                    texts.push_back(t);
        ASSERT_FALSE(texts.empty());
        for (Text* t : texts) {
            TextScale::Set(1.0f);
            const bool fitted = Fits(*t);
            const int size = t->layout().fontSize;
            TextScale::Set(PlayerSettings::kLargeTextScale);
            const int large = t->layout().fontSize;
            if (!Scales(*t)) {
                EXPECT_EQ(large, size) << WidgetPath(t->gameObject()) << " may overflow its box and keeps its size";
                continue;
            }
            ++scaled;
            grown += large > size ? 1 : 0;
            EXPECT_GE(large, size) << WidgetPath(t->gameObject());
            if (fitted) {
                EXPECT_TRUE(Fits(*t)) << WidgetPath(t->gameObject()) << " \"" << t->shownText() << "\" at " << large;
            }
        }
        TextScale::Set(1.0f);
    }
    std::string Shot(const std::string& name) const { return name + "-" + language; }
};

TEST_P(Settings, TheDialogChangesTheTextSizeAtOnce) {
    ErrorLineCheck errors;
    ToTheMenu();
    Press(content::kMenuSettingsButton);
    Run(0.5);   // it pops in
    Take(Shot("settings"));
    GameObject* caption = FindWidget(std::string(content::kSetPanel) + "/card/" + "TextLargeClick/caption");
    ASSERT_NE(caption, nullptr);
    const int before = caption->GetComponent<Text>()->layout().fontSize;

    Press(std::string(content::kSetPanel) + "/card/TextLargeClick");
    EXPECT_EQ(PlayerSettings::Get().textSize(), TextSize::Large);
    EXPECT_GT(caption->GetComponent<Text>()->layout().fontSize, before);
    EXPECT_TRUE(FindWidget(std::string(content::kSetPanel) + "/card/TextLargeClick/textSizeDuiHao"));
    Take(Shot("settings-large"));
    Press(std::string(content::kSetPanel) + "/card/TextNormalClick");
    EXPECT_EQ(caption->GetComponent<Text>()->layout().fontSize, before);
}

TEST_P(Settings, EveryTextThatFitsItsShapeStillFitsItInLargeText) {
    ErrorLineCheck errors;
    int grown = 0, scaled = 0;
    ToTheMenu([](Date& d) { d.maxLv = 12; });   // past stage 10: every tab is open
    CheckTexts("the menu", grown, scaled);
    Press(content::kMenuSettingsButton);
    Run(0.5);
    CheckTexts("the settings", grown, scaled);
    Press(content::kSetCloseButton);
    Press(content::kMenuStageButton);
    Run(0.8);
    CheckTexts("the stage map", grown, scaled);
    Press(content::kStageMapClose);
    Run(0.5);
    // The panels of the tabs: skills and partners, heroes, weapons, the idle squad.
    for (int tab : {0, 1, 3, 4}) {
        Press(content::kMenuTabs[tab]);
        Run(0.8);
        CheckTexts(content::kMenuTabs[tab], grown, scaled);
        PlayerSettings::Get().SetTextSize(TextSize::Large);
        Take(Shot("tab" + std::to_string(tab) + "-large"));
        PlayerSettings::Get().SetTextSize(TextSize::Normal);
    }
    Press(content::kMenuTabs[2]);
    Run(0.8);
    Press(std::string("Canvas/") + content::kTopBarShopButton);
    Run(0.8);
    CheckTexts("the shop", grown, scaled);

    PlayerSettings::Get().SetTextSize(TextSize::Large);
    Take(Shot("menu-shop-large"));
    PlayerSettings::Get().SetTextSize(TextSize::Normal);

    session->StartStage(0);
    ASSERT_TRUE(RunUntil([] { return Sys::Instance().fightIsRun && FindWidget("Canvas/lvShow"); }, 20.0));
    Run(2.0);
    CheckTexts("a battle", grown, scaled);
    PlayerSettings::Get().SetTextSize(TextSize::Large);
    Take(Shot("battle-large"));
    PlayerSettings::Get().SetTextSize(TextSize::Normal);
    EXPECT_GE(grown * 3, scaled) << grown << " of " << scaled << " texts grew";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Settings, ::testing::Values("zh", "en"));

}  // namespace
}  // namespace rh::test
