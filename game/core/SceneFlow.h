#pragma once
// The changes of scene, made the same way by every caller. Every change goes through the loading
// scene: Sys::sceneName names the target, and the loading scene (build number 1) opens at the end
// of the frame and loads it.
#include <string_view>

namespace rh {
class AsyncOperation;
}

namespace rh::flow {

inline constexpr int kLoadingScene = 1;                      // build number of "beginLoading"
inline constexpr std::string_view kMenuScene = "beingUI";
inline constexpr std::string_view kTutorialScene = "teacher";

// What callers do before they leave the menu or a battle: the object pool emptied and every child
// of the shared enemy parent destroyed.
void ClearSceneObjects();

// Sys::sceneName = `scene`, then the loading scene opens.
void LoadThroughLoading(std::string_view scene);

// What the menu's start button does for stage `index` (0-based): ClearSceneObjects, the
// background music stopped, Date::nowLv = `index` clamped to the stage table (a record past the
// table plays the last stage), the record saved, and the loading scene opened on that stage's
// stageMap. Answers the stage index played; -1 (logged, nothing changed) when the stage table
// is empty.
int OpenStage(int index);

// One frame of a load that the boot and loading screens hold back: keeps `operation` from
// activating, adds half of `seconds` to `progress`, and lets the scene in (answers true) once it
// is loaded (done, or its own progress at least 0.9) and `progress` has reached 1. A screen that
// advances by the frame time therefore stays at least two seconds.
bool AdvanceHeldLoad(AsyncOperation& operation, float& progress, float seconds);

}  // namespace rh::flow
