/*
 * Drives the game one frame at a time and owns the life of scenes, objects and components from
 * Awake to deletion. Frame advances the clock, runs the hook lists and systems, and leaves
 * destruction and scene changes to its end, so that hooks don't delete what a running loop still
 * points at. OnLive and OnNotLive keep the per-hook lists and the Start queue in step with each
 * component's state, while Activate and Deactivate wrap them with the matching hooks. Scene and
 * prefab builders run inside a batch, whose objects wake together when the outermost batch ends.
 * SceneManager and Instantiate are thin fronts that act on the one engine held in current_.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace rh {

Engine* Engine::current_ = nullptr;

namespace {
constexpr int kMaxFixedStepsPerFrame = 16;   // beyond this a slow frame drops simulated time
constexpr double kStepSlack = 1e-9;          // absorbs rounding in the step accumulator

// These values index lists_, holes_, listIndex_ and kListHook alike, so a change of order has to
// be made in all of them together.
enum List { kFixed = 0, kUpdate = 1, kLate = 2 };
constexpr uint8_t kListHook[3] = {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};

// A hook that throws is reported and the frame goes on, as one broken component must not stop
// the game; the thrown-from component keeps running next frame.
template <class F>
void Guarded(Component* c, const char* hook, F&& f) {
    // Only exceptions derived from std::exception stop here; anything else thrown leaves the
    // frame. The handler reads c after the hook has run, which relies on destruction being queued
    // rather than done inside hooks.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} of a component on \"{}\" failed: {}", hook, c->name(), e.what());
    }
}
}  // namespace

// Both scenes start unregistered, with build index -1, which FindScene(int) refuses to match. An
// active scene thus exists before the first load, and UnloadScene has something to work on.
Engine::Engine(EngineOptions options) {
    RH_ASSERT(!current_, "Engine: only one engine may exist at a time; destroy the first before making another");
    current_ = this;
    Time::Reset();
    Random::InitState(options.seed);
    active_ = std::make_unique<Scene>("", -1);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

// The order matters: hooks run by the unloading scenes may still use services and Engine::Get, so
// services go after the scenes and current_ is cleared last. Services are deleted from the newest
// slot to the oldest, so a later one can still lean on an earlier one.
Engine::~Engine() {
    scheduler_.StopEverything();
    UnloadScene(*active_);
    UnloadScene(*persistent_);
    DestroyQueued();
    for (size_t i = services_.size(); i-- > 0;) services_[i].deleter(services_[i].ptr);
    services_.clear();
    current_ = nullptr;
}

Engine& Engine::Get() {
    RH_ASSERT(current_, "Engine::Get: no engine exists; make one first");
    return *current_;
}

// The counter belongs to the process, not to an engine. A type keeps its id when a second engine
// is made later, and that engine's own serviceIndex_ starts empty and grows to fit.
size_t Engine::NextTypeId() {
    static size_t next = 0;
    return next++;
}

// The list holds plain pointers, so this unlists the system without deleting it.
void Engine::RemoveSystem(System* s) { std::erase(systems_, s); }

// One frame, in this order:
//   1. input         systems' InputPhase: pointer and key events reach the interface
//   2. fixed steps   zero or more, one per fixedDeltaTime of scaled time (none at time scale 0);
//                    each: Start of new components, FixedUpdate of all, then systems'
//                    PhysicsStep (bodies integrate, trigger Enter/Stay/Exit)
//   3. Update        after Start of components made live since
//   4. coroutines    timed sequences whose waits are over resume
//   5. tweens        systems' TweenPhase
//   6. LateUpdate
//   7. end of frame  deferred destruction, then scene loads, then systems' EndOfFrame
void Engine::Frame(float realSeconds) {
    if (realSeconds < 0.0f) realSeconds = 0.0f;
    ++Time::frameCount;
    Time::unscaledDeltaTime = realSeconds;
    Time::deltaTime = realSeconds * Time::timeScale;
    // The running sums are kept in double and only then narrowed to float, so that small frame
    // times aren't lost once the total is large.
    Time::timeAsDouble += Time::deltaTime;
    Time::realtimeAsDouble += realSeconds;
    Time::time = static_cast<float>(Time::timeAsDouble);
    Time::unscaledTime = static_cast<float>(Time::realtimeAsDouble);
    Time::realtimeSinceStartup = Time::unscaledTime;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->InputPhase();   // a phase may add systems

    fixedAccumulator_ += Time::deltaTime;
    // Each fixed step overwrites Time::deltaTime so that FixedUpdate reads the step length; the
    // frame's own value is kept here and put back after the step.
    const float frameDelta = Time::deltaTime;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves about 0.01; a next frame of
    // 0.03 brings that to 0.04 and runs two more. The slack lets a sum that rounding left just
    // short of a step still count, so the remainder can dip below zero by at most that slack. A
    // step length of zero or less turns fixed steps off.
    for (int steps = 0; Time::fixedDeltaTime > 0.0f && fixedAccumulator_ + kStepSlack >= Time::fixedDeltaTime; ++steps) {
        // With a step of 0.02, sixteen steps cover 0.32 seconds. A frame of 1 second runs those
        // and forgets the other 0.68, instead of handing the backlog to the next frame and slowing
        // that one too.
        if (steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0;
            break;
        }
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        RunPendingStarts();
        RunList(kFixed);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep();   // a phase may add systems
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }

    RunPendingStarts();
    RunList(kUpdate);
    scheduler_.ResumeDue();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->TweenPhase();   // a phase may add systems
    RunList(kLate);

    DestroyQueued();
    // Compaction waits until no RunList loop is active, because it moves entries to new positions.
    // Holes made by the scene loads below stay until the next frame, where RunList steps over
    // them.
    CompactLists();
    AdvanceSceneLoads();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();   // a phase may add systems
}

// Repeats until the queue is empty, so a component made live by another's Start gets its own Start
// in the same call. One that is no longer live just leaves the queue; with pendingStart_ cleared,
// OnLive can queue it again. started_ is set before the call, so a Start that throws isn't tried
// again.
void Engine::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            c->pendingStart_ = false;
            if (c->live_ && !c->started_) {
                c->started_ = true;
                Guarded(c, "Start", [c] { c->Start(); });
            }
        }
    }
}

void Engine::RunList(int which) {
    auto& list = lists_[which];
    const size_t n = list.size();   // components made live meanwhile wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Null marks a component that stopped being live since the last compaction. A component
        // made live during Update is already in the LateUpdate list, but is passed over until its
        // Start has run in the next frame.
        if (!c || !c->started_) continue;
        switch (which) {
            case kFixed: Guarded(c, "FixedUpdate", [c] { c->FixedUpdate(); }); break;
            case kUpdate: Guarded(c, "Update", [c] { c->Update(); }); break;
            default: Guarded(c, "LateUpdate", [c] { c->LateUpdate(); }); break;
        }
    }
}

// Closes the holes while keeping the order: [A, null, B, null] becomes [A, B], and B's listIndex_
// goes from 2 to 1. Without that index update, OnNotLive would later blank another component's
// slot.
void Engine::CompactLists() {
    for (int k = 0; k < 3; ++k) {
        if (holes_[k] == 0) continue;
        auto& list = lists_[k];
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (Component* c = list[i]) {
                c->listIndex_[k] = static_cast<int>(out);
                list[out++] = c;
            }
        list.resize(out);
        holes_[k] = 0;
    }
}

// The component must not be live yet, or it would be listed twice. It joins the end of its lists,
// so one that is disabled and enabled again runs after those that stayed live. Start is queued
// only if it has never run.
void Engine::OnLive(Component* c) {
    c->live_ = true;
    ++liveCount_;
    for (int k = 0; k < 3; ++k)
        if (c->hooks_ & kListHook[k]) {
            c->listIndex_[k] = static_cast<int>(lists_[k].size());
            lists_[k].push_back(c);
        }
    if (!c->started_ && !c->pendingStart_) {
        c->pendingStart_ = true;
        pendingStart_.push_back(c);
    }
}

// Slots are blanked rather than erased, so a RunList in progress and the stored indices of other
// components stay right. A pending Start may remain queued; RunPendingStarts drops it on seeing
// live_ false.
void Engine::OnNotLive(Component* c) {
    c->live_ = false;
    --liveCount_;
    for (int k = 0; k < 3; ++k)
        if (c->listIndex_[k] >= 0) {
            lists_[k][static_cast<size_t>(c->listIndex_[k])] = nullptr;
            c->listIndex_[k] = -1;
            ++holes_[k];
        }
}

// Removes the engine's plain pointers to c from the hook lists and the Start queue and stops its
// sequences. It has to run before c is deleted, or the next frame would follow a dangling pointer.
void Engine::ForgetComponent(Component* c) {
    if (c->live_) OnNotLive(c);
    if (c->pendingStart_) {
        std::erase(pendingStart_, c);
        c->pendingStart_ = false;
    }
    scheduler_.StopAll(c);
}

// Walks by index and rereads the size, since a hook may add components to the same object. Awake
// and OnEnable run as a pair for each component, so the second component's Awake comes after the
// first one's OnEnable.
void Engine::Activate(GameObject* go) {
    auto& comps = go->components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!go->activeInHierarchy_) return;   // a hook deactivated it again
        Component* c = comps[i].get();
        if (c->destroyQueued_) continue;
        if (!c->awoken_) {
            // Set before the call, so that a nested Activate, or a hook that throws, doesn't lead
            // to a second Awake.
            c->awoken_ = true;
            Guarded(c, "Awake", [c] { c->Awake(); });
        }
        // Tested after Awake, which may have disabled the component, deactivated the object or
        // already made the component live through a nested call.
        if (c->enabled_ && !c->live_ && go->activeInHierarchy_) {
            OnLive(c);
            Guarded(c, "OnEnable", [c] { c->OnEnable(); });
        }
    }
}

// live_ is already false when OnDisable runs, so isActiveAndEnabled answers false inside the hook.
// Sequences are stopped for components that weren't live as well.
void Engine::Deactivate(GameObject* go) {
    auto& comps = go->components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->live_) {
            OnNotLive(c);
            Guarded(c, "OnDisable", [c] { c->OnDisable(); });
        }
        scheduler_.StopAll(c);
    }
}

void Engine::AddToBatch(GameObject* go) {
    if (go->inBatch_) return;
    go->inBatch_ = true;
    batch_.push_back(go);
}

// Only the outermost call does the work. The list is swapped out and the inBatch_ flags are
// cleared before any hook runs, so hooks can open batches of their own and add the same objects
// again. Objects deleted, deactivated or queued for destruction in the meantime are passed over.
void Engine::EndBatch() {
    if (--batchDepth_ > 0) return;
    std::vector<Ref<GameObject>> batch;
    batch.swap(batch_);
    for (auto& ref : batch)
        if (GameObject* go = ref.get()) go->inBatch_ = false;
    for (auto& ref : batch)
        if (GameObject* go = ref.get(); go && go->activeInHierarchy_ && !go->destroyQueued_) Activate(go);
}

// ---- destruction ----

void Engine::QueueDestroy(Object* o, float delay) {
    // The due time is in scaled time: a delay of 2 asked for at time 10 falls due in the first
    // frame whose time reaches 12, and doesn't advance while the time scale is 0. destroyQueued_
    // isn't set yet, so the object can still be destroyed earlier.
    if (delay > 0.0f) {
        delayedDestroy_.push_back({Ref<Object>(o), Time::timeAsDouble + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        // Tear-down walks the hierarchy through each object's Transform, so it can't go before its
        // object does.
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroy: the Transform of \"{}\" cannot be destroyed; destroy the object instead", c->name());
            return;
        }
        if (c->destroyQueued_) return;
        c->destroyQueued_ = true;
    }
    destroyQueue_.push_back(Ref<Object>(o));
}

// Delayed entries that are due join the ordinary queue first. The queue is then emptied in rounds,
// so whatever OnDisable and OnDestroy hooks destroy goes in this same call. A Ref whose object is
// already gone reads as null and is skipped.
void Engine::DestroyQueued() {
    for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
        if (Time::timeAsDouble >= it->at) {
            if (Object* o = it->object.get()) QueueDestroy(o, 0.0f);
            it = delayedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> queue;
        queue.swap(destroyQueue_);
        for (auto& ref : queue) {
            Object* o = ref.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(go);
            else DestroyComponentNow(static_cast<Component*>(o));
        }
    }
}

// Parents hear before their children, and components that never woke are left out. Marking the
// object first makes QueueDestroy ignore a hook that destroys it again.
void Engine::CallOnDestroy(GameObject* go) {
    go->destroyQueued_ = true;
    for (auto& c : go->components())
        if (c->awoken_) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    const auto& kids = go->transform()->children();
    for (size_t i = 0; i < kids.size(); ++i) CallOnDestroy(kids[i]->gameObject());
}

// Works in three passes over the subtree: OnDisable, then OnDestroy, then deletion, so hooks still
// find the other objects of the tree in place. keep turns null if a hook led to go being deleted,
// and is tested after each pass of hooks. Removing go from its parent or from the scene's roots is
// also what lets the loops in UnloadScene end.
void Engine::DestroyNow(GameObject* go) {
    Ref<GameObject> keep(go);
    go->destroyQueued_ = true;
    if (go->activeInHierarchy_) go->PropagateActive(false);   // OnDisable for the whole subtree
    if (!keep) return;
    CallOnDestroy(go);
    if (!keep) return;
    Transform* t = go->transform();
    if (t->parent()) t->Unlink();
    else go->scene_->RemoveRoot(go);
    DeleteTree(go);
}

// Children are deleted before their parent, each unlinked first so that the loop shrinks. The
// scene gives up ownership through Release before the object's destructor runs.
void Engine::DeleteTree(GameObject* go) {
    Transform* t = go->transform();
    while (!t->children_.empty()) {
        Transform* c = t->children_.back();
        c->Unlink();
        DeleteTree(c->gameObject());
    }
    for (auto& c : go->components_) ForgetComponent(c.get());
    std::unique_ptr<GameObject> owned = go->scene_->Release(go);
    owned.reset();
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->live_) {
        OnNotLive(c);
        Guarded(c, "OnDisable", [c] { c->OnDisable(); });
    }
    scheduler_.StopAll(c);
    if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    // Repeated after the hooks, since they may have made the component live again, queued its
    // Start or started a sequence.
    ForgetComponent(c);
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        // The erase deletes c, so nothing below may touch it. The object's lookups and both change
        // counters follow at once, because caches of component lists count as valid until those
        // counters move.
        comps.erase(it);
        go->ForgetLookups();
        ++go->componentsVersion_;
        NoteComponentListChange();
    }
}

// ---- scenes ----

void Engine::UnloadScene(Scene& scene) {
    scene.loaded_ = false;
    while (!scene.roots_.empty()) DestroyNow(scene.roots_.back());
    // Objects made by OnDestroy hooks of the dying scene go with it too.
    while (!scene.objects_.empty()) DestroyNow(scene.objects_.back()->transform()->root()->gameObject());
}

// The result points into sceneRegistry_ and is good only until a Register call makes that vector
// grow.
const Engine::SceneEntry* Engine::FindScene(std::string_view name) const {
    for (const SceneEntry& e : sceneRegistry_)
        if (e.name == name) return &e;
    return nullptr;
}

const Engine::SceneEntry* Engine::FindScene(int buildIndex) const {
    // A negative index matches nothing, so scenes registered with one can be reached by name only.
    for (const SceneEntry& e : sceneRegistry_)
        if (e.buildIndex == buildIndex && buildIndex >= 0) return &e;
    return nullptr;
}

void Engine::ActivateScene(const SceneEntry& entry) {
    SceneEntry target = entry;   // the registry may change while the builder runs
    UnloadScene(*active_);
    // Carries out what the dying scene's hooks queued, including objects in the persistent scene,
    // before the new scene is built.
    DestroyQueued();
    active_ = std::make_unique<Scene>(target.name, target.buildIndex);
    BeginBatch();
    try {
        target.builder(*active_);
    } catch (const std::exception& e) {
        // After a failed build the new scene stays active with whatever was made so far, as the
        // old one is already gone. Catching here also makes sure EndBatch is reached.
        Log::Error("scene \"{}\" could not be built: {}", target.name, e.what());
    }
    EndBatch();
    if (sceneHistory_.size() == SceneManager::kHistory) sceneHistory_.erase(sceneHistory_.begin());
    sceneHistory_.push_back(target.name);
    ++sceneActivations_;
    Log::Debug("scene \"{}\" is active", target.name);
    // Listeners run after the batch has woken its objects but before their Start, which waits for
    // the next frame.
    for (auto& listener : loadedListeners_) listener(*active_);
}

void Engine::AdvanceSceneLoads() {
    // LoadScene replaces the scene at the end of the frame it was asked in, whatever asynchronous
    // loads are waiting; those were asked for by the scene it replaces and are dropped (they never
    // complete), so that a load held back by a scene that is gone cannot block later ones.
    if (std::any_of(loads_.begin(), loads_.end(), [](const auto& op) { return op->immediate_; })) {
        std::vector<std::shared_ptr<AsyncOperation>> loads;
        // Swapped out first, so a load asked for while a scene is being built lands in the fresh
        // queue and waits for the end of the next frame. If several immediate loads were asked for
        // in one frame, they are carried out in turn and the last one stays.
        loads.swap(loads_);
        for (const auto& op : loads) {
            if (!op->immediate_) {
                Log::Debug("the asynchronous load of \"{}\" was dropped by a scene change", op->scene_);
                op->valid_ = false;
                continue;
            }
            if (const SceneEntry* entry = FindScene(op->scene_)) ActivateScene(*entry);
            op->progress_ = 1.0f;
            op->done_ = true;
        }
        return;
    }
    // Asynchronous loads run one after another: the first is ready (progress 0.9) by the end of
    // the frame it was asked in, and activates at the end of a frame once it is allowed to.
    if (loads_.empty()) return;
    std::shared_ptr<AsyncOperation> op = loads_.front();
    // Each load takes at least two frame ends. Two loads asked for in frame 1 go like this: the
    // first reaches 0.9 at the end of frame 1 and activates at the end of frame 2, the second
    // reaches 0.9 in frame 3 and activates in frame 4. A load that isn't allowed to activate holds
    // back those behind it.
    if (op->progress_ < 0.9f) {
        op->progress_ = 0.9f;
        return;
    }
    if (!op->allowSceneActivation) return;
    loads_.erase(loads_.begin());
    if (const SceneEntry* entry = FindScene(op->scene_)) ActivateScene(*entry);
    op->progress_ = 1.0f;
    op->done_ = true;
}

// Registering a known name replaces its index and builder in place; a scene already built from the
// old builder is left alone.
void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
    Engine& e = Engine::Get();
    for (auto& entry : e.sceneRegistry_)
        if (entry.name == name) {
            entry.buildIndex = buildIndex;
            entry.builder = std::move(builder);
            return;
        }
    e.sceneRegistry_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::Exists(std::string_view name) { return Engine::Get().FindScene(name) != nullptr; }
std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& entry : Engine::Get().sceneRegistry_) names.push_back(entry.name);
    return names;
}
Scene& SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }
const std::vector<std::string>& SceneManager::History() { return Engine::Get().sceneHistory_; }
uint64_t SceneManager::Activations() { return Engine::Get().sceneActivations_; }
void SceneManager::AddLoadedListener(std::function<void(Scene&)> l) {
    Engine::Get().loadedListeners_.push_back(std::move(l));
}

std::shared_ptr<AsyncOperation> Engine::QueueLoad(const SceneEntry* entry, const char* what, std::string_view asked,
                                                  bool immediate) {
    auto op = std::make_shared<AsyncOperation>();
    // The caller gets an operation even for an unknown scene, but it is marked invalid and never
    // queued, so it never becomes done.
    if (!entry) {
        Log::Error("{}: no scene \"{}\" is registered; the current scene stays", what, asked);
        op->valid_ = false;
        return op;
    }
    op->scene_ = entry->name;
    op->immediate_ = immediate;
    loads_.push_back(op);
    return op;
}

void SceneManager::LoadScene(std::string_view name) {
    Engine& e = Engine::Get();
    e.QueueLoad(e.FindScene(name), "LoadScene", name, true);
}

void SceneManager::LoadScene(int buildIndex) {
    Engine& e = Engine::Get();
    // The temporary string lives until the call returns, which is enough because QueueLoad uses it
    // only for its log line.
    e.QueueLoad(e.FindScene(buildIndex), "LoadScene", std::to_string(buildIndex), true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    Engine& e = Engine::Get();
    return e.QueueLoad(e.FindScene(name), "LoadSceneAsync", name, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    Engine& e = Engine::Get();
    return e.QueueLoad(e.FindScene(buildIndex), "LoadSceneAsync", std::to_string(buildIndex), false);
}

// ---- quitting ----

static void CollectLive(Transform* t, std::vector<Ref<Component>>& out) {
    for (auto& c : t->gameObject()->components())
        if (c->isActiveAndEnabled()) out.emplace_back(c.get());
    for (Transform* child : t->children()) CollectLive(child, out);
}

// Components live when the call begins; one destroyed by an earlier one's handler is skipped.
std::vector<Ref<Component>> Engine::LiveComponents() const {
    std::vector<Ref<Component>> live;
    for (Scene* s : {active_.get(), persistent_.get()})
        for (GameObject* root : s->GetRootGameObjects()) CollectLive(root->transform(), live);
    return live;
}

void Engine::Quit() {
    if (quitRequested_) return;
    for (auto& ref : LiveComponents())
        if (Component* c = ref.get()) Guarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    quitRequested_ = true;
}

// The list is taken before the first handler runs, so a component that an earlier handler merely
// disabled is still called.
void Engine::Focus(bool hasFocus) {
    for (auto& ref : LiveComponents())
        if (Component* c = ref.get()) Guarded(c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
}

// ---- prefabs ----

// Builds the prefab as one batch; the placement, when given, is applied before Awake runs.
static GameObject* Build(const Prefab& prefab, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    Engine& e = Engine::Get();
    if (!prefab.build) {
        Log::Error("Instantiate: prefab \"{}\" has no builder", prefab.name);
        return nullptr;
    }
    e.BeginBatch();
    GameObject* root = nullptr;
    try {
        root = prefab.build(parent);
    } catch (const std::exception& ex) {
        // The exception is held here so that EndBatch is reached; otherwise batchDepth_ would stay
        // above zero and later batches would never wake their objects.
        Log::Error("Instantiate: prefab \"{}\" could not be built: {}", prefab.name, ex.what());
    }
    if (root) {
        root->name = prefab.name + "(Clone)";
        // position and rotation come as a pair, both given or both null, so testing one covers the
        // other.
        if (position) root->transform()->SetPositionAndRotation(*position, *rotation);
    }
    e.EndBatch();
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Build(prefab, parent, nullptr, nullptr); }

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Build(prefab, parent, &position, &rotation);
}

// Takes off one suffix at most: "Coin(Clone)" has 11 characters, the suffix 7, and the first 4
// remain. The length test comes first because the unsigned subtraction would wrap on shorter
// names.
std::string StripClone(std::string name) {
    constexpr std::string_view kClone = "(Clone)";
    if (name.size() >= kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0)
        name.resize(name.size() - kClone.size());
    return name;
}

}  // namespace rh
