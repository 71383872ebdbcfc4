/*
 * Shows the stored settings as marks and slider positions, and turns button presses and slider
 * moves into stored values. The handlers that change a setting by button write it and then call
 * ShowMarks, which redraws from storage, so the marks hold no state of their own. Language, music
 * and sound effects are fields of the GameDate record and need SaveInfor after the write; the
 * others go through PlayerSettings setters.
 */
#include "game/menus/SetPanel.h"

#include "game/battle/BattleFx.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/PlayerSettings.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {

constexpr int kChinese = 1;   // Date::language
constexpr int kEnglish = 2;

void Show(GameObject* mark, bool on) {
    if (mark) mark->SetActive(on);
}

// Ticks by choice: the one at `chosen` shown, the others hidden.
void Tick(const std::vector<Ref<GameObject>>& marks, int chosen) {
    // A `chosen` outside the list hides all the ticks; with three marks and `chosen` 1, only the
    // middle one shows.
    for (size_t i = 0; i < marks.size(); ++i) Show(marks[i], static_cast<int>(i) == chosen);
}

// Step and Volume are inverses: a stored 0.7 puts the slider at 7, and a slider at 7 stores 0.7.
float Step(float volume) { return volume * static_cast<float>(SetPanel::kVolumeSteps); }
float Volume(float step) { return step / static_cast<float>(SetPanel::kVolumeSteps); }

}  // namespace

void SetPanel::Start() { ShowMarks(); }

void SetPanel::ShowMarks() {
    const Date& date = GameDate::Instance().date;
    // Any other stored language leaves both ticks as they were.
    if (date.language == kChinese || date.language == kEnglish) {
        Show(cnDuiHao, date.language == kChinese);
        Show(engDuiHao, date.language == kEnglish);
    }
    Show(musicDuiHao, date.music != 1);
    Show(seDuiHao, date.se != 1);
    const PlayerSettings& settings = PlayerSettings::Get();
    Tick(visionDuiHao, static_cast<int>(settings.colourVision()));
    Tick(textSizeDuiHao, static_cast<int>(settings.textSize()));
    Show(shakeDuiHao, !settings.screenShake());
    Show(jitterDuiHao, !settings.viewJitter());
    // Set without notifying, or drawing the stored value would run the change handlers, write it
    // back and play the click.
    if (Slider* s = musicSlider) s->SetValueWithoutNotify(Step(settings.musicVolume()));
    if (Slider* s = soundSlider) s->SetValueWithoutNotify(Step(settings.soundVolume()));
}

void SetPanel::CNButtonClick() { ChooseLanguage(kChinese); }
void SetPanel::EngButtonClick() { ChooseLanguage(kEnglish); }

void SetPanel::ChooseLanguage(int language) {
    battle::ClickSound();
    GameDate& game = GameDate::Instance();
    game.date.language = language;
    game.SaveInfor();
    // The record is written before the post, so a text that redraws on the message reads the new
    // language.
    ShowMarks();
    cmessage_center::Post(msg::kChangeLanguage);
}

void SetPanel::MusicButtonClick() {
    battle::ClickSound();
    GameDate& game = GameDate::Instance();
    // Only 1 counts as on, so 0 and 2 both become 1 here. Without an AudioManager the stored
    // switch still flips.
    const bool turnOff = game.date.music == 1;
    game.date.music = turnOff ? 0 : 1;
    if (AudioManager* audio = AudioManager::Instance) {
        if (turnOff) audio->StopBgMusci();
        else audio->PlayBgMusic();
    }
    game.SaveInfor();
    ShowMarks();
}

void SetPanel::SEButtonClick() {
    battle::ClickSound();
    GameDate& game = GameDate::Instance();
    game.date.se = game.date.se == 1 ? 0 : 1;
    game.SaveInfor();
    ShowMarks();
}

void SetPanel::ColourVisionClick(int vision) {
    battle::ClickSound();
    // An index outside the enum is dropped before the cast; the click and the redraw happen either
    // way.
    if (vision >= 0 && vision < kColourVisions) PlayerSettings::Get().SetColourVision(static_cast<ColourVision>(vision));
    ShowMarks();
}

void SetPanel::TextSizeClick(int size) {
    battle::ClickSound();
    if (size == static_cast<int>(TextSize::Normal) || size == static_cast<int>(TextSize::Large))
        PlayerSettings::Get().SetTextSize(static_cast<TextSize>(size));
    ShowMarks();
}

void SetPanel::ShakeButtonClick() {
    battle::ClickSound();
    PlayerSettings& settings = PlayerSettings::Get();
    settings.SetScreenShake(!settings.screenShake());
    ShowMarks();
}

void SetPanel::JitterButtonClick() {
    battle::ClickSound();
    PlayerSettings& settings = PlayerSettings::Get();
    settings.SetViewJitter(!settings.viewJitter());
    ShowMarks();
}

void SetPanel::MusicVolumeChange(float step) { PlayerSettings::Get().SetMusicVolume(Volume(step)); }

void SetPanel::SoundVolumeChange(float step) {
    PlayerSettings::Get().SetSoundVolume(Volume(step));
    battle::ClickSound();   // at the new loudness
}

void SetPanel::CloseButton() {
    battle::ClickSound();
    gameObject()->SetActive(false);
}

}  // namespace rh
