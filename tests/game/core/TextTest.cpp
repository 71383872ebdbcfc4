/*
 * Checks that texts and pictures follow the player's language, first through the plain lookup and
 * then through the components that apply it to a label or an image. The components translate when
 * they become active, and a shown label does so again when the language message reaches it.
 * Language 2 is English and any other value reads as Chinese.
 */
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/core/UIImage.h"
#include "game/core/UIText.h"
#include "game/core/cmessage_center.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

// The lookup needs the translation table, so the constructor loads the record and its tables
// before a test body runs. SetLanguage changes only the record in memory and posts no message, so
// labels already shown keep their text.
class TextLookup : public CoreTest {
protected:
    TextLookup() { GameDate::Instance().LoadInfor(); }
    void SetLanguage(int language) { GameDate::Instance().date.language = language; }
};

TEST_F(TextLookup, SwapsATextForItsCounterpart) {
    struct Case {
        int language;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {2, "金币不足！", "Not enough gold!"},  // English shows the EN of a CN text
        {2, "Start", "Start"},                 // an English text passes
        {2, "没有翻译", "没有翻译"},             // not in the table: unchanged
        {1, "Start", "开始"},                   // Chinese turns an EN text back
        {1, "开始", "开始"},
        {1, "unknown", "unknown"},
        {3, "Settings", "设置"},               // any language but 2 reads as Chinese
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetLanguage(c.language);
        EXPECT_EQ(StrUtil::GetText(c.text), c.shown);
    }
}

TEST_F(TextLookup, MarkedTextsFollowTheLanguage) {
    struct Case {
        int language;
        int cnSize, engSize;
        const char* shown;
        int fontSize;
        bool bestFit;
    };
    // A size of 0 means that none is set for that language. Best fit is switched off only together
    // with applying a size, so both columns change in the same rows.
    const Case cases[] = {
        {2, 0, 30, "Start", 30, false},
        {2, 40, 0, "Start", 14, true},   // no English size: the layout's size and best fit stay
        {1, 0, 30, "开始", 14, true},     // no Chinese size: the layout's size stays
        {1, 40, 30, "开始", 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", sizes " << c.cnSize << "/" << c.engSize);
        SetLanguage(c.language);
        GameObject* go = GameObject::CreateUI("label");
        // UIText translates as soon as it is active, so the object stays inactive until the text
        // and both sizes are set. Otherwise it would run inside AddComponent, with the sizes still
        // unset.
        go->SetActive(false);
        Text* text = go->AddComponent<Text>();
        text->text = "开始";
        text->fontSize = 14;
        text->resizeTextForBestFit = true;
        UIText* marked = go->AddComponent<UIText>();
        marked->CNFontSize = c.cnSize;
        marked->EngFontSize = c.engSize;
        go->SetActive(true);   // shown: translated at once
        EXPECT_EQ(text->text, c.shown);
        EXPECT_EQ(text->fontSize, c.fontSize);
        EXPECT_EQ(text->resizeTextForBestFit, c.bestFit);
    }
}

TEST_F(TextLookup, ChangeLanguageRedrawsShownTexts) {
    SetLanguage(2);
    GameObject* go = GameObject::CreateUI("label");
    Text* text = go->AddComponent<Text>();
    text->text = "设置";
    go->AddComponent<UIText>();
    EXPECT_EQ(text->text, "Settings");
    Step();   // starts: registered on the bus
    SetLanguage(1);
    // Posting only queues the message: the label keeps its old text until the next Step delivers
    // it, which the two expectations around that Step pin down.
    cmessage_center::Post(msg::kChangeLanguage);
    EXPECT_EQ(text->text, "Settings");
    Step();
    EXPECT_EQ(text->text, "设置");
    // The object goes away during the following Step, and its handler must leave the bus with it.
    // A count above 0 would mean that later messages still call into a destroyed label.
    Destroy(go);
    Step();
    EXPECT_EQ(cmessage_center::instance()->handlerCount(), 0u);
}

TEST_F(TextLookup, ImagesShowThePictureOfTheLanguage) {
    auto chinese = std::make_shared<Sprite>();
    chinese->name = "title_cn";
    auto english = std::make_shared<Sprite>();
    english->name = "title_en";
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        GameObject* go = GameObject::CreateUI("title");
        // Inactive while it is built, since the picture is chosen on activation and needs both
        // `targetImage` and `changeImages` by then.
        go->SetActive(false);
        UIImage* u = go->AddComponent<UIImage>();
        u->targetImage = go->AddComponent<Image>();
        // The order matters: entry 0 is the Chinese picture and entry 1 the English one.
        u->changeImages = {chinese, english};
        go->SetActive(true);
        EXPECT_EQ(u->targetImage->sprite->name, language == 1 ? "title_cn" : "title_en");
    }
}

}  // namespace
}  // namespace rh::test
