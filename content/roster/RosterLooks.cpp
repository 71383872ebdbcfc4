/*
 * Turns animator states into scale and draws the hero portraits from layered shapes. A state's
 * name ties the scaling together: OneShotController creates the state, StateScale finds its curve
 * under the same name, and the curve turns the clip position into a factor; a name that doesn't
 * match simply adds no factor. The portraits take a separate path, where RegisterHeroPortraits
 * draws and registers one sprite per level and HeroPortraitSprite later loads it by the same
 * one-based name.
 */
#include "content/roster/RosterLooks.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/style/Palette.h"
#include "content/style/SpriteLayers.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/math/Mathf.h"

namespace rh::content {

using style::Palette;
using namespace style;

// The factors multiply: with rest 1, a lift of 1.12 halfway through Squash (0.7) gives 0.784. The
// result replaces the target's scale, so a scale set elsewhere doesn't last.
void StateScale::LateUpdate() {
    Transform* t = target;
    if (!t) return;
    float s = rest * (lift ? lift() : 1.0f);
    if (Animator* a = anim) {
        const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        for (const auto& [state, curve] : curves)
            if (info.IsName(state)) s *= curve(std::clamp(info.normalizedTime, 0.0f, 1.0f));
    }
    const Vector3 want(s, s, 1.0f);
    if (!(t->localScale() == want)) t->SetLocalScale(want);
}

// The pieces meet at 1.08, so nothing jumps: t = 0.3 gives 0.84 and t = 0.8 gives 1.04. Ending at
// 1 matches the resting size.
float GrowIn(float t) {
    if (t < 0.6f) return Mathf::Lerp(0.6f, 1.08f, t / 0.6f);
    return Mathf::Lerp(1.08f, 1.0f, (t - 0.6f) / 0.4f);
}

float Bounce(float t) {
    if (t < 0.3f) return Mathf::Lerp(1.0f, 0.9f, t / 0.3f);
    if (t < 0.7f) return Mathf::Lerp(0.9f, 1.06f, (t - 0.3f) / 0.4f);
    return Mathf::Lerp(1.06f, 1.0f, (t - 0.7f) / 0.3f);
}

float Squash(float t) {
    // The two heroes meet (shrink) until the new level shows at half time, then it swells.
    if (t < 0.5f) return Mathf::Lerp(1.0f, 0.7f, t / 0.5f);
    if (t < 0.8f) return Mathf::Lerp(0.7f, 1.18f, (t - 0.5f) / 0.3f);
    return Mathf::Lerp(1.18f, 1.0f, (t - 0.8f) / 0.2f);
}

std::shared_ptr<const AnimatorController> OneShotController(const std::string& name, const std::string& rest,
                                                            const std::vector<TimedState>& states) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddState(rest, 1.0f, true);
    for (const TimedState& s : states) {
        c->AddState(s.name, s.length, false);
        // Leads back to rest once the clip has played to its end; without it the one-shot would
        // have no way out.
        c->AddTransition(s.name, rest).ExitTime(1.0f);
        if (!s.trigger.empty()) {
            c->AddTrigger(s.trigger);
            // ToSelf lets the trigger start the state over while it is still playing.
            c->AddTransition(AnimatorController::kAnyState, s.name).If(s.trigger).ToSelf();
        }
    }
    return c;
}

// ---- portraits ----

namespace {

// The four ranks of ten levels wear blue, teal, red and gold, as the models do; within a rank
// the ground behind the hero brightens level by level and the chevrons on the badge count the
// rank.
struct Rank {
    Color uniform, helmet, ground;
};
// Integer division picks the rank: 0 to 9 give the first, 27 the third, and the clamp keeps 40 and
// above in the last.
Rank RankOf(int level) {
    static const Rank ranks[4] = {
        {Palette::Hero, Palette::BlueDeep, Palette::Blue},
        {Palette::CyanDeep, Color::Hex(0x17607F), Palette::Cyan},
        {Palette::Red, Palette::RedDeep, Palette::Orange},
        {Palette::Gold, Palette::GoldDeep, Palette::Gold},
    };
    return ranks[std::clamp(level / 10, 0, 3)];
}

SpriteRef MakePortrait(int level) {
    const Rank r = RankOf(level);
    // Runs from 0 to 1 over a rank's ten levels, hence the 9. Level 27 gives 7/9, a ground mix of
    // about 0.66.
    const float within = static_cast<float>(level % 10) / 9.0f;
    const float ink = 0.05f;
    std::vector<SpriteLayer> L;
    // The round ground, lighter towards the top of a rank.
    L.push_back(Oval({0.02f, 0.02f, 0.96f, 0.96f}, Color::Lerp(Palette::PanelLight, r.ground, 0.35f + 0.4f * within), Palette::Ink, ink));
    L.push_back(Oval({0.12f, 0.5f, 0.76f, 0.42f}, Color(1, 1, 1, 0.12f)));
    // Shoulders and collar.
    L.push_back(Poly({{0.16f, 0.06f}, {0.84f, 0.06f}, {0.8f, 0.3f}, {0.62f, 0.38f}, {0.38f, 0.38f}, {0.2f, 0.3f}}, r.uniform, Palette::Ink, ink));
    L.push_back(Poly({{0.42f, 0.38f}, {0.58f, 0.38f}, {0.5f, 0.26f}}, Palette::Paper, Palette::Ink, ink * 0.6f));
    // Head and helmet.
    L.push_back(Oval({0.3f, 0.3f, 0.4f, 0.42f}, Palette::Skin, Palette::Ink, ink));
    L.push_back(Poly({{0.26f, 0.56f}, {0.3f, 0.68f}, {0.4f, 0.76f}, {0.5f, 0.78f}, {0.6f, 0.76f}, {0.7f, 0.68f}, {0.74f, 0.56f}},
                     r.helmet, Palette::Ink, ink));
    L.push_back(Box({0.24f, 0.53f, 0.52f, 0.06f}, r.helmet, 0.0f, Palette::Ink, ink * 0.6f));
    // Eyes.
    for (float x : {0.41f, 0.55f}) L.push_back(Oval({x, 0.44f, 0.05f, 0.06f}, Palette::Ink));
    // The top rank's crest.
    if (level >= 30) L.push_back(Oval({0.44f, 0.76f, 0.12f, 0.12f}, Palette::White, Palette::Ink, ink * 0.6f));
    // Chevrons on the chest: one per rank.
    const int chevrons = std::clamp(level / 10, 0, 3) + 1;
    // Stacks upwards in steps of 0.055: level 27 gets three, at y 0.1, 0.155 and 0.21.
    for (int i = 0; i < chevrons; ++i) {
        const float y = 0.1f + 0.055f * static_cast<float>(i);
        L.push_back(Poly({{0.62f, y + 0.05f}, {0.68f, y + 0.01f}, {0.74f, y + 0.05f}, {0.74f, y + 0.08f}, {0.68f, y + 0.04f}, {0.62f, y + 0.08f}},
                         Palette::Gold, Palette::Ink, ink * 0.4f));
    }
    return style::NewSprite("Heros/hero" + std::to_string(level + 1), {200, 200}, std::move(L));
}

}  // namespace

SpriteRef HeroPortraitSprite(int level) { return Resources::LoadSprite("Heros/hero" + std::to_string(level + 1)); }

// Levels past 39 would keep the gold rank, but their ground shade starts over every ten levels.
void RegisterHeroPortraits(int count) {
    for (int level = 0; level < count; ++level) Resources::RegisterSprite(MakePortrait(level));
}

}  // namespace rh::content
