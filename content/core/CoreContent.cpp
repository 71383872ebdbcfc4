#include "content/core/CoreContent.h"

#include <set>

#include "content/style/Sounds.h"
#include "content/ui/Widgets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AsyncLoadScene.h"
#include "game/core/AudioManager.h"
#include "game/core/ConfigTables.h"
#include "game/core/GameParentManager.h"
#include "game/core/InforShow.h"
#include "game/core/Loading.h"
#include "game/core/Manager.h"
#include "game/core/UIText.h"
#include "game/services/AdVideoCall.h"
#include "game/services/AdVideoPlay.h"

namespace rh::content {

namespace {

// The flat palette of the framework screens.
constexpr Color kBackdrop = Color::Hex(0x1B2430);
constexpr Color kPanel = Color::Hex(0x2C3A4B);
constexpr Color kAccent = Color::Hex(0xF2A541);
constexpr Color kTextLight = Color::Hex(0xF4F1EA);
constexpr Color kTextDim = Color::Hex(0x9AA8B8);

RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, Color color) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* r = Rect(go);
    r->SetAnchors(anchor, anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    Image* img = go->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = false;
    return go;
}

GameObject* Stretched(const std::string& name, Transform* parent, Color color) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Rect(go)->Stretch();
    Image* img = go->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = false;
    return go;
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, const std::string& text,
            int fontSize, Color color, FontStyle style = FontStyle::Normal) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* r = Rect(go);
    r->SetAnchors(anchor, anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    Text* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->fontStyle = style;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

// A horizontal bar, 0..1, that the player cannot drag: a dark track and an accent fill.
Slider* ProgressBar(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = Box(name, parent, anchor, position, size, kPanel);
    GameObject* area = GameObject::CreateUI("Fill Area", go->transform());
    Rect(area)->Stretch();
    GameObject* fill = GameObject::CreateUI("Fill", area->transform());
    Rect(fill)->Stretch();
    Image* fillImage = fill->AddComponent<Image>();
    fillImage->color = kAccent;
    fillImage->raycastTarget = false;
    Slider* slider = go->AddComponent<Slider>();
    slider->interactable = false;
    slider->fillRect = Rect(fill);
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

void BuildBootScene(Scene&) {
    GameObject* canvas = ui::MakeScreenCanvas("Canvas");
    Stretched("Backdrop", canvas->transform(), kBackdrop);
    Label("Title", canvas->transform(), {0.5f, 0.5f}, {0, 160}, {900, 200}, "RINGHOLD", 120, kAccent, FontStyle::Bold);
    Label("Subtitle", canvas->transform(), {0.5f, 0.5f}, {0, 20}, {900, 80}, "hold the ring", 44, kTextDim);
    GameObject::Create("AsyncLoadScene")->AddComponent<AsyncLoadScene>();
    // The reward gate and the ad service start at boot (both outlive the scene), so that an ad is
    // loaded by the time the menu first asks whether one is ready.
    GameObject* ads = GameObject::Create("AdVideoPlay");
    ads->AddComponent<AdVideoPlay>()->AdOpenControl();
    ads->AddComponent<AdVideoCall>();
}

void BuildLoadingScene(Scene&) {
    GameObject* canvas = ui::MakeScreenCanvas("Canvas");
    Stretched("Backdrop", canvas->transform(), kBackdrop);
    GameObject* emblem = Box("Emblem", canvas->transform(), {0.5f, 0.5f}, {0, 220}, {220, 220}, kAccent);
    Text* caption = Label("LoadingText", canvas->transform(), {0.5f, 0.5f}, {0, -80}, {900, 90}, "加载中...", 56, kTextLight, FontStyle::Bold);
    caption->gameObject()->AddComponent<UIText>();
    Slider* bar = ProgressBar("LoadingBar", canvas->transform(), {0.5f, 0.5f}, {0, -200}, {780, 44});
    GameObject* holder = GameObject::Create("Loading");
    Loading* loading = holder->AddComponent<Loading>();
    loading->slider = bar;
    loading->anim = emblem->GetComponent<Image>();
}

// A titled screen for a scene whose real layout is built by a later area of the game.
void BuildPlaceholder(const std::string& sceneName) {
    GameObject* canvas = ui::MakeScreenCanvas("Canvas");
    Stretched("Backdrop", canvas->transform(), kBackdrop);
    Box("Band", canvas->transform(), {0.5f, 0.5f}, {0, 60}, {1080, 260}, kPanel);
    Label("Title", canvas->transform(), {0.5f, 0.5f}, {0, 90}, {1000, 120}, sceneName, 80, kTextLight, FontStyle::Bold);
    Label("Note", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {1000, 60}, "placeholder scene", 36, kTextDim);
    AddFrameworkObjects();
}

Prefab AllparentTemplate() {
    return Prefab{"Allparent", [](Transform* parent) {
                      GameObject* root = GameObject::Create("Allparent", parent);
                      for (const char* child : {"EnemyParent", "EffectParent", "BulletParent"}) GameObject::Create(child, root->transform());
                      root->AddComponent<GameParentManager>();
                      return root;
                  }};
}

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
                      Rect(root)->SetSizeDelta({820, 120});
                      Image* bg = root->AddComponent<Image>();
                      bg->color = Color::Hex(0x10161E, 0.85f);
                      bg->raycastTarget = false;
                      Text* text = Label("showText", root->transform(), {0.5f, 0.5f}, {0, 0}, {780, 100}, "", 44, kTextLight);
                      Animator* anim = root->AddComponent<Animator>(NoticeController());
                      InforShow* notice = root->AddComponent<InforShow>();
                      notice->showText = text;
                      notice->showAnim = anim;
                      return root;
                  }};
}

}  // namespace

std::vector<int> GameSoundList() {
    std::vector<int> ids;
    for (int i = 0; i <= 26; ++i) ids.push_back(i);
    return ids;
}

GameObject* AddFrameworkObjects(Transform* parent) {
    GameObject* go = GameObject::Create("Manager", parent);
    go->AddComponent<Manager>();
    go->AddComponent<AudioManager>()->allMusic = GameSoundList();
    return go;
}

void RegisterPlaceholderScenes() {
    std::set<std::string> names = {"beingUI", "teacher"};
    std::vector<std::string> problems;   // reported by the start-up check; no battle scenes then
    if (std::optional<Stages> stages = LoadTable<Stages>(problems))
        for (const Stage& s : stages->stageArray)
            if (!s.stageMap.empty()) names.insert(s.stageMap);
    for (const std::string& name : names)
        if (!SceneManager::Exists(name)) SceneManager::Register(name, -1, [name](Scene&) { BuildPlaceholder(name); });
}

void RegisterCore() {
    SceneManager::Register("beginLogo", 0, BuildBootScene);
    SceneManager::Register("beginLoading", 1, BuildLoadingScene);
    Resources::Register("UI/Allparent", AllparentTemplate());
    Resources::Register("UI/inforShow", InforShowTemplate());
    style::RegisterGameSounds();
    RegisterPlaceholderScenes();
}

}  // namespace rh::content
