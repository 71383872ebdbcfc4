/*
 * Registers the short-lived visuals of a fight and the enemies' health bar as prefabs under
 * resource paths. Each prefab is a name plus a builder lambda, and the object tree comes into
 * being only when that lambda runs with a parent. Bursts and the lightning link hand their timed
 * return to ReturnsItself, while a damage number gives DamageShow its key, label and animator. The
 * health bar sets no return time here; its builder only stacks the layers that BloodShow keeps in
 * Slider.
 */
#include "content/battle/Effects.h"

#include <memory>
#include <string>

#include "content/battle/Parts.h"
#include "content/style/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Visual.h"
#include "game/battle/AllEffect.h"
#include "game/battle/BloodShow.h"
#include "game/battle/DamageShow.h"

namespace rh::content {

using style::Palette;

namespace {

// The settings of one burst. RegisterBattleEffects fills them by position, so reordering or
// inserting a field silently shifts the numbers in those calls. A call that stops after needTime
// keeps the clear flash and gets no disc.
struct Burst {
    Color color;
    int count = 10;
    float size = 0.35f;     // world units per particle
    float speed = 4.0f;     // units per second outwards
    float life = 0.4f;      // seconds per particle
    float needTime = 0.6f;  // seconds before the effect returns to the pool
    Color flash = Color::clear();   // a short-lived disc under the burst (alpha 0: none)
    float flashSize = 0.0f;
};

// A particle burst that plays when shown and returns itself after `needTime`.
Prefab BurstEffect(const std::string& name, Burst b) {
    // Name and settings are captured by value because the lambda outlives this call; references to
    // the parameters would dangle.
    return Prefab{name, [name, b](Transform* parent) {
                      GameObject* root = GameObject::Create(name, parent);
                      ParticleSystem* ps = Sparks(root, b.color, b.count, b.size, b.speed, b.life);
                      // Flash alpha decides whether there is a disc at all, so a flashSize with a
                      // clear colour shows nothing.
                      if (b.flash.a > 0.0f) {
                          Visual* disc = root->AddComponent<Visual>();
                          disc->shape = VisualShape::Disc;
                          disc->size = Vector3(b.flashSize, 0, b.flashSize);
                          // Raised slightly so the disc does not lie in the same plane as ground
                          // at the root's height.
                          disc->offset = Vector3(0, 0.05f, 0);
                          disc->color = b.flash;
                      }
                      // needTime has to be at least the particle life, or the last particles
                      // vanish with the object. The blood hit, for example, lives 0.35 s and
                      // returns after 0.5 s.
                      ReturnsItself(root, ps, b.needTime);
                      return root;
                  }};
}

// The lightning link: a bolt 5 units long along +z from the strike point; the enemy scales it to
// the distance and turns it towards itself.
Prefab LightningLink() {
    return Prefab{"雷电枪链接雷电", [](Transform* parent) {
                      GameObject* root = GameObject::Create("雷电枪链接雷电", parent);
                      Visual* bolt = root->AddComponent<Visual>();
                      bolt->shape = VisualShape::Box;
                      bolt->size = Vector3(0.18f, 0.18f, 5.0f);
                      // Half the 5-unit length forward, so the box runs from z = 0 to z = 5 and
                      // its near end stays at the root when z is scaled. A link over 8 units needs
                      // a z scale of 8 / 5 = 1.6.
                      bolt->offset = Vector3(0, 1.0f, 2.5f);
                      bolt->color = Palette::Lightning;
                      bolt->outline = Palette::CyanDeep;
                      // There are no particles to pass on, hence the null; the bolt goes after 0.3
                      // s.
                      ReturnsItself(root, nullptr, 0.3f);
                      return root;
                  }};
}

// One immutable controller, built on the first call and shared by both kinds of damage number. The
// length of "move" comes from DamageShow::kLifetime, so changing that constant changes the two
// together.
std::shared_ptr<const AnimatorController> DamageController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("damageShow");
        c->AddState("idle", 1.0f, false).AddState("move", DamageShow::kLifetime, false);
        return c;
    }();
    return controller;
}

// A floating damage number; the critical one is larger and golden.
Prefab DamageNumber(const std::string& name, bool high) {
    return Prefab{name, [name, high](Transform* parent) {
                      GameObject* root = GameObject::Create(name, parent);
                      Visual* label = root->AddComponent<Visual>();
                      label->shape = VisualShape::Label;
                      label->fontSize = high ? 1.3f : 0.85f;
                      label->color = high ? Palette::TextGold : Palette::TextLight;
                      label->outline = Palette::Ink;
                      label->offset = Vector3(0, 3.0f, 0);
                      // Above the health bar's backing (10) and its layers (from 11), so numbers
                      // stay readable over a bar.
                      label->sortingOrder = 20;
                      DamageShow* show = root->AddComponent<DamageShow>();
                      show->animator = root->AddComponent<Animator>(DamageController());
                      show->text = label;
                      // The same string as the object's name and the last part of its "UI/" path;
                      // keep the three in step when renaming.
                      show->keepStr = name;
                      return root;
                  }};
}

// The health bar: a dark backing and three stacked layers (red under orange under gold), in the
// enemy's own units (it is a child of the enemy).
Prefab HealthBar() {
    return Prefab{"bloodShow", [](Transform* parent) {
                      constexpr float kWidth = 5.0f, kHeight = 0.55f;
                      GameObject* root = GameObject::Create("bloodShow", parent);
                      Visual* back = root->AddComponent<Visual>();
                      back->shape = VisualShape::Box;
                      // 0.3 larger than a layer both ways, which leaves a dark rim of 0.15 on each
                      // side.
                      back->size = Vector3(kWidth + 0.3f, kHeight + 0.3f, 0.05f);
                      back->color = Palette::Night;
                      back->outline = Palette::Ink;
                      back->sortingOrder = 10;
                      BloodShow* bar = root->AddComponent<BloodShow>();
                      // Must equal the width given to the layers below, hence the shared constant.
                      bar->barWidth = kWidth;
                      // Bottom layer first: the index here is also the position in Slider and sets
                      // the drawing order.
                      const Color layers[BloodShow::kLayers] = {Palette::Health, Palette::Orange, Palette::Gold};
                      for (int i = 0; i < BloodShow::kLayers; ++i) {
                          GameObject* layer = GameObject::Create("layer" + std::to_string(i), root->transform());
                          Visual* v = layer->AddComponent<Visual>();
                          v->shape = VisualShape::Box;
                          // A little deeper than the backing (0.06 against 0.05), so the layer's
                          // front face stands clear of it.
                          v->size = Vector3(kWidth, kHeight, 0.06f);
                          v->color = layers[i];
                          v->sortingOrder = 11 + i;
                          bar->Slider.push_back(v);
                          // A new bar shows just the bottom layer; the upper ones stay inactive
                          // until they are switched on.
                          layer->SetActive(i == 0);
                      }
                      return root;
                  }};
}

}  // namespace

void RegisterBattleEffects() {
    const Color blood = Palette::Blood;
    Resources::Register("little/enemyHurtEffect", BurstEffect("enemyHurtEffect", {blood, 8, 0.3f, 4.0f, 0.35f, 0.5f}));
    Resources::Register("little/雷击受击", BurstEffect("雷击受击", {Palette::Lightning, 10, 0.3f, 6.0f, 0.3f, 0.5f}));
    Resources::Register("little/喷火受击", BurstEffect("喷火受击", {Palette::Flame, 10, 0.4f, 3.0f, 0.4f, 0.5f}));
    // The flash reuses the blood colour with alpha 0.6, giving a translucent stain 2.2 units
    // across.
    Resources::Register("little/enemyDeadEffect",
                        BurstEffect("enemyDeadEffect", {blood, 18, 0.5f, 6.0f, 0.6f, 1.0f, Color(blood.r, blood.g, blood.b, 0.6f), 2.2f}));
    Resources::Register("little/喷火枪死亡",
                        BurstEffect("喷火枪死亡", {Palette::Flame, 20, 0.6f, 6.0f, 0.7f, 1.0f, Color(0.2f, 0.1f, 0.05f, 0.6f), 2.4f}));
    Resources::Register("little/僵尸爬出土",
                        BurstEffect("僵尸爬出土", {Palette::Dirt, 14, 0.45f, 3.0f, 0.7f, 1.0f, Palette::Dirt, 2.6f}));
    Resources::Register("little/雷电枪链接雷电", LightningLink());
    Resources::Register("little/boss_蜘蛛登场",
                        BurstEffect("boss_蜘蛛登场", {Palette::Purple, 40, 0.8f, 8.0f, 1.0f, 2.0f, Palette::PurpleDeep, 6.0f}));
    Resources::Register("little/boss_on", BurstEffect("boss_on", {Palette::Boss, 40, 0.8f, 8.0f, 1.0f, 2.0f, Palette::PurpleDeep, 6.0f}));
    Resources::Register("little/King Kong/boss_on_kingkong",
                        BurstEffect("boss_on_kingkong", {Palette::Orange, 40, 0.9f, 9.0f, 1.0f, 2.0f, Palette::OrangeDeep, 7.0f}));
    Resources::Register("UI/damageShow", DamageNumber("damageShow", false));
    Resources::Register("UI/damageHighShow", DamageNumber("damageHighShow", true));
    Resources::Register("UI/bloodShow", HealthBar());
}

}  // namespace rh::content
