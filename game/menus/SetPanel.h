#pragma once
// The settings dialog of the main menu: the language (Chinese or English), the switches of the
// background music and the sound effects with their volumes, the colours for the player's colour
// vision, the text size, and whether the view shakes and jitters. Every choice is saved at once
// and takes effect at once; a language change posts "ChangeLanguage", on which every translated
// text redraws. Language, music and sound live in the record; the rest in PlayerSettings.
//
// Marks: a tick on the chosen language, colour vision and text size, and a cross on music, sound,
// shake or jitter while it is off. A stored music or sound value other than 0 or 1 (a hand-edited
// record, or the value 2 that the battle start holds briefly) shows as off, and its button turns
// it on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace rh {

class SetPanel : public Component {
public:
    static constexpr int kVolumeSteps = 10;   // a volume slider runs 0..kVolumeSteps, tenths of full loudness

    Ref<GameObject> cnDuiHao;      // tick on the Chinese button
    Ref<GameObject> engDuiHao;     // tick on the English button
    Ref<GameObject> musicDuiHao;   // shown while the music is off
    Ref<GameObject> seDuiHao;      // shown while the sound effects are off
    std::vector<Ref<GameObject>> visionDuiHao;     // tick on the chosen colour vision, by ColourVision
    std::vector<Ref<GameObject>> textSizeDuiHao;   // tick on the chosen text size, by TextSize
    Ref<GameObject> shakeDuiHao;   // shown while screen shake is off
    Ref<GameObject> jitterDuiHao;  // shown while view jitter is off
    Ref<Slider> musicSlider;       // 0..kVolumeSteps, whole numbers
    Ref<Slider> soundSlider;

    void Start() override;         // the marks and sliders follow what is stored

    // ---- bound to the dialog's buttons (each plays the click first) ----
    void CNButtonClick();
    void EngButtonClick();
    void MusicButtonClick();
    void SEButtonClick();
    void ColourVisionClick(int vision);   // a ColourVision
    void TextSizeClick(int size);         // a TextSize
    void ShakeButtonClick();
    void JitterButtonClick();
    void CloseButton();
    // ---- bound to the sliders' changes (the sound slider plays the click at its new volume) ----
    void MusicVolumeChange(float step);
    void SoundVolumeChange(float step);

private:
    void ChooseLanguage(int language);
    void ShowMarks();
};

}  // namespace rh
