#include "content/battle/Helicopter.h"

#include <algorithm>
#include <memory>

#include "content/battle/Parts.h"
#include "content/style/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Visual.h"
#include "game/battle/Helicopter.h"

namespace rh::content {

using style::Palette;

namespace {

// "move" runs 3.2 s: the rope pays out for 1.7 s (the helicopter posts "英雄落下" then) and the
// hanging point comes down to the ground in the next 1.4 s, so a hero taken over at 1.7 s stands
// on the ground within 5.5 s of the battle's start. "back" winds it up again in 1.2 s.
constexpr float kPayOut = 1.7f;
constexpr float kDescent = 1.4f;
constexpr float kWindUp = 1.2f;

std::shared_ptr<const AnimatorController> RigController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("helicopterRig");
        c->AddTrigger("move").AddTrigger("back");
        c->AddState("idle", 1.0f, true).AddState("move", kPayOut + kDescent, false).AddState("back", kWindUp, false);
        c->AddTransition(AnimatorController::kAnyState, "move").If("move");
        c->AddTransition(AnimatorController::kAnyState, "back").If("back");
        return c;
    }();
    return controller;
}

// The engine's animator carries no curves: this lowers and raises the hanging point by the rig's
// state, so that it reaches the ground (world height 0) at the end of "move", and draws the rope.
// It moves the point in Update, from the state the animator reached last frame, so that the
// helicopter publishes the point's final place of the frame in its LateUpdate.
class HelicopterRig : public Component {
public:
    Ref<Animator> anim;
    Ref<Transform> bone;
    Ref<Visual> rope;   // a line from the rig to the hanging point
    float lowered = 0;  // how far down the point hangs now, units

    void Update() override {
        if (!anim || !bone) return;
        const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
        const float seconds = s.normalizedTime * s.length;
        const float depth = std::max(0.0f, transform()->position().y);   // from the rig to the ground
        if (s.IsName("move")) {
            const float t = std::clamp((seconds - kPayOut) / kDescent, 0.0f, 1.0f);
            lowered = depth * t * t * (3.0f - 2.0f * t);   // eases in and out
        } else if (s.IsName("back")) {
            from_ = from_ < 0 ? lowered : from_;
            lowered = from_ * (1.0f - std::min(1.0f, seconds / kWindUp));
        } else {
            lowered = 0;
        }
        if (!s.IsName("back")) from_ = -1;
        bone->SetLocalPosition(Vector3(0, -lowered, 0));
        if (rope) rope->lineEnd = bone->position();
    }

private:
    float from_ = -1;   // depth when the wind-up began
};

GameObject* BuildHelicopter(Transform* parent) {
    GameObject* root = GameObject::Create("helicopter", parent);

    // The body faces +x on side 0's approach (it flies from +40 towards the centre along -x and
    // the side-1 body is turned 180°): the nose is at -x.
    GameObject* body = GameObject::Create("body", root->transform());
    Transform* b = body->transform();
    Shape(body, VisualShape::Box, {4.6f, 1.8f, 2.2f}, {}, Palette::GreenDeep)->castShadow = true;
    Shape(GameObject::Create("cockpit", b), VisualShape::Ball, {1.7f, 1.5f, 1.7f}, {-2.1f, 0.1f, 0}, Palette::Cyan);
    Shape(GameObject::Create("tail", b), VisualShape::Box, {3.6f, 0.5f, 0.5f}, {3.8f, 0.4f, 0}, Palette::GreenDeep);
    Shape(GameObject::Create("fin", b), VisualShape::Box, {0.7f, 1.3f, 0.2f}, {5.5f, 1.0f, 0}, Palette::Green);
    Shape(GameObject::Create("skidL", b), VisualShape::Box, {4.0f, 0.15f, 0.2f}, {0, -1.2f, 0.9f}, Palette::Ink);
    Shape(GameObject::Create("skidR", b), VisualShape::Box, {4.0f, 0.15f, 0.2f}, {0, -1.2f, -0.9f}, Palette::Ink);
    Shape(GameObject::Create("star", b), VisualShape::Ball, {0.6f, 0.6f, 0.6f}, {0.4f, 0.2f, 1.05f}, Palette::White);

    // The rotor turns about its facing axis, which points up.
    GameObject* propeller = GameObject::Create("propeller", b);
    propeller->transform()->SetLocalPosition(Vector3(0, 1.15f, 0));
    propeller->transform()->SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    Shape(propeller, VisualShape::Box, {7.0f, 0.45f, 0.08f}, {}, Palette::Ink);
    Shape(GameObject::Create("blade2", propeller->transform()), VisualShape::Box, {0.45f, 7.0f, 0.08f}, {}, Palette::Ink);

    // The lowering rig under the belly, the rope and the hanging point.
    GameObject* rig = GameObject::Create("rig", b);
    rig->transform()->SetLocalPosition(Vector3(0, -0.9f, 0));
    Animator* anim = rig->AddComponent<Animator>(RigController());
    Visual* rope = Shape(rig, VisualShape::Line, {}, {}, Palette::PaperDeep);
    rope->thickness = 0.08f;
    GameObject* bone = GameObject::Create("heroMoveBone", rig->transform());
    Shape(bone, VisualShape::Ball, {0.3f, 0.3f, 0.3f}, {0, 0.2f, 0}, Palette::Gold);

    HelicopterRig* driver = rig->AddComponent<HelicopterRig>();
    driver->anim = anim;
    driver->bone = bone->transform();
    driver->rope = rope;

    Helicopter* h = root->AddComponent<Helicopter>();
    h->helicopyterFather = b;
    h->propeller = propeller->transform();
    h->landAnim = anim;
    h->heroMoveBone = bone->transform();
    return root;
}

}  // namespace

void RegisterHelicopter() { Resources::Register("Skill/helicopter", Prefab{"helicopter", BuildHelicopter}); }

}  // namespace rh::content
