#pragma once
// A bare battle for the hero's components: the fixture tables, a battle scene name, the shared
// parents, a sound front end over clips 0..26, and a listener that records every message the
// bus delivers. Templates are registered by each test as it needs them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioSourcePool.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {

class HeroTestBase : public CoreTest {
protected:
    struct Listener : Recorder {
        void Start() override { RegisterHandler(this); }
        void OnDestroy() override { UnregisterHandler(this); }
    };

    HeroTestBase() {
        GameDate& game = GameDate::Instance();
        game.LoadInfor();   // the first run saved a record; now the tables load with it
        Sys::Instance().sceneName = "cityBattle";
        Sys::Instance().fightIsRun = true;

        GameObject* parents = GameObject::Create("Allparent");
        for (const char* name : {"EnemyParent", "EffectParent", "BulletParent"}) GameObject::Create(name, parents->transform());
        parents->AddComponent<GameParentManager>();

        for (int id = 0; id <= 26; ++id) AudioMixer::Get().RegisterClip({id, "sound" + std::to_string(id), 0.5f});
        AudioManager* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        audio->allMusic.resize(27);
        std::iota(audio->allMusic.begin(), audio->allMusic.end(), 0);

        auto* l = GameObject::Create("listener")->AddComponent<Listener>();
        l->log = &heard;
        l->tag = "";
    }

    static Date& date() { return GameDate::Instance().date; }
    static Sys& sys() { return Sys::Instance(); }
    static void Post(std::string_view type) { cmessage_center::Post(type); }
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }

    // How often the bus delivered `type` (the listener tags nothing: entries are ":" + type).
    int Heard(std::string_view type) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), ":" + std::string(type)));
    }
    // Sound starts of `clip` so far.
    static int Played(int clip) {
        const auto& h = AudioMixer::Get().history();
        return static_cast<int>(std::count_if(h.begin(), h.end(), [clip](const PlayedSound& p) { return p.clip == clip; }));
    }
    static size_t Queued(std::string_view key) {
        auto it = sys().recyclePool.find(key);
        return it == sys().recyclePool.end() ? 0 : it->second.size();
    }

    std::vector<std::string> heard;
};

}  // namespace rh::test
