#pragma once
// The core framework's assets: the boot scene "beginLogo" (build number 0) and the loading scene
// "beginLoading" (build number 1), the shared parents template "UI/Allparent", the notice
// template "UI/inforShow", the game's sound list, and placeholder scenes for the menu, the
// tutorial and the battle scenes named by the stage table. Drawn in the game's style (content/style).
#include <string>
#include <vector>

namespace rh {
class GameObject;
class Transform;
}

namespace rh::content {

// Everything above. Call once per engine.
void RegisterCore();

// "beingUI", "teacher" and one scene per distinct Stage::stageMap of "Configs/Stages" (read
// without touching the player's store). Each is a titled screen with the scene's framework
// objects (Manager, AudioManager). Only names that no scene has yet are registered, and an area
// that builds a real scene registers it over the placeholder, so the order of registration does
// not matter.
void RegisterPlaceholderScenes();

// ---- pieces for scene layouts ----
// A Manager (quit flag, shared parents) and an AudioManager with the game's sound list, on one
// object named "Manager" under `parent` (null: a root of the scene).
GameObject* AddFrameworkObjects(Transform* parent = nullptr);
// The engine clip id of every sound number, in order (AudioManager::allMusic).
std::vector<int> GameSoundList();

}  // namespace rh::content
