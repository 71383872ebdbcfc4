/*
 * Builds the pieces that battle models and effects are assembled from. Part creates a positioned
 * child and lets Shape draw it with no extra offset, while Sparks and ReturnsItself add a burst
 * and its way back to the pool. FigurePose samples the animator late in the frame and leaves the
 * pose to its subclass.
 */
#include "content/battle/Parts.h"

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "game/battle/AllEffect.h"

namespace rh::content {

Visual* Shape(GameObject* go, VisualShape shape, Vector3 size, Vector3 offset, Color color, Color outline) {
    Visual* v = go->AddComponent<Visual>();
    v->shape = shape;
    v->size = size;
    v->offset = offset;
    v->color = color;
    v->outline = outline;
    return v;
}

GameObject* Part(const std::string& name, Transform* parent, VisualShape shape, Vector3 size, Vector3 at, Color color, Color outline) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    Shape(go, shape, size, {}, color, outline);
    return go;
}

ParticleSystem* Sparks(GameObject* go, Color color, int count, float size, float speed, float life) {
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = life;
    ps->burstCount = count;
    ps->startColor = color;
    ps->startSize = size;
    ps->startSpeed = speed;
    ps->startLifetime = life;
    return ps;
}

AllEffect* ReturnsItself(GameObject* root, ParticleSystem* effect, float needTime) {
    AllEffect* e = root->AddComponent<AllEffect>();
    e->Effect = effect;
    // Taken from the object, so the root needs its final name before this call.
    e->keepStr = root->name;
    e->needTime = needTime;
    return e;
}

void FigurePose::LateUpdate() {
    if (!anim || !figure) return;
    const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
    const float t = s.clipPosition();
    // The wave starts and ends the clip at zero, so a looping pose joins up: t = 0.25 gives 1, t =
    // 0.75 gives -1.
    const Pose p = PoseAt(s, t, std::sin(t * 2.0f * Mathf::PI));
    figure->SetLocalPosition(p.at);
    figure->SetLocalRotation(p.turn);
}

}  // namespace rh::content
