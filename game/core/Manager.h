#pragma once
// The framework root and its bookkeeping. Everything made by CreateManager sits under the
// persistent object "ManagerGame" and lives until the process ends.
//
// `applicationQuit` and `parent` are kept per engine (an engine service) rather than as process
// statics, so that every test that makes a fresh Engine starts with a clean framework.
//
// The Manager component itself is placed in scenes by their layout: it marks the start of the
// quit, and when it starts it places the shared parents ("Allparent") under the framework root.
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace rh {

class Manager : public Component {
public:
    // True from the moment the application begins to quit (and once the framework root has been
    // torn down): single instances then answer none and nothing is recreated.
    static bool applicationQuit();
    static void SetApplicationQuit(bool quitting);
    // The persistent root "ManagerGame"; null until the first framework singleton is made.
    static GameObject* parent();

    // Makes an object named after T (its class name without namespace) under "ManagerGame",
    // creating the root first if needed, and adds a T to it.
    template <class T> static T* CreateManager();

    void Start() override;
    void OnApplicationQuit() override;

private:
    static GameObject* EnsureRoot();
};

// "rh::cmessage_center" -> "cmessage_center".
std::string UnqualifiedTypeName(const std::type_info& type);

template <class T>
T* Manager::CreateManager() {
    GameObject* root = EnsureRoot();
    GameObject* go = GameObject::Create(UnqualifiedTypeName(typeid(T)), root->transform());
    return go->AddComponent<T>();
}

}  // namespace rh
