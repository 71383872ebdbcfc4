#include "content/core/CoreContent.h"

#include <set>

#include "content/style/Sounds.h"
#include "content/ui/Widgets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AsyncLoadScene.h"
#include "game/core/AudioManager.h"
#include "game/core/ConfigTables.h"
#include "game/core/GameParentManager.h"
#include "game/core/InforShow.h"
#include "game/core/Loading.h"
#include "game/core/Manager.h"
#include "game/services/AdVideoCall.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/AnalyseSDK.h"

namespace rh::content {

namespace {

using style::Palette;
using namespace ui;

// The boot screen: the game's title card, the emblem over the name, on a warm glow.
void BuildBootScene(Scene&) {
    GameObject* canvas = MakeScreenCanvas("Canvas");
    Transform* c = canvas->transform();
    Backdrop(c);
    Pic(Widget("Glow", c, {0.5f, 0.5f}, {0, 260}, {900, 900}), style::GlowSprite(Palette::Gold));
    GameObject* card = Widget("TitleCard", c, {0.5f, 0.5f}, {0, 120}, {860, 760});
    Pic(card, style::PanelSprite());
    Pic(Widget("Emblem", card->transform(), {0.5f, 0.5f}, {0, 140}, {340, 340}), style::EmblemSprite());
    Label("Title", card->transform(), {0.5f, 0.5f}, {0, -130}, {780, 160}, "RINGHOLD", 130, Palette::TextGold, false);
    Label("Subtitle", card->transform(), {0.5f, 0.5f}, {0, -250}, {700, 70}, "hold the ring", 44, Palette::TextMuted, false);
    GameObject::Create("AsyncLoadScene")->AddComponent<AsyncLoadScene>();
    // The reward gate and the ad service start at boot (both outlive the scene), so that an ad is
    // loaded by the time the menu first asks whether one is ready.
    GameObject* ads = GameObject::Create("AdVideoPlay");
    ads->AddComponent<AdVideoPlay>()->AdOpenControl();
    ads->AddComponent<AdVideoCall>();
    // The analytics services start at boot too and count play time from then on.
    GameObject::Create("AnalyseSDK")->AddComponent<AnalyseSDK>();
}

// The loading screen: the emblem, the caption in the player's language and the filling bar.
void BuildLoadingScene(Scene&) {
    GameObject* canvas = MakeScreenCanvas("Canvas");
    Transform* c = canvas->transform();
    Backdrop(c);
    Pic(Widget("Glow", c, {0.5f, 0.5f}, {0, 240}, {700, 700}), style::GlowSprite(Palette::Gold));
    Image* emblem = Pic(Widget("Emblem", c, {0.5f, 0.5f}, {0, 240}, {280, 280}), style::EmblemSprite());
    Pic(Widget("Panel", c, {0.5f, 0.5f}, {0, -120}, {880, 300}), style::PanelSprite());
    Label("LoadingText", c, {0.5f, 0.5f}, {0, -60}, {800, 90}, "加载中...", 56);
    Slider* bar = ProgressBar("LoadingBar", c, {0.5f, 0.5f}, {0, -180}, {760, 56});
    GameObject* holder = GameObject::Create("Loading");
    // The component is made first and given its bar and emblem afterwards, so nothing that runs
    // inside AddComponent can use the two fields yet.
    Loading* loading = holder->AddComponent<Loading>();
    loading->slider = bar;
    loading->anim = emblem;
}

// A titled card for a scene whose real layout is built by a later area of the game.
void BuildPlaceholder(const std::string& sceneName) {
    GameObject* canvas = MakeScreenCanvas("Canvas");
    Backdrop(canvas->transform());
    GameObject* card = Card(canvas->transform(), {860, 420}, {0, 40});
    // The 420 repeats the card's height from the line above, so change both together.
    Header(card->transform(), 420, sceneName, style::ButtonStyle::Secondary);
    Label("Note", card->transform(), {0.5f, 0.5f}, {0, -20}, {760, 80}, "placeholder scene", 40, Palette::TextMuted, false);
    AddFrameworkObjects();
}

// The three child objects are made before GameParentManager is added, so they already exist under
// the root whenever the component first looks for them. Each run of the lambda builds a fresh
// tree.
Prefab AllparentTemplate() {
    return Prefab{"Allparent", [](Transform* parent) {
                      GameObject* root = GameObject::Create("Allparent", parent);
                      for (const char* child : {"EnemyParent", "EffectParent", "BulletParent"}) GameObject::Create(child, root->transform());
                      root->AddComponent<GameParentManager>();
                      return root;
                  }};
}

// One controller is built on the first call and shared by each notice after that, which is why it
// is handed out as const. The single transition leads from any state into "move", itself included,
// so a trigger that arrives during a running move starts it again. No transition leads back to
// "idle".
std::shared_ptr<const AnimatorController> NoticeController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("inforShow");
        c->AddTrigger("move");
        c->AddState("idle", 1.0f, false).AddState("move", 2.0f, false);
        c->AddTransition(AnimatorController::kAnyState, "move").If("move").ToSelf();
        return c;
    }();
    return controller;
}

Prefab InforShowTemplate() {
    return Prefab{"inforShow", [](Transform* parent) {
                      GameObject* root = GameObject::CreateUI("inforShow", parent);
                      RectOf(root)->SetSizeDelta({820, 120});
                      Pic(root, style::PaperSprite());
                      Text* text = Label("showText", root->transform(), {0.5f, 0.5f}, {0, 0}, {760, 96}, "", 44, Palette::TextDark, false);
                      // Dark letters on paper: an ink edge round them would run them into each other.
                      text->GetComponent<Outline>()->effectColor = Color::clear();
                      Animator* anim = root->AddComponent<Animator>(NoticeController());
                      InforShow* notice = root->AddComponent<InforShow>();
                      notice->showText = text;
                      notice->showAnim = anim;
                      return root;
                  }};
}

}  // namespace

std::vector<int> GameSoundList() {
    // The mixer knows each clip by its number (style::RegisterGameSounds).
    std::vector<int> ids;
    for (const SoundClip& s : kSoundList) ids.push_back(SoundNumber(s.id));
    return ids;
}

// Manager is added before AudioManager, and allMusic is filled only once AudioManager exists, so
// the list is still unset while that component is being added.
GameObject* AddFrameworkObjects(Transform* parent) {
    GameObject* go = GameObject::Create("Manager", parent);
    go->AddComponent<Manager>();
    go->AddComponent<AudioManager>()->allMusic = GameSoundList();
    return go;
}

// The set removes duplicates, so ten stages that share one map give one scene. The two fixed names
// are in it from the start and are registered even when the stage table can't be loaded.
void RegisterPlaceholderScenes() {
    std::set<std::string> names = {"beingUI", "teacher"};
    std::vector<std::string> problems;   // reported by the start-up check; no battle scenes then
    if (std::optional<Stages> stages = LoadTable<Stages>(problems))
        for (const Stage& s : stages->stageArray)
            if (!s.stageMap.empty()) names.insert(s.stageMap);
    // The lambda copies the name because it is kept by the scene registry and outlives this local
    // set. The Exists test leaves a scene that is already registered as it is.
    for (const std::string& name : names)
        if (!SceneManager::Exists(name)) SceneManager::Register(name, -1, [name](Scene&) { BuildPlaceholder(name); });
}

// Needs a running engine, since the sounds go straight into its audio mixer. The placeholders come
// last so that their Exists test sees the boot and loading scenes: a stage map with one of those
// names then can't replace them.
void RegisterCore() {
    SceneManager::Register("beginLogo", 0, BuildBootScene);
    SceneManager::Register("beginLoading", 1, BuildLoadingScene);
    Resources::Register("UI/Allparent", AllparentTemplate());
    Resources::Register("UI/inforShow", InforShowTemplate());
    style::RegisterGameSounds();
    RegisterPlaceholderScenes();
}

}  // namespace rh::content
