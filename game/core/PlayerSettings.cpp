/*
 * Loads six player settings from the preference store when the service is constructed, and writes
 * each one back as its setter runs. A setter changes the member before the stored key; those for
 * colours, text size and music volume then call Apply, which reads the members and hands them on.
 * Shake, jitter and sound volume are only kept here for others to read. The constructor does not
 * call Apply, so loaded values reach the engine only once something else does.
 */
#include "game/core/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/PaletteSwap.h"
#include "engine/ui/TextLayout.h"
#include "game/core/AudioSourcePool.h"

namespace rh {
namespace {

// The stored whole number under `key` when it lies in [lo, hi]; otherwise (a value of another
// type, or out of range) `fallback`, reported.
int StoredInt(std::string_view key, int lo, int hi, int fallback) {
    if (!PlayerPrefs::HasKey(key)) return fallback;
    // This default lies outside every range asked for here, so a value GetInt cannot read ends in
    // the warning below.
    constexpr int kUnread = std::numeric_limits<int>::min();
    const int v = PlayerPrefs::GetInt(key, kUnread);
    if (v >= lo && v <= hi) return v;
    Log::Warning("settings: the stored \"{}\" is not a whole number from {} to {}; {} is used until it is set again", key, lo, hi,
                 fallback);
    return fallback;
}

float StoredVolume(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) return 1.0f;
    const float v = PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (v >= 0.0f && v <= 1.0f) return v;   // NaN fails both
    Log::Warning("settings: the stored \"{}\" is not a number from 0 to 1; 1 is used until it is set again", key);
    return 1.0f;
}

}  // namespace

PlayerSettings& PlayerSettings::Get() { return Engine::Get().Service<PlayerSettings>(); }

// The range check comes before the casts: a stored colourVision of 7 becomes 0, Off, and never an
// enumerator that does not exist.
PlayerSettings::PlayerSettings()
    : colourVision_(static_cast<ColourVision>(StoredInt(kColourVisionKey, 0, kColourVisions - 1, 0))),
      textSize_(static_cast<TextSize>(StoredInt(kTextSizeKey, 0, 1, 0))),
      screenShake_(StoredInt(kScreenShakeKey, 0, 1, 1) == 1),
      viewJitter_(StoredInt(kViewJitterKey, 0, 1, 1) == 1),
      musicVolume_(StoredVolume(kMusicVolumeKey)),
      soundVolume_(StoredVolume(kSoundVolumeKey)) {}

void PlayerSettings::SetColourVision(ColourVision v) {
    colourVision_ = v;
    PlayerPrefs::SetInt(kColourVisionKey, static_cast<int>(v));
    Apply();
}

void PlayerSettings::SetTextSize(TextSize s) {
    textSize_ = s;
    PlayerPrefs::SetInt(kTextSizeKey, static_cast<int>(s));
    Apply();
}

void PlayerSettings::SetScreenShake(bool on) {
    screenShake_ = on;
    PlayerPrefs::SetInt(kScreenShakeKey, on ? 1 : 0);
}

void PlayerSettings::SetViewJitter(bool on) {
    viewJitter_ = on;
    PlayerPrefs::SetInt(kViewJitterKey, on ? 1 : 0);
}

void PlayerSettings::SetMusicVolume(float volume) {
    // std::clamp would pass NaN through, so non-finite input becomes 1 first; 1.5 also gives 1,
    // and -0.2 gives 0.
    musicVolume_ = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    PlayerPrefs::SetFloat(kMusicVolumeKey, musicVolume_);
    Apply();
}

void PlayerSettings::SetSoundVolume(float volume) {
    soundVolume_ = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    PlayerPrefs::SetFloat(kSoundVolumeKey, soundVolume_);
}

void PlayerSettings::Apply() const {
    PaletteSwap::Get().Use(static_cast<int>(colourVision_));
    TextScale::Set(textSize_ == TextSize::Large ? kLargeTextScale : 1.0f);
    // The loops that play now (later sounds read the volumes as they start); no pool is made here.
    Engine& e = Engine::Get();
    // The persistent scene is searched first, and only the first active pool found is updated.
    for (const Scene* scene : {&e.persistentScene(), &e.activeScene()})
        if (AudioSourcePool* pool = detail::FirstLiveIn<AudioSourcePool>(*scene)) {
            pool->ApplyMusicVolume();
            return;
        }
}

}  // namespace rh
