#pragma once
// The menu scene with the game's content and shipped tables, opened straight from a stored record
// (no boot) with the idle tab open: a Chinese device, a memory store, the clock at 2026-01-01
// 09:00:00, a player past the lessons at stage 7 (the idle tab opens from 6) with today's sign-in
// taken. Tests store the board's tiles and the idle record they need before opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/idle/IdleContent.h"
#include "content/menu/MenuContent.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/GridInfor.h"
#include "game/core/KeepString.h"
#include "game/core/Messages.h"
#include "game/core/SoundList.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/idle/HangUpFightControl.h"
#include "game/idle/HangUpPanel.h"
#include "tests/harness/Harness.h"

namespace rh::test {

// What the bus delivered, in order, with the payload the idle messages carry.
struct Heard {
    std::string type;
    bool flag = false;
    std::vector<int32_t> list;
    Vector3 pos;
};

class BusListener : public Component, public IMessage {
public:
    std::vector<Heard>* heard = nullptr;
    void Start() override { RegisterHandler(this); }
    void OnDestroy() override { UnregisterHandler(this); }
    void message(const s_message& m) override {
        if (heard) heard->push_back({m.m_type, m.m_bool, m.m_intList ? *m.m_intList : std::vector<int32_t>{}, m.m_pos});
    }
};

class IdleTest : public ::testing::Test {
protected:
    // The record a test starts from; `edit` changes it before it is stored.
    static Date Record(const std::function<void(Date&)>& edit = {}) {
        Date d;
        d.UUID = "player";
        d.language = 1;
        d.newHandTeacherNum = 0;
        d.maxLv = 6;
        d.maxHeroLv = 2;
        if (edit) edit(d);
        return d;
    }
    // The merge board's tiles: one per level, in cells 0, 1, ...
    static void StoreBoard(const std::vector<int32_t>& levels) {
        GridInfors board;
        for (size_t i = 0; i < levels.size(); ++i)
            board.gridList.push_back({static_cast<int32_t>(i), std::to_string(levels[i]), levels[i]});
        PlayerPrefs::SetString(KeepString::gridInforStr, GridInforsToJson(board));
    }
    static void Store(const Date& d) { PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d)); }
    static Date Stored() { return DateFromJson(PlayerPrefs::GetString(KeepString::keepStr)).date; }

    // Stores the record, opens the menu and presses the idle tab; the panel has run its first
    // frames when this returns.
    void OpenIdle(const Date& d = Record()) {
        Store(d);
        PlayerPrefs::SetInt(KeepString::signNumStr, 1);
        PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
        SceneManager::LoadScene("beingUI");
        h.Step(2);
        GameObject::Create("busListener")->AddComponent<BusListener>()->heard = &heard;
        h.Step(1);
        // During the idle lesson the menu points at the tab with a button of its own, which
        // shows half a second after the lesson.
        const bool lesson = d.newHandTeacherNum == static_cast<float>(HangUpPanel::kLesson);
        if (lesson) h.RunSeconds(0.6);
        const WidgetPointer pressed = h.Press(lesson ? content::kTeacherNineButton : content::kMenuTabs[4]);
        ASSERT_TRUE(pressed.ok) << pressed.error;
        h.Step(2);
        ASSERT_NE(panel(), nullptr) << "the idle tab did not open (the press reached " << pressed.hitPath << ")";
    }
    // The menu left and opened again on `d`, as a new visit.
    void Reopen(const Date& d) {
        sys().PoolClear();
        heard.clear();
        OpenIdle(d);
    }
    // How often `type` was delivered since the menu opened.
    int HeardCount(std::string_view type) const {
        int n = 0;
        for (const Heard& m : heard) n += m.type == type ? 1 : 0;
        return n;
    }
    // The types delivered among `types`, in order.
    std::vector<std::string> HeardOf(std::initializer_list<std::string_view> types) const {
        std::vector<std::string> out;
        for (const Heard& m : heard)
            for (std::string_view t : types)
                if (m.type == t) out.push_back(m.type);
        return out;
    }

    HangUpPanel* panel() const {
        GameObject* go = h.Find(content::kIdlePanel, true);
        return go ? go->GetComponent<HangUpPanel>() : nullptr;
    }
    HangUpFightControl* fight() const {
        GameObject* go = h.Find(content::kIdleFight, true);
        return go ? go->GetComponent<HangUpFightControl>() : nullptr;
    }
    bool Shown(const std::string& path) const { return h.Find(path) != nullptr; }
    std::string TextAt(const std::string& path) const {
        GameObject* go = h.Find(path, true);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // Enemies of the fight walking or waiting on the field.
    static int LiveEnemies() { return HangUpFightControl::CountField().liveEnemies; }
    static Sys& sys() { return Sys::Instance(); }
    static Date& date() { return GameDate::Instance().date; }
    // Starts of `sound` so far.
    static int Played(Sound sound) {
        const auto& played = AudioMixer::Get().history();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [sound](const PlayedSound& p) { return p.clip == SoundNumber(sound); }));
    }
    // The last message of `type` delivered, or an empty one.
    Heard Last(std::string_view type) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->type == type) return *it;
        return {};
    }
    // The newest notice text (Sys::Tips writes it).
    static std::string Notice() { return sys().showInforStr; }
    // Posts the squad message the panel sends (the fight takes it on the next frame).
    static void PostSquad(std::string_view type, std::vector<int32_t> squad, bool changed) {
        auto m = std::make_shared<s_message>(type);
        m->m_intList = std::make_shared<std::vector<int32_t>>(std::move(squad));
        m->m_bool = changed;
        cmessage_center::Post(m);
    }

    mutable Harness h;
    std::vector<Heard> heard;
};

}  // namespace rh::test
