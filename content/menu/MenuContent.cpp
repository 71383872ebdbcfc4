#include "content/menu/MenuContent.h"

#include <algorithm>
#include <string>

#include "content/battle/Presentation.h"
#include "content/core/CoreContent.h"
#include "content/style/Palette.h"
#include "content/style/Sprites.h"
#include "content/ui/Widgets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/battle/HeadInfor.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDate.h"
#include "game/core/IMessage.h"
#include "game/core/Messages.h"
#include "game/core/SceneFlow.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

constexpr int kChinese = 1;   // Date::language
constexpr int kEnglish = 2;

void ClickSound() {
    if (AudioManager* a = AudioManager::Instance) a->ClickButtonMusic();
}

// "第@关" in the player's language, with the stage's one-based number for the "@".
std::string StageTitle(int number) {
    std::string title = StrUtil::GetText("第@关");
    if (size_t at = title.find('@'); at != std::string::npos) title.replace(at, 1, std::to_string(number));
    return title;
}

// The interim menu's behaviour, on the menu's interface object under the canvas (notices open
// under it, above everything else).
class InterimMenu : public Component, public IMessage {
public:
    Ref<Text> stageText;      // "第N关" of the furthest unlocked stage
    Ref<Text> stageName;      // that stage's name
    Ref<Text> languageText;   // the language shown now

    void Awake() override {
        // As the menu does when it is made: the record (and with it the tables) loaded afresh,
        // one finger, 60 frames a second.
        GameDate::Instance().LoadInfor();
        Input::SetMultiTouchEnabled(false);
        Application::targetFrameRate = 60;
    }
    void Start() override {
        if (AudioManager* a = AudioManager::Instance) a->PlayBgMusic();
        RegisterHandler(this);
        registered_ = true;
        ShowStage();
    }
    void OnDestroy() override {
        if (registered_) UnregisterHandler(this);
    }
    void message(const s_message& m) override {
        if (m.m_type == msg::kChangeLanguage) {
            ShowStage();
        } else if (m.m_type == msg::kInforShow) {
            if (GameObject* notice = Sys::Instance().Get("inforShow", "UI/inforShow", transform())) {
                notice->transform()->SetLocalPosition(Vector3::zero());
                notice->SetActive(true);
            }
        } else if (m.m_type == msg::kShopOpen) {
            Sys::Instance().CreatePanel("shopPanel", transform());
        }
    }

    // The start button: the furthest unlocked stage.
    void BeginButtonClick() {
        ClickSound();
        flow::OpenStage(GameDate::Instance().date.maxLv);
    }
    // The language button: Chinese and English in turn, saved, every text redrawn.
    void LanguageButtonClick() {
        ClickSound();
        GameDate& game = GameDate::Instance();
        game.date.language = game.date.language == kChinese ? kEnglish : kChinese;
        game.SaveInfor();
        cmessage_center::Post(msg::kChangeLanguage);
    }

private:
    void ShowStage() {
        const GameDate& game = GameDate::Instance();
        const auto& stages = game.stages.stageArray;
        const int last = static_cast<int>(stages.size()) - 1;
        const int lv = last < 0 ? 0 : std::clamp(game.date.maxLv, 0, last);
        if (Text* t = stageText) t->text = StageTitle(lv + 1);
        if (Text* t = stageName) t->text = last < 0 ? std::string() : StrUtil::GetText(stages[static_cast<size_t>(lv)].stageName);
        if (Text* t = languageText) t->text = game.date.language == kChinese ? "中文" : "English";
    }

    bool registered_ = false;
};

// The interim tutorial card's behaviour. Made before the card's texts: like the tutorial's
// controller it loads the record when it is made, which on a first run is the first load that
// reads the tables, so the texts translate when they are shown.
class InterimTutorial : public Component {
public:
    void Awake() override { GameDate::Instance().LoadInfor(); }

    // On to the menu; the saved tutorial value stays, so the real tutorial still runs later.
    void OkButtonClick() {
        ClickSound();
        flow::LoadThroughLoading(flow::kMenuScene);
    }
};

// The game's emblem and name on a warm glow, centred at `y`.
void TitleAt(Transform* canvas, float y) {
    Pic(Widget("Glow", canvas, {0.5f, 0.5f}, {0, y + 120}, {760, 760}), style::GlowSprite(Palette::Gold));
    Pic(Widget("Emblem", canvas, {0.5f, 0.5f}, {0, y + 120}, {260, 260}), style::EmblemSprite());
    Label("Title", canvas, {0.5f, 0.5f}, {0, y - 100}, {860, 150}, "RINGHOLD", 130, Palette::TextGold, false);
}

// The caption of a big button, larger than the standard one.
void BigCaption(Button* button, int fontSize) {
    if (Transform* caption = button->transform()->Find("caption"))
        if (Text* t = caption->gameObject()->GetComponent<Text>()) {
            t->fontSize = fontSize;
            t->resizeTextMaxSize = fontSize;
        }
}

void BuildMenu() {
    GameObject* canvas = MakeScreenCanvas("Canvas");
    Transform* c = canvas->transform();
    // The menu's interface object, made first (it loads the record before any text is shown):
    // the behaviour, and the parent of its notices.
    GameObject* node = Stretched("BeginUI", c);
    InterimMenu* menu = node->AddComponent<InterimMenu>();
    Ref<InterimMenu> self(menu);
    Backdrop(c);
    TitleAt(c, 440);

    // The furthest unlocked stage: its number on the ribbon, its flag and its name.
    GameObject* card = Widget("stageCard", c, {0.5f, 0.5f}, {0, -70}, {820, 400});
    Pic(card, style::PanelSprite());
    GameObject* ribbon = Widget("header", card->transform(), {0.5f, 0.5f}, {0, 200}, {640, 120});
    Pic(ribbon, style::HeaderSprite(ButtonStyle::Accent));
    Text* stageText = Label("stageText", ribbon->transform(), {0.5f, 0.55f}, {0, 0}, {560, 90}, "", 60, Palette::TextLight, false);
    IconAt("flag", card->transform(), {0.5f, 0.5f}, {0, 25}, 150, Icon::Flag);
    Text* stageName = Label("stageName", card->transform(), {0.5f, 0.5f}, {0, -115}, {740, 90}, "", 56, Palette::TextLight, false);

    menu->stageText = stageText;
    menu->stageName = stageName;

    Button* start = MakeButton("startButton", c, {0.5f, 0.5f}, {0, -460}, {680, 210}, ButtonStyle::Primary, "开始战斗",
                               [self] { if (self) self->BeginButtonClick(); });
    BigCaption(start, 80);
    MakeButton("languageButton", c, {0.5f, 0}, {0, 230}, {440, 130}, ButtonStyle::Secondary, "语言",
               [self] { if (self) self->LanguageButtonClick(); });
    menu->languageText = Label("languageText", c, {0.5f, 0}, {0, 125}, {440, 60}, "", 40, Palette::TextMuted, false);

    // The top bar and the reward bursts that fly to it.
    HeadInfor* bar = MakeTopBar(c);
    AddCoinFly(GameObject::Create("CoinFly"), *bar);
    node->transform()->SetAsLastSibling();   // notices open above everything
    AddFrameworkObjects();
}

void BuildTutorialCard() {
    Ref<InterimTutorial> tutorial(GameObject::Create("InterimTutorial")->AddComponent<InterimTutorial>());
    GameObject* canvas = MakeScreenCanvas("Canvas");
    Transform* c = canvas->transform();
    Backdrop(c);
    TitleAt(c, 470);
    GameObject* card = Widget("tutorialCard", c, {0.5f, 0.5f}, {0, -180}, {840, 640});
    Pic(card, style::PanelSprite());
    Header(card->transform(), 640, "新手教程", ButtonStyle::Special);
    IconAt("hand", card->transform(), {0.5f, 0.5f}, {0, 130}, 150, Icon::Hand);
    Label("text", card->transform(), {0.5f, 0.5f}, {0, -40}, {720, 170}, "新手教程即将推出，现在先直接开始战斗吧！", 52);
    MakeButton("okButton", card->transform(), {0.5f, 0.5f}, {0, -220}, {460, 150}, ButtonStyle::Primary, "确定",
               [tutorial] { if (tutorial) tutorial->OkButtonClick(); });
    AddFrameworkObjects();
}

}  // namespace

void RegisterInterimMenu() {
    SceneManager::Register(std::string(flow::kMenuScene), -1, [](Scene&) { BuildMenu(); });
    SceneManager::Register(std::string(flow::kTutorialScene), -1, [](Scene&) { BuildTutorialCard(); });
}

}  // namespace rh::content
