#pragma once
// The engine instance: scenes, the frame loop, timed sequences and the services of the modules
// above the core (physics, tweens, user interface, preferences, audio). One exists at a time;
// tests make a fresh one per case. Static facades (Time, SceneManager, Input, ...) act on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/co/Scheduler.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace rh {

class Component;
class GameObject;

// A module that takes part in the frame (see Engine::Frame for where each phase runs).
class System {
public:
    virtual ~System() = default;
    virtual void InputPhase() {}     // first: feed pointer and key input to the interface
    virtual void PhysicsStep() {}    // after FixedUpdate, once per fixed step
    virtual void TweenPhase() {}     // after the coroutine phase
    virtual void EndOfFrame() {}     // last, after deferred destruction and scene changes
};

struct EngineOptions {
    uint32_t seed = 1;   // seeds Random
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();              // the live engine; fails loudly when there is none
    static Engine* Current() { return current_; }

    // Runs one frame that lasted `realSeconds` of real time (see the order in Engine.cpp).
    void Frame(float realSeconds);

    // Quitting: every live component gets OnApplicationQuit, then `quitRequested` is set; the
    // front end ends its loop and destroys the engine.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // The window's focus changed: every live component gets OnApplicationFocus(hasFocus).
    void Focus(bool hasFocus);

    co::Scheduler& coroutines() { return scheduler_; }

    // ---- services: one instance per type, made on first use, destroyed with the engine ----
    template <class T> T& Service() {
        if (T* s = FindService<T>()) return *s;
        return SetService<T>(std::make_unique<T>());
    }
    template <class T> T* FindService() const {
        size_t id = TypeId<T>();
        return id < serviceIndex_.size() && serviceIndex_[id] >= 0
                   ? static_cast<T*>(services_[static_cast<size_t>(serviceIndex_[id])].ptr)
                   : nullptr;
    }
    template <class T> T& SetService(std::unique_ptr<T> s);

    void AddSystem(System* s) { systems_.push_back(s); }
    void RemoveSystem(System* s);

    // Counts of what is running, for tests and benchmarks.
    size_t liveComponentCount() const { return liveCount_; }
    // Grows whenever any object gains or loses a component (GameObject::componentsVersion tells
    // which); caches of component lists stay valid for as long as it stands still.
    uint64_t componentListChanges() const { return componentListChanges_; }

    // ---- used by the core itself ----
    void OnLive(Component* c);            // became active and enabled
    void OnNotLive(Component* c);
    void ForgetComponent(Component* c);   // about to be deleted
    void QueueDestroy(Object* o, float delay);
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    bool inBatch() const { return batchDepth_ > 0; }
    void AddToBatch(GameObject* go);
    void NoteComponentListChange() { ++componentListChanges_; }
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    void Activate(GameObject* go);        // Awake/OnEnable for an object that became active
    void Deactivate(GameObject* go);      // OnDisable and stop sequences

private:
    friend class SceneManager;
    struct ServiceEntry {
        void* ptr;
        void (*deleter)(void*);
    };
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };

    static size_t NextTypeId();
    template <class T> static size_t TypeId() {
        static const size_t id = NextTypeId();
        return id;
    }

    void RunPendingStarts();
    void RunList(int which);
    void CompactLists();
    void DestroyQueued();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void DeleteTree(GameObject* go);
    void AdvanceSceneLoads();
    void ActivateScene(const SceneEntry& entry);
    void UnloadScene(Scene& scene);
    const SceneEntry* FindScene(std::string_view name) const;
    const SceneEntry* FindScene(int buildIndex) const;

    void CallOnDestroy(GameObject* go);
    std::vector<Ref<Component>> LiveComponents() const;
    std::shared_ptr<AsyncOperation> QueueLoad(const SceneEntry* entry, const char* what,
                                              std::string_view asked, bool immediate);

    static Engine* current_;

    co::Scheduler scheduler_;
    std::vector<System*> systems_;
    std::vector<ServiceEntry> services_;
    std::vector<int> serviceIndex_;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<SceneEntry> sceneRegistry_;
    std::vector<std::shared_ptr<AsyncOperation>> loads_;
    std::vector<std::string> sceneHistory_;   // the newest SceneManager::kHistory
    uint64_t sceneActivations_ = 0;
    std::vector<std::function<void(Scene&)>> loadedListeners_;

    std::vector<Component*> lists_[3];   // FixedUpdate, Update, LateUpdate; holes are null
    size_t holes_[3] = {0, 0, 0};
    std::vector<Component*> pendingStart_;
    size_t liveCount_ = 0;

    struct Doomed {
        Ref<Object> object;
        double at;   // scaled time at which to destroy; 0 = this frame
    };
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Doomed> delayedDestroy_;

    int batchDepth_ = 0;
    std::vector<Ref<GameObject>> batch_;

    uint64_t componentListChanges_ = 0;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
};

template <class T>
T& Engine::SetService(std::unique_ptr<T> s) {
    size_t id = TypeId<T>();
    if (id >= serviceIndex_.size()) serviceIndex_.resize(id + 1, -1);
    T* raw = s.release();
    if (serviceIndex_[id] >= 0) {
        ServiceEntry& e = services_[static_cast<size_t>(serviceIndex_[id])];
        e.deleter(e.ptr);
        e.ptr = raw;
    } else {
        serviceIndex_[id] = static_cast<int>(services_.size());
        services_.push_back({raw, [](void* p) { delete static_cast<T*>(p); }});
    }
    return *raw;
}

}  // namespace rh
