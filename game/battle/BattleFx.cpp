/*
 * Gives battle components their common steps: playing sounds, showing pooled effects, and turning
 * names, table indexes and kill counts into bounded values. The effect helpers narrow down to one
 * another, from a hit's tag to a template path, its pool key and finally the placed object. No
 * state is kept here; it is read from the audio manager, Sys, GameDate and the shared effect
 * parent on each call.
 */
#include "game/battle/BattleFx.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Sys.h"

namespace rh::battle {

void PlaySound(Sound id, float volume) {
    if (AudioManager* a = AudioManager::Instance) a->PlayNoLoopMusic(id, volume);
}

void PlayLoop(Sound id, float volume) {
    if (AudioManager* a = AudioManager::Instance) a->PlayLoopMusic(id, volume);
}

void StopLoop(Sound id) {
    if (AudioManager* a = AudioManager::Instance) a->StopLoopMusic(id);
}

void PlayAppearSound() {
    // The pick indexes the list directly, so the upper bound has to be exclusive and the list must
    // not be empty.
    const int pick = Random::Range(0, static_cast<int>(kEnemyAppearSounds.size()));
    PlaySound(kEnemyAppearSounds[static_cast<size_t>(pick)]);
}

void ClickSound() {
    if (AudioManager* a = AudioManager::Instance) a->ClickButtonMusic();
}

GameObject* ShowPooled(std::string_view key, std::string_view path, Transform* parent, const Vector3& position,
                       const Quaternion& rotation) {
    GameObject* go = Sys::Instance().Get(key, path, parent);
    if (!go) return nullptr;
    // Placed before it is activated, so whatever starts on being shown already sees the new
    // position and not the one from its previous use.
    go->transform()->SetPositionAndRotation(position, rotation);
    go->SetActive(true);
    return go;
}

GameObject* ShowEffect(std::string_view key, std::string_view path, const Vector3& position,
                       const Quaternion& rotation) {
    return ShowPooled(key, path, GameParentManager::effectParent.get(), position, rotation);
}

GameObject* ShowEffect(std::string_view path, const Vector3& position, const Quaternion& rotation) {
    return ShowEffect(KeyOf(path), path, position, rotation);
}

GameObject* ShowBulletHit(std::string_view tag, const Vector3& position, const Quaternion& rotation) {
    if (tag == "lightbullet") {
        PlaySound(Sound::EnemyHitByLightning);
        return ShowEffect("little/雷击受击", position, rotation);
    }
    if (tag == "firebullet") {
        PlaySound(Sound::EnemyHitByFlame);
        return ShowEffect("little/喷火受击", position, rotation);
    }
    PlaySound(Sound::EnemyHit);
    return ShowEffect("little/enemyHurtEffect", position, rotation);
}

GameObject* ShowOtherHit(const Vector3& position, const Quaternion& rotation) {
    constexpr int kLightningGun = 3;   // Sys::attackType of the lightning gun
    // Goes through the bullet branches by passing a tag, so a change to the lightning effect or
    // sound there applies here too.
    return ShowBulletHit(Sys::Instance().attackType == kLightningGun ? "lightbullet" : "", position, rotation);
}

bool RobotTaunt(const Collider& other, const Vector3& self, Vector3& targetPos) {
    if (!other.CompareTag("robot")) return false;
    // Written for a robot at any distance, even when the answer is false, so the enemy can walk
    // towards it; for other colliders targetPos stays untouched.
    targetPos = other.transform()->position();
    // The limit is drawn anew on each call: at distance 2.0 the answer may be false now and true
    // on the next call, while below 1.6 it is true.
    return Vector3::Distance(self, targetPos) < Random::Range(1.6f, 2.2f);
}

std::string BornEffectPath(std::string_view bornEffect) { return fmt::format("little/{}", bornEffect); }

std::string HeroModelPath(const Hero& hero) { return "HeroModel/" + hero.model; }

// The result is a view into `path` and must not outlive its characters. A path without a slash is
// its own key.
std::string_view KeyOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int32_t DamageFromName(std::string_view name) {
    int32_t value = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, value);
    // Covers names that do not start with a number and those too large for 32 bits, such as
    // "3000000000". A leading minus is accepted, so "-5" gives -5.
    if (ec != std::errc()) return 0;
    // Must come before the test of *ptr, because at the end of the name there is no character to
    // read.
    if (ptr == end) return value;
    // "12.5" carries 12: a fraction is cut off, as a cast to an integer does.
    if (*ptr != '.' || !std::all_of(ptr + 1, end, [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return value;
}

const Hero* HeroRow(int index) {
    const auto& heroes = GameDate::Instance().heroManager.heroArray;
    // An empty table has to leave first: the upper bound below would be -1, and std::clamp
    // requires it not to be under the lower one. With five rows, index 9 gives row 4 and index -1
    // gives row 0.
    if (heroes.empty()) return nullptr;
    return &heroes[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(heroes.size()) - 1))];
}

bool InMenuScene() { return Sys::Instance().sceneName == kMenuScene; }

bool InTutorialScene() { return Sys::Instance().sceneName == flow::kTutorialScene; }

int32_t PlayedStageIndex() {
    const GameDate& g = GameDate::Instance();
    const int32_t last = static_cast<int32_t>(g.stages.stageArray.size()) - 1;
    return last < 0 ? 0 : std::clamp(g.date.nowLv, 0, last);
}

double KilledShareReward(int32_t dead, int32_t total, int32_t awardsSum) {
    if (total <= 0) return 0.0;
    // Example: 5 of 20 enemies give a share of 0.25, which for an award of 300 pays 75.
    const float share = static_cast<float>(dead) / static_cast<float>(total);
    const float reward = Mathf::Round(share * static_cast<float>(awardsSum));
    // The lower bound applies after rounding, so a battle with enemies pays at least 1 even when
    // none was killed.
    return std::clamp(static_cast<double>(reward), 1.0, 1'000'000'000.0);
}

std::string StageRowName(int32_t index) { return fmt::format("{}: stageArray[{}]", Stages::kAssetPath, index); }

}  // namespace rh::battle
