#pragma once
// The menu scene with the game's content and shipped tables, opened straight from a stored
// record (no boot): a Chinese device, a memory store, the clock at 2026-01-01 09:00:00. The
// record is past the tutorial and has taken today's sign-in, unless a test says otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/core/Sys.h"
#include "game/menus/BeginUI.h"
#include "tests/harness/Harness.h"

namespace rh::test {

class MenuTest : public ::testing::Test {
protected:
    // The record a test starts from; `edit` changes it before it is stored.
    static Date Record(const std::function<void(Date&)>& edit = {}) {
        Date d;
        d.UUID = "player";
        d.language = 1;
        d.newHandTeacherNum = 0;
        d.maxLv = 12;
        if (edit) edit(d);
        return d;
    }
    static void Store(const Date& d) { PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d)); }
    static void SignedInToday() {
        PlayerPrefs::SetInt(KeepString::signNumStr, 1);
        PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
    }

    // Stores the record and opens the menu; its Start has run when this returns.
    void OpenMenu(const Date& d = Record(), bool signedIn = true) {
        Store(d);
        if (signedIn) SignedInToday();
        SceneManager::LoadScene("beingUI");
        h.Step(2);
    }

    BeginUI* menu() const {
        GameObject* node = h.Find("Canvas/BeginUI");
        return node ? node->GetComponent<BeginUI>() : nullptr;
    }
    bool Shown(const std::string& path) const { return h.Find(path) != nullptr; }
    std::string TextAt(const std::string& path) const {
        GameObject* go = h.Find(path, true);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    static Date Stored() { return DateFromJson(PlayerPrefs::GetString(KeepString::keepStr)).date; }
    static Sys& sys() { return Sys::Instance(); }

    mutable Harness h;
};

}  // namespace rh::test
