/*
 * Checks the shared services that game screens lean on: the object pool and panel cache in Sys,
 * its shop amounts, notices, layout stretching and number texts, and the sound front in
 * AudioManager. Sys keeps its queues, cached panels and last notice between calls, so tests that
 * loop over cases call PoolClear() where an earlier case could leak into the next. Several answers
 * also depend on the record in GameDate, the simulated clock or the screen size, which the cases
 * set first. Destruction and posted messages take effect in Step(), so their results are checked
 * after it.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioSourcePool.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Manager.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

// Makes a template that builds one bare object. The lambda holds its own copy of the name because
// it runs later, after the argument is gone. Copies made by Sys are called name + "(Clone)", which
// is how the tests tell a new object from a recycled one.
Prefab Plain(const std::string& name) {
    return Prefab{name, [name](Transform* parent) { return GameObject::Create(name, parent); }};
}

class SysFixture : public CoreTest {
protected:
    SysFixture() {
        GameDate::Instance().LoadInfor();   // made on a first run; this load reads the tables
        Resources::Register("little/enemy", Plain("enemy"));
        Resources::Register("UI/needMoreAdPanel", Plain("needMoreAdPanel"));
        Resources::Register("UI/shopPanel", Plain("shopPanel"));
        Resources::Register("UI/setPanel", Plain("setPanel"));
    }
    // Member initialisers run before the constructor body, so Sys is obtained before the record
    // and the tables are loaded.
    Sys& sys = Sys::Instance();
};

using Pool = SysFixture;

// A queue hands an object out only while it holds at least two; with one or none, Get makes a new
// copy and leaves the queue alone. With two returned, the first comes back and one stays; with
// three, again the first, and two stay. The oldest goes out first.
TEST_F(Pool, ReuseStartsWithTheSecondReturnedObject) {
    struct Case {
        int recycled;
        int answer;      // index of the recycled object answered, -1 for a new copy
        size_t left;     // objects still queued afterwards
    };
    for (Case c : {Case{0, -1, 0}, Case{1, -1, 1}, Case{2, 0, 1}, Case{3, 0, 2}}) {
        SCOPED_TRACE(c.recycled);
        // Empties the queue left by the previous case, which would otherwise change the counts.
        sys.PoolClear();
        Transform* home = GameObject::Create("home")->transform();
        Transform* father = GameObject::Create("father")->transform();
        std::vector<GameObject*> returned;
        for (int i = 0; i < c.recycled; ++i) {
            GameObject* go = GameObject::Create("enemy", home);
            sys.Recycle("enemy", go);
            EXPECT_FALSE(go->activeSelf());
            EXPECT_EQ(go->transform()->parent(), home);   // recycling keeps the parent
            returned.push_back(go);
        }
        GameObject* got = sys.Get("enemy", "little/enemy", father);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->transform()->parent(), father);
        if (c.answer < 0) {
            EXPECT_EQ(got->name, "enemy(Clone)");
            EXPECT_TRUE(got->activeSelf());   // as active as its template
        } else {
            EXPECT_EQ(got, returned[static_cast<size_t>(c.answer)]);
            EXPECT_FALSE(got->activeSelf());  // the caller places and shows it
        }
        EXPECT_EQ(sys.recyclePool["enemy"].size(), c.left);
    }
}

// Both Reload calls use the name "enemy" and share one queue, hence one entry in recyclePool and
// not two. The panel goes into the separate insPrefbs cache, and PoolClear has to empty both.
TEST_F(Pool, ClearForgetsEveryQueueAndCachedPanel) {
    Transform* father = GameObject::Create("father")->transform();
    sys.Reload("enemy", "little/enemy", father);
    sys.Reload("enemy", "little/enemy", father);
    sys.CreatePanel("shopPanel", father);
    ASSERT_EQ(sys.recyclePool.size(), 1u);
    ASSERT_EQ(sys.insPrefbs.size(), 1u);
    GameObject* queued = sys.recyclePool["enemy"].front().get();
    sys.PoolClear();
    EXPECT_TRUE(sys.recyclePool.empty());
    EXPECT_TRUE(sys.insPrefbs.empty());
    GameObject* got = sys.Get("enemy", "little/enemy", father);
    EXPECT_NE(got, queued);
    EXPECT_TRUE(got->activeSelf());
    Step();
    EXPECT_NE(Ref<GameObject>(queued).get(), nullptr);   // scene objects go with their scene, not here
}

// Both objects are queued under the same name and differ just in their parent. The one below the
// persistent root outlives scene changes, so clearing the queue must destroy it; the other is left
// to its scene.
TEST_F(Pool, ClearDestroysQueuedObjectsUnderThePersistentRoot) {
    GameObject* root = GameObject::Create("persistentParent");
    DontDestroyOnLoad(root);
    GameObject* bullet = GameObject::Create("bullet", root->transform());
    GameObject* sceneBullet = GameObject::Create("bullet");
    sys.Recycle("bullet", bullet);
    sys.Recycle("bullet", sceneBullet);
    // References are taken before the clear because they turn false once their object is
    // destroyed; the raw pointers would not tell.
    Ref<GameObject> b(bullet), s(sceneBullet);
    sys.PoolClear();
    Step();
    EXPECT_FALSE(b);   // nobody could ever take it out again
    EXPECT_TRUE(s);
}

// The queue starts as a, b. Once a is destroyed it no longer counts, which leaves b alone, and a
// single object is not handed out: the first Get makes a copy and b stays queued.
TEST_F(Pool, ADestroyedOrTwiceReturnedObjectIsNotHandedOut) {
    Transform* father = GameObject::Create("father")->transform();
    GameObject* a = GameObject::Create("enemy");
    GameObject* b = GameObject::Create("enemy");
    sys.Recycle("enemy", a);
    sys.Recycle("enemy", a);   // returned twice: queued once
    sys.Recycle("enemy", b);
    EXPECT_EQ(sys.recyclePool["enemy"].size(), 2u);
    Destroy(a);
    Step();
    GameObject* got = sys.Get("enemy", "little/enemy", father);   // a is gone: a new copy
    EXPECT_EQ(got->name, "enemy(Clone)");
    EXPECT_EQ(sys.recyclePool["enemy"].size(), 1u);
    // Getting null here proves that b was not given out and that a path without a template is
    // answered with null.
    EXPECT_EQ(sys.Get("enemy", "nowhere/enemy", father), nullptr);   // one left: a copy of a missing template
}

// In beginUIParent a new panel hides its siblings, so one screen shows at a time; under another
// parent panels stay visible together. A panel is cached by name, so asking again brings back the
// same object.
TEST_F(Pool, PanelsReplaceEachOtherInTheMenuContainerAndStackElsewhere) {
    Transform* container = GameObject::Create("beginUIParent")->transform();
    GameObject* home = GameObject::Create("home", container->transform());
    GameObject* shop = sys.CreatePanel("shopPanel", container);
    EXPECT_FALSE(home->activeSelf());
    EXPECT_TRUE(shop->activeSelf());
    GameObject* set = sys.CreatePanel("setPanel", container);
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_TRUE(set->activeSelf());

    EXPECT_EQ(sys.CreatePanel("shopPanel", container), shop);   // cached and hidden: back on top
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(set->activeSelf());
    EXPECT_EQ(shop->transform()->GetSiblingIndex(), container->childCount() - 1);

    // Puts the panel at the back and shows home again, so that a call that raised the panel or hid
    // its siblings would be noticed. Since the panel is already active, the call must do neither.
    shop->transform()->SetAsFirstSibling();
    home->SetActive(true);
    EXPECT_EQ(sys.CreatePanel("shopPanel", container), shop);   // already shown: nothing changes
    EXPECT_TRUE(home->activeSelf());
    EXPECT_EQ(shop->transform()->GetSiblingIndex(), 0);

    Transform* popups = GameObject::Create("popups")->transform();
    // Forgets the cached shopPanel; otherwise the next call could answer with the one living in
    // the menu container.
    sys.PoolClear();
    GameObject* first = sys.CreatePanel("shopPanel", popups);
    GameObject* second = sys.CreatePanel("setPanel", popups);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
}

// The amounts follow 100 * basic * n * n * min(n, 10), where n is the level plus 1, at most 20.
// Level 5 with base 3: n = 6, so 100 * 3 * 36 * 6 = 64800. Level 10: n = 11, so 100 * 121 * 10 =
// 121000. Levels 19 and 20 both give n = 20 and 400000. A base of 150 is returned unchanged, while
// 100 is still multiplied.
TEST_F(Pool, ShopCountGrowsWithTheBestHero) {
    struct Case {
        int level, basic, amount;
    };
    const Case cases[] = {{0, 150, 150}, {20, 150, 150}, {0, 1, 100}, {1, 1, 800}, {9, 1, 100000}, {10, 1, 121000},
                          {19, 1, 400000}, {20, 1, 400000}, {5, 3, 64800}, {0, 100, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", base " << c.basic);
        GameDate::Instance().date.maxHeroLv = c.level;
        EXPECT_EQ(sys.ShopCount(c.basic), c.amount);
    }
}

TEST_F(Pool, TopUpsAreOfferedFiveTimesADay) {
    Resources::Register("UI/inforShow", Plain("inforShow"));
    Transform* ui = GameObject::Create("ui")->transform();
    // Counts visible copies of a panel by name, so hidden ones and leftovers of another kind do
    // not count.
    auto shown = [ui](const char* what) {
        int n = 0;
        for (Transform* c : ui->children()) n += c->gameObject()->activeSelf() && c->gameObject()->name == std::string(what) + "(Clone)";
        return n;
    };
    struct Case {
        int type;
        int takenToday;   // -1: no counter yet
        const char* opens;
        const char* notice;
    };
    const Case cases[] = {
        {1, -1, "needMoreAdPanel", ""}, {1, 4, "needMoreAdPanel", ""},            // the fifth is still offered
        {1, 5, "inforShow", "Not enough gold!"}, {2, 5, "inforShow", "Not enough grenades!"},
        {2, 0, "needMoreAdPanel", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", taken " << c.takenToday);
        // Loops over a copy of the child list, since destroying children may change the original
        // during the loop.
        for (Transform* child : std::vector<Transform*>(ui->children())) Destroy(child->gameObject());
        Step();
        sys.PoolClear();
        sys.showInforStr.clear();
        // The counter's key is the day at midnight, then ShopString, then the type. A new day has
        // a new key, so nothing needs to be reset.
        const std::string key = std::string("2026-03-14 00:00:00ShopString") + (c.type == 1 ? "1" : "2");
        // A missing counter must act like 0, so the key is removed instead of being set.
        if (c.takenToday < 0) PlayerPrefs::DeleteKey(key);
        else PlayerPrefs::SetInt(key, c.takenToday);
        sys.NeedMoreGoldOrHandBoom(ui, c.type);
        EXPECT_EQ(sys.needMoreType, c.type);
        EXPECT_EQ(shown(c.opens), 1);
        EXPECT_EQ(sys.showInforStr, c.notice);
    }

    // The counter belongs to its day: at midnight the offer is back.
    PlayerPrefs::SetInt("2026-03-14 00:00:00ShopString1", 5);
    // The last second of the day still uses the full counter and is refused; one second later the
    // key names the next day, which has no counter yet.
    clock->Set({2026, 3, 14, 23, 59, 59});
    sys.NeedMoreGoldOrHandBoom(ui, 1);
    EXPECT_EQ(sys.showInforStr, "Not enough gold!");
    clock->Advance(1);
    sys.PoolClear();
    sys.NeedMoreGoldOrHandBoom(ui, 1);
    // One panel is left from the last case of the loop. PoolClear made Sys forget it without
    // destroying it, so a second one is created beside it.
    EXPECT_EQ(shown("needMoreAdPanel"), 2);

    const size_t children = ui->children().size();
    sys.NeedMoreGoldOrHandBoom(ui, 3);   // neither kind: only the type is kept
    EXPECT_EQ(sys.needMoreType, 3);
    EXPECT_EQ(ui->children().size(), children);
}

// The Chinese text is the key for the translation. The notice is stored at once and the message
// arrives with the next step, so a handler already finds the text in showInforStr.
TEST_F(Pool, TipsTranslateAndPostTheNotice) {
    std::vector<std::string> log;
    auto* h = GameObject::Create("handler")->AddComponent<Recorder>();
    h->log = &log;
    cmessage_center::instance()->add_handle(h);
    sys.Tips("金币不足！");
    EXPECT_EQ(sys.showInforStr, "Not enough gold!");
    Step();
    EXPECT_EQ(log, std::vector<std::string>{":InforShow"});
}

TEST_F(Pool, NarrowScreensStretchGridsAndPanels) {
    struct Case {
        int width, height;
        Vector2 cell, spacing;
        float panelHeight;
    };
    // How much narrower than 9:16 the 900 x 1920 screen is: 0.5625 / 0.46875. The cell becomes 120
    // x 130, with 10 extra in height; the gap across shrinks to 20 / 1.2^4, about 9.65, and the
    // gap down grows to 36. A panel of height 500 becomes 600 and keeps its width.
    const float k = 0.5625f / (900.0f / 1920.0f);   // 1.2
    const Case cases[] = {
        {1080, 1920, {100, 100}, {20, 30}, 500},    // 9:16: unchanged
        {1440, 1920, {100, 100}, {20, 30}, 500},    // wider: unchanged
        {900, 1920, {100 * k, 100 * k + 10}, {20 / k / k / k / k, 30 * k}, 500 * k},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen::width = c.width;
        Screen::height = c.height;
        GridLayoutGroup* grid = GameObject::CreateUI("grid")->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        grid->spacing = {20, 30};
        sys.GridGroupChange(grid);
        EXPECT_FLOAT_EQ(grid->cellSize.x, c.cell.x);
        EXPECT_FLOAT_EQ(grid->cellSize.y, c.cell.y);
        EXPECT_FLOAT_EQ(grid->spacing.x, c.spacing.x);
        EXPECT_FLOAT_EQ(grid->spacing.y, c.spacing.y);
        auto* panel = static_cast<RectTransform*>(GameObject::CreateUI("panel")->transform());
        panel->SetSizeDelta({600, 500});
        sys.HeighChange(panel);
        EXPECT_FLOAT_EQ(panel->rect().height, c.panelHeight);
        EXPECT_FLOAT_EQ(panel->rect().width, 600);
    }
}

// Digits are cut, not rounded: 1299 shows 1.2K and 123456 shows 123.4K. The suffix index is the
// number of thousands steps: the largest double, about 1.797e308, is 179.7 times 1000^102, hence
// entry 102. A value such as -0.4 must show as 0 without a sign.
TEST_F(Pool, NumbersAreShortenedWithTheSuffixTable) {
    struct Case {
        std::string number, shown;
    };
    const Case cases[] = {
        {"0", "0"},          {"999", "999"},         {"1000", "1.0K"},      {"1299", "1.2K"},      {"12345", "12.3K"},
        {"123456", "123.4K"}, {"1234567", "1.2M"},    {"-20", "-20"},        {"-999", "-999"},      {"-123456", "-123.4K"},
        {Sys::WholeNumberText(1e21), "1.0ac"},       {Sys::WholeNumberText(-0.4), "0"},            {Sys::WholeNumberText(2500.9), "2.5K"},
        {Sys::WholeNumberText(std::numeric_limits<double>::max()), "179.7" + sys.numstrs.numStrArray[102].numString},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(sys.NumToString(c.number), c.shown);
    }
}

class SoundFront : public SysFixture {
protected:
    SoundFront() {
        // Each listed sound is registered with the mixer and added to the manager's own list under
        // the same number, so that a Sound can be played and then recognised in the history.
        manager = GameObject::Create("audio")->AddComponent<AudioManager>();
        for (const SoundClip& c : kSoundList) {
            AudioMixer::Get().RegisterClip({SoundNumber(c.id), std::string(c.name), c.length});
            manager->allMusic.push_back(SoundNumber(c.id));
        }
    }
    static std::vector<Sound> Played() {
        std::vector<Sound> sounds;
        for (const PlayedSound& p : AudioMixer::Get().history()) sounds.push_back(static_cast<Sound>(p.clip));
        return sounds;
    }
    AudioManager* manager;
};

// The switches do not split simply into music and effects: FlameLoop, started with PlayLoopMusic,
// follows the music switch like the background pair, while the click and the one-shots follow se.
// That is why music 0, se 1 lacks the flame and music 1, se 0 has it.
TEST_F(SoundFront, SwitchesDecideWhatPlays) {
    using enum Sound;
    struct Case {
        int music, se;
        std::vector<Sound> played;
    };
    const Case cases[] = {{1, 1, {MusicTheme, MusicRhythm, ButtonClick, EnemyDeath, EnemyDeath, FlameLoop}},
                          {0, 1, {ButtonClick, EnemyDeath, EnemyDeath}},
                          {1, 0, {MusicTheme, MusicRhythm, FlameLoop}},
                          {0, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", se " << c.se);
        // Loops still running from the previous case would not be started again and so would be
        // absent from the history. They are stopped first, and the history is cleared after that.
        manager->StopBgMusci();
        manager->StopLoopMusic(FlameLoop);
        AudioMixer::Get().ClearHistory();
        GameDate::Instance().date.music = c.music;
        GameDate::Instance().date.se = c.se;
        manager->PlayBgMusic();
        manager->PlayBgMusic();            // already playing: not started again
        manager->ClickButtonMusic();
        manager->PlayNoLoopMusic(EnemyDeath, 1.0f);
        manager->PlayNoLoopMusic(EnemyDeath, 1.0f);  // one-shots overlap
        manager->PlayLoopMusic(FlameLoop, 0.5f);
        EXPECT_EQ(Played(), c.played);
    }
}

// Three sources exist at first: the two background loops and the click. Later the theme and the
// explosion need two free ones, which the ended click and the stopped theme provide, so the pool
// does not grow.
TEST_F(SoundFront, StoppingALoopFreesItsSource) {
    manager->PlayBgMusic();
    manager->PlayNoLoopMusic(Sound::ButtonClick, 1.0f);
    AudioSourcePool* pool = AudioSourcePool::instance();
    EXPECT_EQ(pool->transform()->parent(), Manager::parent()->transform());
    EXPECT_EQ(pool->sourceCount(), 3u);
    Step(30);   // the click (0.1 s) has ended: its source is free
    manager->StopBgMusci();
    EXPECT_FALSE(pool->IsLooping(SoundNumber(Sound::MusicTheme)));
    manager->PlayLoopMusic(Sound::MusicTheme, 1.0f);
    manager->PlayNoLoopMusic(Sound::Explosion, 0.3f);
    EXPECT_EQ(pool->sourceCount(), 3u);   // reused, none added
    EXPECT_EQ(AudioMixer::Get().history().back().volume, 0.3f);
}

// A second manager neither replaces the first nor takes over when the first is destroyed: Instance
// stays empty, although the second is alive, until another manager is created.
TEST_F(SoundFront, TheFirstLiveManagerIsTheInstance) {
    EXPECT_EQ(AudioManager::Instance.get(), manager);
    AudioManager* second = GameObject::Create("audio2")->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance.get(), manager);
    Destroy(manager->gameObject());
    Step();
    EXPECT_FALSE(AudioManager::Instance);   // names a destroyed component
    AudioManager* third = GameObject::Create("audio3")->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance.get(), third);
    (void)second;
}

}  // namespace
}  // namespace rh::test
