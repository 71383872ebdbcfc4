#pragma once
#include <cstdint>
// Scenes are builders registered by name (and build number); loading one replaces the active
// scene: the old scene's objects are destroyed first, then the builder makes the new ones.
// Objects marked DontDestroyOnLoad live in a separate scene that is never unloaded.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

class GameObject;
class Engine;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    Scene(std::string name, int buildIndex);
    ~Scene();

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend void DontDestroyOnLoad(GameObject*);
    void Adopt(std::unique_ptr<GameObject> go);   // takes ownership (object and not its children)
    std::unique_ptr<GameObject> Release(GameObject* go);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void MoveRoot(GameObject* go, int index);

    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> objects_;   // every object of the scene, any depth
    std::vector<GameObject*> roots_;                      // in hierarchy order
};

using SceneBuilder = std::function<void(Scene&)>;

// An asynchronous scene load. It reaches progress 0.9 once the scene is ready; with
// allowSceneActivation it then activates at the end of a frame (progress 1, isDone).
class AsyncOperation {
public:
    bool allowSceneActivation = true;
    int priority = 0;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return scene_; }

private:
    friend class Engine;
    std::string scene_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool valid_ = true;        // false for an unknown scene: it never progresses
    bool immediate_ = false;   // LoadScene: activate at the end of this frame
};

class SceneManager {
public:
    // buildIndex -1 registers a scene that is only loaded by name.
    static void Register(std::string name, int buildIndex, SceneBuilder builder);
    static bool Exists(std::string_view name);
    static std::vector<std::string> RegisteredNames();   // in registration order
    static Scene& GetActiveScene();
    // Loads at the end of the current frame. An unknown name or number is logged and changes nothing.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Names of the newest kHistory scenes activated, in order (from the boot scene on, until there
    // are more): a game that runs for days keeps its memory flat.
    static constexpr size_t kHistory = 256;
    static const std::vector<std::string>& History();
    // Scenes activated so far, all of them counted: what changes when the scene changes.
    static uint64_t Activations();
    // Called after each scene became active (its objects made and awake).
    static void AddLoadedListener(std::function<void(Scene&)> listener);
};

}  // namespace rh
