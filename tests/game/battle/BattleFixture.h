#pragma once
// A bare battle: the fixture tables with a stored record, a battle scene name, the shared parents,
// a sound front end over the clip list, and a listener that records every message the bus
// delivers (with its m_int). Templates are registered by the tests that need them.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {

class BattleTestBase : public CoreTest {
protected:
    struct Listener : Recorder {
        void Start() override { RegisterHandler(this); }
        void OnDestroy() override { UnregisterHandler(this); }
    };

    BattleTestBase() {
        GameDate& game = GameDate::Instance();
        game.LoadInfor();   // the first run saved a record; now the tables load with it
        Sys::Instance().sceneName = "cityBattle";
        Sys::Instance().fightIsRun = true;

        GameObject* parents = GameObject::Create("Allparent");
        for (const char* name : {"EnemyParent", "EffectParent", "BulletParent"}) GameObject::Create(name, parents->transform());
        parents->AddComponent<GameParentManager>();

        AudioManager* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        for (const SoundClip& s : kSoundList) {
            AudioMixer::Get().RegisterClip({SoundNumber(s.id), std::string(s.name), 0.5f});
            audio->allMusic.push_back(SoundNumber(s.id));
        }

        auto* l = GameObject::Create("listener")->AddComponent<Listener>();
        l->log = &heard;   // the listener tags nothing: entries are ":" + type
        l->onMessage = [this](const s_message& m) { ints.push_back(m.m_type + "=" + std::to_string(m.m_int)); };
    }

    static Date& date() { return GameDate::Instance().date; }
    static Sys& sys() { return Sys::Instance(); }
    static void Post(std::string_view type) { cmessage_center::Post(type); }
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }

    // How often the bus delivered `type`.
    int Heard(std::string_view type) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), ":" + std::string(type)));
    }
    // How often `type` arrived with that m_int.
    int HeardWith(std::string_view type, int value) const {
        return static_cast<int>(std::count(ints.begin(), ints.end(), std::string(type) + "=" + std::to_string(value)));
    }
    // Starts of `sound` so far.
    static int Played(Sound sound) {
        const auto& h = AudioMixer::Get().history();
        return static_cast<int>(std::count_if(h.begin(), h.end(), [sound](const PlayedSound& p) { return p.clip == SoundNumber(sound); }));
    }
    static size_t Queued(std::string_view key) {
        auto it = sys().recyclePool.find(key);
        return it == sys().recyclePool.end() ? 0 : it->second.size();
    }

    std::vector<std::string> heard;
    std::vector<std::string> ints;
};

}  // namespace rh::test
