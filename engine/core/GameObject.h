#pragma once
// A named node of the scene graph: one Transform, any number of components, a tag and a layer,
// and an active flag. Objects belong to a scene (the active one when they were made, or their
// parent's) or to the persistent scene after DontDestroyOnLoad.
#include <memory>
#include <string>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rh {

class Scene;

// A component found by a look-up by type, and the same component as that type.
struct TypeMatch {
    Component* component;
    void* asType;   // a T* for the T asked for
};
// The components of one type on an object, in the object's order, those queued for destruction
// included (GetComponent skips them). Valid until a component is added to or removed from it.
template <class T>
class ComponentsOf {
public:
    class iterator {
    public:
        explicit iterator(const TypeMatch* p) : p_(p) {}
        T* operator*() const { return static_cast<T*>(p_->asType); }
        iterator& operator++() { ++p_; return *this; }
        bool operator==(const iterator&) const = default;
    private:
        const TypeMatch* p_;
    };
    ComponentsOf(const TypeMatch* begin, const TypeMatch* end) : begin_(begin), end_(end) {}
    iterator begin() const { return iterator(begin_); }
    iterator end() const { return iterator(end_); }
    bool empty() const { return begin_ == end_; }
private:
    const TypeMatch* begin_;
    const TypeMatch* end_;
};

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // Makes an active, empty object under `parent` (null: a root of the active scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The same with a RectTransform, for user-interface objects.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Counts how often the object went from active to inactive in the hierarchy; owners of
    // timed work (tweens) compare it to notice a deactivation that happened meanwhile.
    uint32_t deactivationCount() const { return deactivations_; }
    bool destroyed() const { return destroyQueued_; }   // Destroy was called; gone at frame end
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // Every component that is a T, found by a type test once per object and type: the interface
    // asks the same objects for the same types every frame.
    template <class T> ComponentsOf<T> ComponentsOfType() const;
    // The same with each match's Component, for types that are not components themselves
    // (event handler interfaces).
    template <class T> std::span<const TypeMatch> MatchesOf() const { return LookUp<T>(); }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Grows whenever a component is added to or removed from this object; lets a module that
    // caches something about the component list (physics: who hears trigger events) notice.
    uint32_t componentsVersion() const { return componentsVersion_; }

    // The first active object with this name (or path "a/b/c" from a root) in any loaded scene.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend void DontDestroyOnLoad(GameObject*);
    GameObject(std::string name, bool ui);
    static GameObject* Make(std::string name, Transform* parent, bool ui);
    Component* Attach(std::unique_ptr<Component> c, uint8_t hooks);
    // Brings activeInHierarchy of this subtree in line with the parent's state, calling the
    // activation hooks of every object whose state changes.
    void PropagateActive(bool parentActive);

    // ComponentsOfType's answers, one per type asked for (keyed by detail::kTypeKey<T>'s address);
    // forgotten whenever components_ changes. Each answer owns its own buffer, so a later question
    // that grows the list leaves earlier answers' ranges valid.
    struct TypeLookup {
        const void* key;
        std::vector<TypeMatch> found;
    };
    template <class T> const std::vector<TypeMatch>& LookUp() const;
    void ForgetLookups() { lookups_.clear(); }
    uint32_t componentsVersion_ = 0;   // see componentsVersion()
    mutable std::vector<TypeLookup> lookups_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;   // [0] is the transform
    Scene* scene_ = nullptr;
    size_t sceneIndex_ = 0;        // position in the scene's ownership list
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool inBatch_ = false;         // made or changed during an instantiation batch
    uint32_t deactivations_ = 0;
};

void Destroy(Object* object, float delaySeconds = 0.0f);
void DontDestroyOnLoad(GameObject* object);

// ---- templates ----

namespace detail {
template <class T>
void CollectInChildren(const Transform* t, bool includeInactive, std::vector<T*>& out, bool firstOnly);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
    static_assert(!std::is_base_of_v<Transform, T>, "a GameObject has exactly one Transform, made with it");
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), HookMaskOf<T>()));
}

namespace detail {
// One address per type: the key of an object's look-ups by type.
template <class T> inline constexpr char kTypeKey = 0;
}

template <class T>
const std::vector<TypeMatch>& GameObject::LookUp() const {
    using Plain = std::remove_cv_t<T>;
    const void* key = &detail::kTypeKey<Plain>;
    for (const TypeLookup& l : lookups_)
        if (l.key == key) return l.found;
    std::vector<TypeMatch> found;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<Plain*>(c.get())) found.push_back({c.get(), t});
    return lookups_.emplace_back(TypeLookup{key, std::move(found)}).found;
}

template <class T>
ComponentsOf<T> GameObject::ComponentsOfType() const {
    const std::vector<TypeMatch>& found = LookUp<T>();
    return {found.data(), found.data() + found.size()};
}

template <class T>
T* GameObject::GetComponent() const {
    for (const TypeMatch& m : LookUp<T>())
        if (!m.component->destroyQueued_) return static_cast<T*>(m.asType);
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const TypeMatch& m : LookUp<T>())
        if (!m.component->destroyQueued_) out.push_back(static_cast<T*>(m.asType));
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::CollectInChildren<T>(transform_, includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::CollectInChildren<T>(transform_, includeInactive, out, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

namespace detail {
template <class T>
void CollectInChildren(const Transform* t, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    GameObject* go = t->gameObject();
    if (!includeInactive && !go->activeInHierarchy()) return;
    for (T* x : go->template ComponentsOfType<T>()) {
        out.push_back(x);
        if (firstOnly) return;
    }
    for (const Transform* child : t->children()) {
        CollectInChildren<T>(child, includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace detail

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace rh
