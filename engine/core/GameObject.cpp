/*
 * Builds scene-graph nodes, attaches components to them and keeps each node's active state in step
 * with the tree above it. A change of state starts at one node and runs down through
 * PropagateActive, parents before children, leaving out subtrees whose state stays the same.
 * During an instantiation batch, new components and state changes are only noted in the Engine's
 * batch; otherwise they are acted on at once. Searches go through the active scene before the
 * persistent one and answer active objects only.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace rh {

GameObject::GameObject(std::string n, bool ui) : name(std::move(n)) {
    // The transform does not go through Attach: it is put straight into place 0 and gets its back
    // pointer by hand, without any hooks.
    std::unique_ptr<Transform> t(ui ? new RectTransform() : new Transform());
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Make(std::string name, Transform* parent, bool ui) {
    Engine& e = Engine::Get();
    Scene* scene = parent ? parent->gameObject()->scene() : &e.activeScene();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), ui));
    GameObject* go = owned.get();
    scene->Adopt(std::move(owned));
    if (parent) {
        go->transform()->SetParent(parent, false);
    } else {
        scene->AddRoot(go);
        // A root has no parent to follow, so true stands in for one. activeInHierarchy_ starts out
        // false, which makes this call a real change rather than an early return.
        go->PropagateActive(true);
    }
    return go;
}

GameObject* GameObject::Create(std::string name, Transform* parent) { return Make(std::move(name), parent, false); }
GameObject* GameObject::CreateUI(std::string name, Transform* parent) { return Make(std::move(name), parent, true); }

Component* GameObject::Attach(std::unique_ptr<Component> c, uint8_t hooks) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->hooks_ = hooks;
    components_.push_back(std::move(c));
    // Has to come before the hooks below: a remembered answer would lack the new component, and
    // Awake may well look it up.
    ForgetLookups();
    ++componentsVersion_;
    Engine& e = Engine::Get();
    e.NoteComponentListChange();
    if (e.inBatch()) {
        e.AddToBatch(this);
    } else if (activeInHierarchy_) {
        // Set before the call, so that SetEnabled used inside Awake gets past its own awoken_
        // test.
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have disabled the component, deactivated the object or queued a destruction,
        // so every condition is read afresh. The live_ test prevents a second OnEnable if the
        // component went live meanwhile.
        if (raw->enabled_ && !raw->live_ && activeInHierarchy_ && !raw->destroyQueued_) {
            e.OnLive(raw);
            raw->OnEnable();
        }
    }
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    // Under an inactive parent only activeSelf_ changes: SetActive(true) gives false && true,
    // which equals the old state, so no hook runs until the parent is activated.
    PropagateActive(!p || p->gameObject()->activeInHierarchy_);
}

void GameObject::PropagateActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;   // nothing below can change either
    activeInHierarchy_ = now;
    Engine& e = Engine::Get();
    if (!now) ++deactivations_;
    if (e.inBatch()) e.AddToBatch(this);
    else if (now) e.Activate(this);
    else e.Deactivate(this);
    // Hooks may have changed the children or this object's state: re-read both each step.
    const auto& kids = transform_->children();
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->PropagateActive(activeInHierarchy_);
}

// Tests the object itself, then its children depth first. An inactive object ends the walk, since
// nothing below it can be active in the hierarchy.
static GameObject* FindByName(Transform* t, std::string_view name) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name == name) return go;
    for (Transform* c : t->children())
        if (GameObject* hit = FindByName(c, name)) return hit;
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& e = Engine::Get();
    Scene* scenes[] = {&e.activeScene(), &e.persistentScene()};
    size_t slash = nameOrPath.find('/');
    for (Scene* s : scenes)
        for (GameObject* root : s->GetRootGameObjects()) {
            if (slash == std::string_view::npos) {
                if (GameObject* hit = FindByName(root->transform(), nameOrPath)) return hit;
            } else if (root->name == nameOrPath.substr(0, slash)) {
                // For "a/b/c" the root must be named "a" and "b/c" is looked up below it. If that
                // fails, the loop goes on, as another root may have the same name.
                Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        }
    return nullptr;
}

static GameObject* FindByTag(Transform* t, std::string_view tag) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return nullptr;
    if (go->tag == tag) return go;
    for (Transform* c : t->children())
        if (GameObject* hit = FindByTag(c, tag)) return hit;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine& e = Engine::Get();
    Scene* scenes[] = {&e.activeScene(), &e.persistentScene()};
    for (Scene* s : scenes)
        for (GameObject* root : s->GetRootGameObjects())
            if (GameObject* hit = FindByTag(root->transform(), tag)) return hit;
    return nullptr;
}

void Destroy(Object* object, float delaySeconds) {
    if (object) Engine::Get().QueueDestroy(object, delaySeconds);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Engine& e = Engine::Get();
    // The whole tree moves, not just the object passed in, because a tree's objects share one
    // scene.
    GameObject* root = object->transform()->root()->gameObject();
    if (root->scene() == &e.persistentScene()) return;
    Scene* from = root->scene();
    from->RemoveRoot(root);
    // Move the subtree's ownership, then list it as a root of the persistent scene.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Ownership passes directly from one scene to the other, so the object is never deleted on
        // the way. Parent links are untouched, which is why the children can still be walked
        // afterwards.
        e.persistentScene().Adopt(go->scene()->Release(go));
        for (Transform* c : go->transform()->children()) stack.push_back(c->gameObject());
    }
    e.persistentScene().AddRoot(root);
}

// ---- Component ----

Component::~Component() = default;

// gameObject_ is set in Attach, after the component's constructor has run, so none of these can be
// used in that constructor.
Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // In these states only the flag is recorded.
    if (!awoken_ || !gameObject_->activeInHierarchy() || destroyQueued_) return;
    Engine& e = Engine::Get();
    if (on && !live_) {
        e.OnLive(this);
        OnEnable();
    } else if (!on && live_) {
        e.OnNotLive(this);
        OnDisable();
    }
}

// Only the object's activity counts here, not enabled_: a disabled component on an active object
// can still start a sequence. A refused start answers an empty handle.
CoHandle Component::StartCoroutine(Co co) {
    if (!gameObject_->activeInHierarchy()) {
        Log::Warning("StartCoroutine: \"{}\" is inactive, so the sequence was not started", name());
        return {};
    }
    return Engine::Get().coroutines().Start(this, std::move(co));
}

void Component::StopCoroutine(CoHandle handle) { Engine::Get().coroutines().Stop(handle); }
void Component::StopAllCoroutines() { Engine::Get().coroutines().StopAll(this); }

}  // namespace rh
