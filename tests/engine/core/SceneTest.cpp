/*
 * Loads registered scenes directly and asynchronously and checks when the switch takes effect,
 * what survives it and how it is recorded in the history. The fixture registers two small scenes
 * whose builders create objects with known names, so GameObject::Find tells which scene is loaded.
 * Loads are only requests until a frame runs, so each test calls engine.Frame before it looks for
 * results.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rh {
namespace {

struct Marker : Component {
    // Static, so the count outlives the destroyed components. It also outlives a test, which is
    // why the fixture resets it.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class Scenes : public ::testing::Test {
protected:
    Scenes() {
        SceneManager::Register("boot", 0, [](Scene&) { GameObject::Create("bootThing")->AddComponent<Marker>(); });
        SceneManager::Register("menu", 1, [](Scene&) { GameObject::Create("menuThing"); });
        Marker::destroyed = 0;
    }
    Engine engine;
};

TEST_F(Scenes, LoadSceneReplacesTheActiveSceneAtFrameEnd) {
    SceneManager::LoadScene("boot");
    // The builder has not run yet; the request waits for the frame.
    EXPECT_EQ(GameObject::Find("bootThing"), nullptr);
    engine.Frame(0.0f);
    EXPECT_NE(GameObject::Find("bootThing"), nullptr);
    GameObject* kept = GameObject::Create("kept");
    // Detaches the object from the active scene, so that the load of "menu" leaves it alone.
    DontDestroyOnLoad(kept);
    // Index 1 is the number under which the fixture registered "menu".
    SceneManager::LoadScene(1);
    engine.Frame(0.0f);
    EXPECT_EQ(GameObject::Find("bootThing"), nullptr);
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_NE(GameObject::Find("menuThing"), nullptr);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(SceneManager::History(), (std::vector<std::string>{"boot", "menu"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
}

TEST_F(Scenes, AsyncLoadHoldsActivation) {
    auto op = SceneManager::LoadSceneAsync("menu");
    // Must be set before the first frame, or the load could finish and activate.
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
    // Progress stops at 0.9 while activation is held; the last tenth stands for the activation
    // itself.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("menuThing"), nullptr);
    op->allowSceneActivation = true;
    engine.Frame(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("menuThing"), nullptr);
}

// A load held back by a scene (a loading screen waiting for its bar) must not block a LoadScene
// that replaces that scene; the held load is dropped with its scene.
TEST_F(Scenes, LoadSceneGoesPastAHeldAsynchronousLoadAndDropsIt) {
    auto held = SceneManager::LoadSceneAsync("boot");
    held->allowSceneActivation = false;
    engine.Frame(0.1f);
    SceneManager::LoadScene("menu");
    engine.Frame(0.1f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
    // Releasing the hold now must have no effect, as the load was dropped along with the scene it
    // would have followed.
    held->allowSceneActivation = true;
    auto later = SceneManager::LoadSceneAsync("boot");
    for (int i = 0; i < 3; ++i) engine.Frame(0.1f);
    EXPECT_FALSE(held->isDone());
    EXPECT_TRUE(later->isDone());
    // "boot" appears once, through the later load. If the dropped one had still run, it would be
    // listed twice.
    EXPECT_EQ(SceneManager::History(), (std::vector<std::string>{"menu", "boot"}));
}

TEST_F(Scenes, UnknownSceneIsReportedAndChangesNothing) {
    GameObject::Create("here");
    Log::ClearHistory();
    SceneManager::LoadScene("nowhere");
    auto op = SceneManager::LoadSceneAsync("nowhere2");
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_TRUE(Log::HistoryContains("\"nowhere\""));
    EXPECT_TRUE(Log::HistoryContains("\"nowhere2\""));
    // An unknown name still yields an operation object, but one that has not completed after two
    // frames. Code that waits for isDone() has to reckon with that.
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("here"), nullptr);
}

}  // namespace
}  // namespace rh
