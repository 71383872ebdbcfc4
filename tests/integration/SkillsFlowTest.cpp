// Skills in a battle, played through the widgets as a player would: a ready button spends its
// cost at once and takes no press until the cooldown that starts when the effect ends; a press
// short of energy says so; a paused game takes no skill, by finger or key; a revive's free sound
// wave pushes the crowd out and leaves the player's wave without a cooldown; the soldiers kill
// while the hero holds his fire; leaving mid-skill leaves no sound playing and the enemies'
// speed whole; orbs fly to the energy icon; the fighter bot uses its skills.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/common/Keys.h"
#include "app/sim/bots/BattleBots.h"
#include "content/battle/BattleUi.h"
#include "content/skills/SkillContent.h"
#include "engine/audio/Audio.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemyMove.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/SceneFlow.h"
#include "game/core/SoundList.h"
#include "game/core/Sys.h"
#include "game/skills/SkillFightPanel.h"
#include "game/skills/SkillObjects.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/harness/Ear.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

using SkillRowChange = std::function<void(nlohmann::json& row)>;

// What the audio device was told: the loops playing now, by clip.
struct LoopWatch : AudioBackend {
    std::map<uint32_t, int> loops;   // voice -> clip
    void Execute(const AudioCommand& c) override {
        if (c.kind == AudioCommand::Kind::Play && c.loop) loops[c.voice] = c.clip;
        else if (c.kind == AudioCommand::Kind::Stop) loops.erase(c.voice);
    }
    bool Looping(Sound s) const {
        for (const auto& [voice, clip] : loops)
            if (clip == SoundNumber(s)) return true;
        return false;
    }
};

class SkillsFlow : public ::testing::Test {
protected:
    // The shipped data, each row of skill `id` changed by `change` when given.
    void Boot(std::map<int, SkillRowChange> changes = {}) {
        HarnessOptions options;
        options.language = "en";
        if (!changes.empty()) {
            data_.emplace();
            const std::filesystem::path dir = data_->path, shipped = RINGHOLD_SHIPPED_DATA;
            std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive);
            nlohmann::json skills = nlohmann::json::parse(std::ifstream(dir / "Configs/Skills.json"));
            for (nlohmann::json& row : skills["skillArray"])
                if (auto it = changes.find(row["id"].get<int>()); it != changes.end()) it->second(row);
            std::ofstream(dir / "Configs/Skills.json") << skills.dump();
            options.assets = dir;
        }
        h = std::make_unique<Harness>(options);
        AudioMixer::Get().SetBackend(&audio);
        ear = MakeEar();
        h->Boot();
        ASSERT_TRUE(h->RunUntil([&] { return h->ActiveScene() == "teacher" || h->ActiveScene() == "beingUI"; }, 10));
    }
    ~SkillsFlow() override {
        if (h) AudioMixer::Get().SetBackend(nullptr);
    }

    // Stage index `lv` with these skill levels, as the menu's start button plays it.
    void Start(int lv, std::map<int32_t, int32_t> levels) {
        GameDate& game = GameDate::Instance();
        if (game.stages.stageArray.empty()) game.LoadInfor();
        game.date.newHandTeacherNum = 0;
        game.date.skillLevels = std::move(levels);
        ASSERT_EQ(flow::OpenStage(lv), lv);
        ASSERT_TRUE(h->RunUntilScene(Sys::Instance().sceneName, 5));
        h->Step();
        ASSERT_NE(Bar(), nullptr);
    }
    // Until the bar has come in with the helicopter and the hero stands.
    void UntilTheBarIsIn() {
        ASSERT_TRUE(h->RunUntil([&] { return ear->Count(msg::kBeingAttack) > 0; }, 15));
        ASSERT_TRUE(h->RunUntil([&] {
            const Animator* a = Bar()->myAnim;
            return !a->enabled() || a->GetCurrentAnimatorStateInfo(0).IsName("shown");
        }, 8));
    }

    static SkillFightPanel* Bar() {
        GameObject* go = FindWidget(content::kSkillBar);
        return go ? go->GetComponent<SkillFightPanel>() : nullptr;
    }
    static Button* ButtonOf(int k) { return FindWidget(content::kSkillButtons[static_cast<size_t>(k)], true)->GetComponent<Button>(); }
    static float Sweep(int k) {
        const std::string path = std::string(content::kSkillButtons[static_cast<size_t>(k)]) + "/timeDown";
        return FindWidget(path, true)->GetComponent<Image>()->fillAmount();
    }
    WidgetPointer PressSkill(int k) { return h->Press(content::kSkillButtons[static_cast<size_t>(k)]); }
    void Key(const char* name) {
        FeedKey(name, true);
        h->Step();
        FeedKey(name, false);
        h->Step();
    }
    static std::vector<EnemyMove*> Walking() {
        std::vector<EnemyMove*> out;
        if (Transform* p = GameParentManager::enemyParent.get())
            for (EnemyMove* e : p->gameObject()->GetComponentsInChildren<EnemyMove>(false)) out.push_back(e);
        return out;
    }
    static int SkillObjectsAtWork() {
        int n = 0;
        if (Transform* p = GameParentManager::effectParent.get())
            for (Transform* child : p->children())
                for (const SkillObject& s : kSkillObjects)
                    if (child->gameObject()->activeSelf() && child->gameObject()->name.starts_with(s.path.substr(6))) ++n;
        return n;
    }

    std::optional<TempFolder> data_;   // made before the harness and gone after it
    LoopWatch audio;
    std::unique_ptr<Harness> h;
    Ear* ear = nullptr;
};

TEST_F(SkillsFlow, AReadyButtonSpendsItsCostAndCoolsDownFromTheEffectsEnd) {
    Boot({{kSkillIce, [](nlohmann::json& r) {
               r["duration"] = 6.0;
               r["coolDown"] = 2.0;
               r["rage"] = 30.0;
           }}});
    Start(0, {{kSkillIce, 1}});
    UntilTheBarIsIn();
    SkillFightPanel* bar = Bar();
    ASSERT_TRUE(bar->IsReady(kSkillIce)) << "30 energy affords the ice from the start";
    EXPECT_TRUE(h->Find(std::string(content::kSkillButtons[kSkillIce]) + "/skillUse")) << "and it shows so";

    const float before = bar->energyNum;
    ASSERT_TRUE(PressSkill(kSkillIce).ok);
    EXPECT_NEAR(bar->energyNum, before - 30.0f, 0.51f) << "the cost is spent at once";
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(ButtonOf(kSkillIce)->interactable);
    const Ear::Heard* down = ear->First(msg::kSkillDown);
    const Ear::Heard* up = ear->First(msg::kSkillButtonUp);
    ASSERT_TRUE(down && up);
    EXPECT_EQ(down->frame, up->frame) << "both in one delivery";
    EXPECT_EQ(up->value, kSkillIce);
    const float pressedAt = up->time;
    ASSERT_TRUE(h->RunUntil([] { return Sys::Instance().speedRate < 1.0f; }, 1)) << "the enemies slow down";

    // Unusable through the effect, which ends 6 s on; the cooldown counts from there.
    h->RunSeconds(3);
    EXPECT_FALSE(ButtonOf(kSkillIce)->interactable);
    EXPECT_FLOAT_EQ(Sweep(kSkillIce), 0.0f) << "no sweep while the ice is at work";
    ASSERT_TRUE(h->RunUntil([&] { return ear->Count(msg::kSkillEnd, kSkillIce) > 0; }, 4));
    EXPECT_NEAR(ear->When(msg::kSkillEnd) - pressedAt, 6.0f, 0.1f);
    EXPECT_FLOAT_EQ(Sys::Instance().speedRate, 1.0f);
    h->RunSeconds(0.5);
    EXPECT_GT(Sweep(kSkillIce), 0.6f);
    EXPECT_LT(Sweep(kSkillIce), 0.85f);
    const float endAt = ear->When(msg::kSkillEnd);
    ASSERT_TRUE(h->RunUntil([] { return ButtonOf(kSkillIce)->interactable; }, 3));
    EXPECT_GE(Time::time - endAt, 2.0f);
    EXPECT_LT(Time::time - endAt, 2.5f) << "twenty steps of 0.1 s";
    EXPECT_FLOAT_EQ(Sweep(kSkillIce), 0.0f);
    EXPECT_EQ(ear->Count(msg::kSkillEnd), 1);
    // The button takes presses again (the sweep over it catches none): short of the cost, it says so.
    ASSERT_LT(bar->energyNum, 30.0f);
    ASSERT_TRUE(PressSkill(kSkillIce).ok);
    h->Step();
    EXPECT_EQ(ear->Count(msg::kInforShow), 1);
    EXPECT_EQ(ear->Count(msg::kSkillButtonUp), 1);
}

TEST_F(SkillsFlow, APressShortOfEnergySaysSoAndSpendsNothing) {
    Boot();
    Start(0, {{kSkillBarrage, 1}});   // 35 energy at level 1, and the bar starts at 30
    UntilTheBarIsIn();
    SkillFightPanel* bar = Bar();
    EXPECT_FALSE(bar->IsReady(kSkillBarrage));
    EXPECT_TRUE(ButtonOf(kSkillBarrage)->interactable) << "an idle button takes the press";
    const float before = bar->energyNum;
    ASSERT_TRUE(PressSkill(kSkillBarrage).ok);
    h->Step(2);
    GameObject* notice = h->Find("Canvas/FightManager/inforShow(Clone)/showText");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponent<Text>()->text, "Not enough energy!");
    EXPECT_NEAR(bar->energyNum, before, 0.51f);
    EXPECT_EQ(ear->Count(msg::kSkillDown), 0);
    EXPECT_EQ(ear->Count(msg::kSkillButtonUp), 0);
}

TEST_F(SkillsFlow, APausedGameTakesNoSkillByFingerOrKey) {
    Boot();
    Start(0, {{kSkillSoldiers, 1}});
    UntilTheBarIsIn();
    ASSERT_TRUE(Bar()->IsReady(kSkillSoldiers));
    ASSERT_TRUE(h->Press(content::kPauseButton).ok);
    ASSERT_EQ(Time::timeScale, 0.0f);
    h->Step(30);   // the panel pops in
    Key("2");   // the pause panel lies over the button, as it would under a finger
    Bar()->SKillButtonDown(kSkillSoldiers);   // and even a press that got there would do nothing
    h->Step(2);
    EXPECT_EQ(Time::timeScale, 0.0f) << "still paused";
    EXPECT_EQ(ear->Count(msg::kSkillButtonUp), 0);
    EXPECT_TRUE(ButtonOf(kSkillSoldiers)->interactable);
    ASSERT_TRUE(h->Press(content::kContinueButton).ok);
    Key("2");
    h->Step();
    EXPECT_EQ(ear->Count(msg::kSkillButtonUp, kSkillSoldiers), 1) << "key 2 presses the soldiers' button";
}

TEST_F(SkillsFlow, TheFreeWaveOfARevivePushesTheCrowdOutAndLeavesTheSkillWithoutCooldown) {
    Boot();
    Start(0, {{kSkillSoundWave, 1}});
    // Never firing: the first enemy to reach the hero ends the battle.
    ASSERT_TRUE(h->RunUntil([&] { return ear->Count(msg::kGameFailed) > 0; }, 60));
    h->Step(2);
    EXPECT_TRUE(h->Find(content::kSkillMask)) << "the bar is covered while the hero is dead";
    ASSERT_TRUE(h->Press(content::kReviveButton).ok);
    ASSERT_TRUE(h->RunUntil([&] { return ear->Count(msg::kHeroRevive) > 0; }, 1));
    h->Step();
    EXPECT_FALSE(h->Find(content::kSkillMask));
    const float push = Sys::Instance().GetSkillInfor(kSkillSoundWave).pushRage;
    h->RunSeconds(0.6);   // the wave has grown to its full size
    int pushed = 0;
    for (EnemyMove* e : Walking()) {
        const Vector3 p = e->transform()->position();
        const float d = Vector3(p.x, 0, p.z).magnitude();
        EXPECT_GE(d, push - 0.6f) << "none left inside the wave";
        if (d < push + 0.5f) ++pushed;
    }
    EXPECT_GT(pushed, 0) << "the wave carried the crowd to its front";
    ASSERT_TRUE(h->RunUntil([&] { return ear->Count(msg::kSkillEnd, kSkillSoundWave) > 0; }, 3));
    h->Step();
    SkillFightPanel* bar = Bar();
    EXPECT_FALSE(bar->isRelife);
    EXPECT_GT(bar->energyLineNum[kSkillSoundWave], 0.0f) << "no cooldown";
    EXPECT_TRUE(ButtonOf(kSkillSoundWave)->interactable);
    EXPECT_FLOAT_EQ(Sweep(kSkillSoundWave), 0.0f);
}

TEST_F(SkillsFlow, TheSoldiersKillWhileTheHeroHoldsHisFire) {
    Boot();
    Start(0, {{kSkillSoldiers, 1}});
    UntilTheBarIsIn();
    // Once the first enemies are on their way in.
    ASSERT_TRUE(h->RunUntil([] { return Walking().size() >= 3; }, 5));
    ASSERT_TRUE(PressSkill(kSkillSoldiers).ok);
    const float duration = Sys::Instance().GetSkillInfor(kSkillSoldiers).duration;
    ASSERT_TRUE(h->RunUntil([] { return Sys::Instance().deadEnemyNum > 0; }, duration + 0.6f));
    EXPECT_EQ(ear->Count(msg::kFire), 0);
    EXPECT_EQ(ear->Count(msg::kAttackSpeedUp), 1);
    ASSERT_TRUE(h->RunUntil([&] { return ear->Count(msg::kSkillEnd, kSkillSoldiers) > 0; }, duration + 1.0f));
    h->Step();
    EXPECT_EQ(ear->Count(msg::kAttackSpeedDown), 1);
}

TEST_F(SkillsFlow, LeavingMidSkillLeavesNoSoundPlayingAndTheEnemiesAtFullSpeed) {
    Boot({{kSkillRobots, [](nlohmann::json& r) { r["duration"] = 9.0; r["rage"] = 10.0; }},
          {kSkillIce, [](nlohmann::json& r) { r["duration"] = 9.0; r["rage"] = 10.0; }}});
    Start(0, {{kSkillRobots, 1}, {kSkillIce, 1}});
    UntilTheBarIsIn();
    ASSERT_TRUE(PressSkill(kSkillRobots).ok);
    h->RunSeconds(5.8);
    EXPECT_TRUE(audio.Looping(Sound::RobotBeepLoop)) << "the robots beep after 5.5 s";
    ASSERT_TRUE(PressSkill(kSkillIce).ok);
    h->RunSeconds(0.5);
    EXPECT_TRUE(audio.Looping(Sound::IceField));
    EXPECT_LT(Sys::Instance().speedRate, 1.0f);
    EXPECT_EQ(SkillObjectsAtWork(), 2);

    ASSERT_TRUE(h->Press(content::kPauseButton).ok);
    h->Step(30);   // the panel pops in
    ASSERT_TRUE(h->Press(content::kMenuButton).ok);
    ASSERT_TRUE(h->RunUntilScene("beingUI", 6));
    h->RunSeconds(1);
    for (Sound s : {Sound::RobotHumLoop, Sound::RobotBeepLoop, Sound::IceField}) EXPECT_FALSE(audio.Looping(s)) << SoundNumber(s);
    EXPECT_FLOAT_EQ(Sys::Instance().speedRate, 1.0f);
    EXPECT_EQ(SkillObjectsAtWork(), 0) << "nothing of the skills lives on";
    EXPECT_EQ(ear->Count(msg::kRobotExplode), 0) << "no robot blew up in the menu";
}

TEST_F(SkillsFlow, OrbsFlyToTheGroundUnderTheEnergyIcon) {
    Boot();
    Start(0, {});
    UntilTheBarIsIn();
    // Measured 3 s after the bar started: where the energy icon is on screen.
    const Vector3 ground = Sys::Instance().enegyImagePosition;
    EXPECT_NEAR(ground.y, 0.0f, 0.01f);
    const Vector3 onScreen = Camera::main()->WorldToScreenPoint(ground);
    const Vector3 icon = Bar()->energyFlyPos->position();
    EXPECT_NEAR(onScreen.x, icon.x, 3.0f);
    EXPECT_NEAR(onScreen.y, icon.y, 3.0f);

    SkillFightPanel* bar = Bar();
    auto bot = sim::MakeFighterBot();
    bool arrived = false;
    float energyBefore = 0.0f;
    for (int f = 0; f < 60 * 40 && !arrived; ++f) {
        energyBefore = bar->energyNum;
        bot->Frame();
        h->Step();
        arrived = ear->Count(msg::kEnergyAdd) > 0;
    }
    bot.reset();
    ASSERT_TRUE(arrived);
    h->Step();
    EXPECT_NEAR(bar->energyNum - energyBefore, 1.0f, 0.51f) << "an orb brings 1 (a time gain may come with it)";
    GameObject* burst = nullptr;
    for (Transform* child : GameParentManager::effectParent->children())
        if (child->gameObject()->activeSelf() && child->gameObject()->name.starts_with("energy_baozha")) burst = child->gameObject();
    ASSERT_NE(burst, nullptr);
    EXPECT_LT(Vector3::Distance(burst->transform()->position(), ground), 1.01f) << "it burst where it arrived";
}

TEST_F(SkillsFlow, TheFighterUsesItsSkills) {
    Boot();
    Start(4, {{kSkillRobots, 5}, {kSkillSoldiers, 5}, {kSkillSoundWave, 5}, {kSkillBarrage, 5}, {kSkillIce, 5}});
    auto bot = sim::MakeFighterBot();
    for (int f = 0; f < 60 * 90 && Sys::Instance().endState == 0; ++f) {
        bot->Frame();
        h->Step();
    }
    bot.reset();
    std::set<int> used;
    for (int k = 0; k < SkillFightPanel::kSkills; ++k)
        if (Bar() && Bar()->skillUseNum[static_cast<size_t>(k)] > 0) used.insert(k);
    EXPECT_GE(used.size(), 2u) << "it presses the skills that are ready";
    EXPECT_EQ(ear->Count(msg::kInforShow), 0) << "and never one it cannot afford";
}

}  // namespace
}  // namespace rh
