#pragma once
// Small shared steps of the battle flow's components: sounds through the scene's sound front end
// (a scene without one is silent), pooled objects placed and shown, and damage read from a name.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "game/core/Hero.h"
#include "game/core/SceneFlow.h"
#include "game/core/SoundList.h"

namespace rh {
class Collider;
}

namespace rh::battle {

void PlaySound(Sound id, float volume = 1.0f);
void PlayLoop(Sound id, float volume = 1.0f);
void StopLoop(Sound id);
void ClickSound();
// One of the sounds of an enemy coming up, at random.
void PlayAppearSound();

// Takes `key` (template `path`) from the pool under `parent`, puts it at `position` with
// `rotation` and shows it. Null when the template does not exist (the pool logs it).
GameObject* ShowPooled(std::string_view key, std::string_view path, Transform* parent, const Vector3& position,
                       const Quaternion& rotation);
// The same under the shared effect parent.
GameObject* ShowEffect(std::string_view key, std::string_view path, const Vector3& position,
                       const Quaternion& rotation);
// The same for a template kept under its own name (the pool's convention), KeyOf(path).
GameObject* ShowEffect(std::string_view path, const Vector3& position, const Quaternion& rotation);

// What every enemy and boss does on a hit, from the effect parent at `position` with `rotation`:
// a bullet's effect and sound by the tag of its collider ("lightbullet" lightning, "firebullet"
// flame, any other the ordinary hit); damage from outside a bullet shows lightning while the
// hero's gun is the lightning gun, the ordinary hit otherwise. Each answers the effect.
GameObject* ShowBulletHit(std::string_view tag, const Vector3& position, const Quaternion& rotation);
GameObject* ShowOtherHit(const Vector3& position, const Quaternion& rotation);
// A collider `other` staying in the volume of an enemy standing at `self` that walks: a robot
// decoy (tag "robot") becomes its target, and closer than a random 1.6 to 2.2 units it is to stop
// and attack the robot (true).
bool RobotTaunt(const Collider& other, const Vector3& self, Vector3& targetPos);

// The template of a stage's born effect (Stage::bornEffect, its pool key).
std::string BornEffectPath(std::string_view bornEffect);
// The model template of a hero row.
std::string HeroModelPath(const Hero& hero);

// A template's name, the last segment of its path ("little/King Kong/boss_on" -> "boss_on"):
// the key it is pooled under unless its user says otherwise.
std::string_view KeyOf(std::string_view path);

// The damage a bullet, blast or grenade carries: its group's object name as a decimal integer
// ("12.5" carries its integer part, 12). A name that is not a number counts as no damage.
int32_t DamageFromName(std::string_view name);

// The hero table's row `index`, clamped to the table (a record past it uses the last row); null
// when the table is empty.
const Hero* HeroRow(int index);

inline constexpr std::string_view kMenuScene = flow::kMenuScene;
bool InMenuScene();
// The tutorial's own battle ("teacher") is being played. Its lessons (Date::newHandTeacherNum 1
// to 3) change how enemies count and whether the overheat gauge shows; a stage played while the
// tutorial is still to come counts and shows as always, so that it can be won.
bool InTutorialScene();

// The stage row being played: Date::nowLv clamped to the stage table (a record that points past
// the table plays the last stage). 0 when the table is empty.
int32_t PlayedStageIndex();
// "Configs/Stages: stageArray[i]", for messages about a stage row's data.
std::string StageRowName(int32_t index);

// The gold for killing `dead` of `total` enemies of a stage paying `awardsSum`: the share in
// single precision times the award, rounded to the nearest integer (halves to even) and kept in
// [1, 1 000 000 000]. A battle with no enemies to kill pays nothing (and divides by nothing).
double KilledShareReward(int32_t dead, int32_t total, int32_t awardsSum);

}  // namespace rh::battle
