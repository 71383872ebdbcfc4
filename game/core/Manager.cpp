#include "game/core/Manager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "game/core/GameParentManager.h"
#include "game/core/SaveNotice.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {
// The framework's per-engine facts (see Manager.h for why they are not process statics).
struct ManagerState {
    bool applicationQuit = false;
    Ref<GameObject> parent;
};
ManagerState& State() { return Engine::Get().Service<ManagerState>(); }
}  // namespace

bool Manager::applicationQuit() { return State().applicationQuit; }
void Manager::SetApplicationQuit(bool quitting) { State().applicationQuit = quitting; }
GameObject* Manager::parent() { return State().parent.get(); }

GameObject* Manager::EnsureRoot() {
    ManagerState& s = State();
    if (GameObject* root = s.parent.get()) return root;
    GameObject* root = GameObject::Create("ManagerGame");
    DontDestroyOnLoad(root);
    s.parent = root;
    return root;
}

// The shared parents must exist before the first pooled battle object is placed, whichever
// component of the scene happens to reach the bus first, so the root is made here if needed.
void Manager::Start() {
    if (!cmessage_center::instance()) return;   // quitting
    if (GameObject* root = parent()) {
        GameParentManager::Init(root->transform());
        if (!root->GetComponent<SaveNotice>()) root->AddComponent<SaveNotice>();
    }
}

void Manager::OnApplicationQuit() { SetApplicationQuit(true); }

std::string UnqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (size_t cut = name.rfind("::"); cut != std::string::npos) name.erase(0, cut + 2);
    return name;
}

}  // namespace rh
