#include "game/menus/SetPanel.h"

#include "game/battle/BattleFx.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {

constexpr int kChinese = 1;   // Date::language
constexpr int kEnglish = 2;

void Show(GameObject* mark, bool on) {
    if (mark) mark->SetActive(on);
}

}  // namespace

void SetPanel::Start() { ShowMarks(); }

void SetPanel::ShowMarks() {
    const Date& date = GameDate::Instance().date;
    if (date.language == kChinese || date.language == kEnglish) {
        Show(cnDuiHao, date.language == kChinese);
        Show(engDuiHao, date.language == kEnglish);
    }
    Show(musicDuiHao, date.music != 1);
    Show(seDuiHao, date.se != 1);
}

void SetPanel::CNButtonClick() { ChooseLanguage(kChinese); }
void SetPanel::EngButtonClick() { ChooseLanguage(kEnglish); }

void SetPanel::ChooseLanguage(int language) {
    battle::ClickSound();
    GameDate& game = GameDate::Instance();
    game.date.language = language;
    game.SaveInfor();
    ShowMarks();
    cmessage_center::Post(msg::kChangeLanguage);
}

void SetPanel::MusicButtonClick() {
    battle::ClickSound();
    GameDate& game = GameDate::Instance();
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

void SetPanel::CloseButton() {
    battle::ClickSound();
    gameObject()->SetActive(false);
}

}  // namespace rh
