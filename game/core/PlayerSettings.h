#pragma once
// The player's settings beyond the record's language, music and sound switches: the colours for
// the player's colour vision, the text size, whether the view shakes and jitters, and the music
// and sound volumes. Each lives under a preference key of its own (the Date record's members
// stay as they are), is read from the store on first use and saved the moment it changes; every
// change takes effect at once (Apply).
//
//   key            value     meaning                                           default
//   colourVision   integer   0 the game's colours, 1 protanopia, 2 deuteranopia,    0
//                            3 tritanopia (the palettes of content/style)
//   textSize       integer   0 normal, 1 large                                      0
//   screenShake    integer   1 the camera shakes on blasts, 0 it stays still        1
//   viewJitter     integer   1 the view jitters on hits, 0 it stays still           1
//   musicVolume    float     0..1, the music's loudness                              1
//   soundVolume    float     0..1, the sound effects' loudness                       1
//
// A stored value that cannot be read or lies out of its range (a hand-edited store) is reported
// in the log, naming the key, and read as its default; the store keeps it until the player
// changes that setting.
#include <cstdint>
#include <string_view>

namespace rh {

enum class ColourVision : int32_t { Off, Protanopia, Deuteranopia, Tritanopia };
inline constexpr int32_t kColourVisions = 4;
enum class TextSize : int32_t { Normal, Large };

class PlayerSettings {
public:
    static constexpr std::string_view kColourVisionKey = "colourVision";
    static constexpr std::string_view kTextSizeKey = "textSize";
    static constexpr std::string_view kScreenShakeKey = "screenShake";
    static constexpr std::string_view kViewJitterKey = "viewJitter";
    static constexpr std::string_view kMusicVolumeKey = "musicVolume";
    static constexpr std::string_view kSoundVolumeKey = "soundVolume";
    // How much larger texts are drawn with the large text size (each still no larger than its
    // shape allows, engine/ui/TextLayout.h).
    static constexpr float kLargeTextScale = 1.25f;

    // The running engine's settings (an engine service): read from the store on first use.
    static PlayerSettings& Get();
    PlayerSettings();

    ColourVision colourVision() const { return colourVision_; }
    TextSize textSize() const { return textSize_; }
    bool screenShake() const { return screenShake_; }
    bool viewJitter() const { return viewJitter_; }
    float musicVolume() const { return musicVolume_; }   // 0..1
    float soundVolume() const { return soundVolume_; }   // 0..1

    // Each saves its key and takes effect at once. Volumes are clamped to 0..1.
    void SetColourVision(ColourVision v);
    void SetTextSize(TextSize s);
    void SetScreenShake(bool on);
    void SetViewJitter(bool on);
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);

    // Hands every setting to the engine (the palette the passes draw with, the text scale) and
    // to the sounds that play now (the volume of the looping music).
    void Apply() const;

private:
    ColourVision colourVision_ = ColourVision::Off;
    TextSize textSize_ = TextSize::Normal;
    bool screenShake_ = true;
    bool viewJitter_ = true;
    float musicVolume_ = 1.0f;
    float soundVolume_ = 1.0f;
};

}  // namespace rh
