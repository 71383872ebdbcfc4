#pragma once
// Behaviour attached to a GameObject. Hooks, in the order the engine calls them:
//   Awake       once, when the object is first active (even if the component is disabled)
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first FixedUpdate or Update
//   FixedUpdate every physics step; Update and LateUpdate every frame (while active and enabled)
//   OnDisable   each time it stops being active and enabled (also before destruction)
//   OnDestroy   once, when its object (or it) is destroyed, if Awake ran
// Hooks a component does not override cost nothing: the engine only lists overriders.
// Override the hooks as public members.
#include <string>
#include <vector>

#include "engine/co/Co.h"
#include "engine/core/Object.h"

namespace rh {

class GameObject;
class Transform;
class Collider;
class Engine;
namespace co { class Scheduler; }

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Active in the hierarchy and enabled, with OnEnable called.
    bool isActiveAndEnabled() const { return live_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Timed sequences owned by this component (see engine/co/Co.h). Starting one on an inactive
    // object is refused with a log line, as nothing would ever resume it.
    CoHandle StartCoroutine(Co co);
    void StopCoroutine(CoHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // The program's window lost (false) or regained (true) the player's focus.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Bit set of the per-frame and trigger hooks a type overrides, worked out at compile time;
    // physics calls a trigger hook only on components whose type overrides it.
    enum Hooks : uint8_t {
        kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4,
        kTriggerEnter = 8, kTriggerStay = 16, kTriggerExit = 32,
        kTriggers = kTriggerEnter | kTriggerStay | kTriggerExit,
    };
    uint8_t triggerHooks() const { return hooks_ & kTriggers; }

private:
    friend class GameObject;
    friend class Engine;
    friend class co::Scheduler;

    GameObject* gameObject_ = nullptr;
    uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;            // OnEnable ran and OnDisable has not
    bool pendingStart_ = false;    // queued for Start
    bool destroyQueued_ = false;
    int listIndex_[3] = {-1, -1, -1};   // position in the engine's FixedUpdate/Update/LateUpdate lists
    int routineCount_ = 0;              // running sequences owned by this component
};

template <class T>
constexpr uint8_t HookMaskOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= Component::kLateUpdate;
    using TriggerHook = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>) m |= Component::kTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>) m |= Component::kTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>) m |= Component::kTriggerExit;
    return m;
}

}  // namespace rh
