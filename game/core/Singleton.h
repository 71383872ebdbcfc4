#pragma once
// Base of the framework components that exist once per process (the message bus is the one the
// game uses). `instance()` finds or makes the one copy:
//   1. none while the application quits;
//   2. otherwise the remembered copy if it still lives, else the first live T in the loaded
//      scenes, else a new one made by Manager::CreateManager<T> under "ManagerGame".
// The copy is held as a Ref, so a destroyed one is noticed and never dangles.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/Manager.h"

namespace rh {

namespace detail {
template <class T>
T* FirstLiveIn(const Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
        for (T* c : root->GetComponentsInChildren<T>(false))
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}
}  // namespace detail

template <class T>
class Singleton : public Component {
public:
    static T* instance() {
        if (Manager::applicationQuit()) return nullptr;
        Ref<T>& _instance = Slot();
        if (T* live = _instance.get()) return live;
        Engine& e = Engine::Get();
        T* found = detail::FirstLiveIn<T>(e.activeScene());
        if (!found) found = detail::FirstLiveIn<T>(e.persistentScene());
        if (!found) found = Manager::CreateManager<T>();
        _instance = found;
        return found;
    }

    void OnApplicationQuit() override { Manager::SetApplicationQuit(true); }
    // A framework singleton only dies when the engine is torn down; from then on nothing may be
    // recreated (handlers destroyed after it would otherwise make a new root mid-teardown).
    void OnDestroy() override { Manager::SetApplicationQuit(true); }

private:
    // The remembered copy (a function static: T is still incomplete where this base is named).
    static Ref<T>& Slot() {
        static Ref<T> _instance;
        return _instance;
    }
};

}  // namespace rh
