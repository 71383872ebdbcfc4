#pragma once
// The settings dialog of the main menu: the language (Chinese or English) and the switches of
// the background music and the sound effects. Every choice is saved at once and takes effect at
// once; a language change posts "ChangeLanguage", on which every translated text redraws.
//
// Marks: a tick on the chosen language, and a cross on music or sound while it is off. A stored
// music or sound value other than 0 or 1 (a hand-edited record, or the value 2 that the battle
// start holds briefly) shows as off, and its button turns it on.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace rh {

class SetPanel : public Component {
public:
    Ref<GameObject> cnDuiHao;      // tick on the Chinese button
    Ref<GameObject> engDuiHao;     // tick on the English button
    Ref<GameObject> musicDuiHao;   // shown while the music is off
    Ref<GameObject> seDuiHao;      // shown while the sound effects are off

    void Start() override;         // the marks follow the record

    // ---- bound to the dialog's buttons (each plays the click first) ----
    void CNButtonClick();
    void EngButtonClick();
    void MusicButtonClick();
    void SEButtonClick();
    void CloseButton();

private:
    void ChooseLanguage(int language);
    void ShowMarks();
};

}  // namespace rh
