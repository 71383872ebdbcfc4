#pragma once
// A bare battle for the flow's components: the fixture tables with a stored record, the battle
// scene name, the shared parents, a sound front end over clips 0..26, the enemies' and effects'
// templates, and a listener that records every message the bus delivers (with its m_int).
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "content/battle/Effects.h"
#include "content/battle/Enemies.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/EnemyMove.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {

class FlowTestBase : public CoreTest {
protected:
    struct Listener : Recorder {
        void Start() override { RegisterHandler(this); }
        void OnDestroy() override { UnregisterHandler(this); }
    };

    FlowTestBase() {
        GameDate& game = GameDate::Instance();
        game.LoadInfor();   // the first run saved a record; now the tables load with it
        game.date.newHandTeacherNum = 0;
        game.SaveInfor();
        Sys::Instance().sceneName = "cityBattle";
        Sys::Instance().fightIsRun = true;

        GameObject* parents = GameObject::Create("Allparent");
        for (const char* name : {"EnemyParent", "EffectParent", "BulletParent"}) GameObject::Create(name, parents->transform());
        parents->AddComponent<GameParentManager>();

        for (int id = 0; id <= 26; ++id) AudioMixer::Get().RegisterClip({id, "sound" + std::to_string(id), 0.5f});
        AudioManager* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        audio->allMusic.resize(27);
        std::iota(audio->allMusic.begin(), audio->allMusic.end(), 0);

        content::RegisterEnemies();
        content::RegisterBattleEffects();

        auto* l = GameObject::Create("listener")->AddComponent<Listener>();
        l->log = &heard;
        l->onMessage = [this](const s_message& m) { ints.push_back(m.m_type + "=" + std::to_string(m.m_int)); };
    }

    static Date& date() { return GameDate::Instance().date; }
    static Sys& sys() { return Sys::Instance(); }
    static void Post(std::string_view type) { cmessage_center::Post(type); }
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }

    int Heard(std::string_view type) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), ":" + std::string(type)));
    }
    // How often `type` arrived with that m_int.
    int HeardWith(std::string_view type, int value) const {
        return static_cast<int>(std::count(ints.begin(), ints.end(), std::string(type) + "=" + std::to_string(value)));
    }
    static int Played(int clip) {
        const auto& h = AudioMixer::Get().history();
        return static_cast<int>(std::count_if(h.begin(), h.end(), [clip](const PlayedSound& p) { return p.clip == clip; }));
    }
    static size_t Queued(std::string_view key) {
        auto it = sys().recyclePool.find(key);
        return it == sys().recyclePool.end() ? 0 : it->second.size();
    }
    // Active objects named `name` (as the pool makes them: name + "(Clone)") under a parent.
    static int ActiveUnder(Transform* parent, std::string_view name) {
        int n = 0;
        for (Transform* c : parent->children())
            if (c->gameObject()->activeInHierarchy() && c->gameObject()->name == std::string(name) + "(Clone)") ++n;
        return n;
    }
    static Transform* Enemies() { return GameParentManager::enemyParent.get(); }
    static Transform* Effects() { return GameParentManager::effectParent.get(); }

    // An ordinary enemy from its template at `at`, shown with `hp` hit points, past its entry.
    EnemyMove* Walker(Vector3 at, int hp, const char* path = "little/enemy") {
        sys().enemyHp = hp;
        GameObject* go = sys().Get(std::string(path).substr(7), path, Enemies());
        go->transform()->SetPosition(at);
        go->SetActive(true);
        Run(0.8f);
        return go->GetComponent<EnemyMove>();
    }

    // A bullet group named by its damage, with one bullet collider tagged `tag`, at `at` flying
    // along `forward`. Touching an enemy, it reports the hit in the next physics step.
    static GameObject* Bullet(int damage, Vector3 at, Vector3 forward = Vector3::forward(), const char* tag = "bulletSon") {
        GameObject* group = GameObject::Create(std::to_string(damage));
        GameObject* son = GameObject::Create("son", group->transform());
        son->tag = tag;
        son->transform()->SetPosition(at);
        son->transform()->SetRotation(Quaternion::LookRotation(forward));
        SphereCollider* c = son->AddComponent<SphereCollider>();
        c->SetIsTrigger(true);
        c->SetRadius(0.2f);
        return group;
    }
    // Shoots an enemy once: a bullet appears on it for one fixed step and is removed.
    void Hit(EnemyMove* e, int damage, const char* tag = "bulletSon", Vector3 forward = Vector3::forward()) {
        GameObject* b = Bullet(damage, e->transform()->position() + Vector3(0, 1, 0), forward, tag);
        Step(2);
        Destroy(b);
        Step();
    }

    std::vector<std::string> heard;
    std::vector<std::string> ints;
};

}  // namespace rh::test
