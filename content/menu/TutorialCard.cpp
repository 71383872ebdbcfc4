// The tutorial scene "teacher" until the battle tutorial exists: a card that says it is coming
// and goes on to the menu. Going on counts the tutorial as done (Date::newHandTeacherNum 0):
// the menu sends a player with an unfinished tutorial straight back to its scene, and its
// lessons need panels that are still placeholders.
#include "content/core/CoreContent.h"
#include "content/menu/MenuBuild.h"
#include "content/menu/MenuContent.h"
#include "content/style/Palette.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/battle/BattleFx.h"
#include "game/core/GameDate.h"
#include "game/core/SceneFlow.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

// Made before the card's texts: like the tutorial's controller it loads the record when it is
// made, which on a first run is the first load that reads the tables, so the texts translate.
class InterimTutorial : public Component {
public:
    void Awake() override { GameDate::Instance().LoadInfor(); }

    void OkButtonClick() {
        battle::ClickSound();
        GameDate& game = GameDate::Instance();
        game.date.newHandTeacherNum = 0.0f;
        game.SaveInfor();
        flow::LoadThroughLoading(flow::kMenuScene);
    }
};

void BuildTutorialCard() {
    Ref<InterimTutorial> tutorial(GameObject::Create("InterimTutorial")->AddComponent<InterimTutorial>());
    GameObject* canvas = MakeScreenCanvas("Canvas");
    Transform* c = canvas->transform();
    Backdrop(c);
    Pic(Widget("Glow", c, {0.5f, 0.5f}, {0, 590}, {760, 760}), style::GlowSprite(Palette::Gold));
    Pic(Widget("Emblem", c, {0.5f, 0.5f}, {0, 590}, {260, 260}), style::EmblemSprite());
    Label("Title", c, {0.5f, 0.5f}, {0, 370}, {860, 150}, "RINGHOLD", 130, Palette::TextGold, false);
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

void RegisterTutorialCard() {
    SceneManager::Register(std::string(flow::kTutorialScene), -1, [](Scene&) { BuildTutorialCard(); });
}

}  // namespace rh::content
