/*
 * Plays clips through an AudioSource and steps the engine by hand, so that clip lengths run out
 * without real sound or waiting. The mixer's output goes to a backend that only stores the
 * commands, and the tests compare those with what isPlaying and the mixer's history report.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

struct Recorder : AudioBackend {
    std::vector<AudioCommand> commands;
    void Execute(const AudioCommand& c) override { commands.push_back(c); }
};

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        AudioMixer::Get().RegisterClip({3, "enemy death", 0.5f});
        AudioMixer::Get().RegisterClip({5, "menu music", 30.0f});
        AudioMixer::Get().SetBackend(&recorder);
        AudioMixer::Get().KeepHistory(16);
    }
    // Members are built in this order, so the engine exists before the initializer of source
    // creates its object, and the constructor body runs after all three.
    Engine engine;
    Recorder recorder;
    AudioSource* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
};

TEST_F(AudioTest, OneShotEndsAfterItsLengthEvenWhilePaused) {
    source->clip = 3;
    source->Play();
    Time::timeScale = 0.0f;
    // The clip lasts 0.5 s: 0.4 s leaves it playing and 0.6 s is past its end, although scaled
    // time stands still.
    engine.Frame(0.4f);
    EXPECT_TRUE(source->isPlaying());
    engine.Frame(0.2f);
    EXPECT_FALSE(source->isPlaying());
    // The single command is the start; running out sends no Stop.
    ASSERT_EQ(recorder.commands.size(), 1u);
    EXPECT_EQ(recorder.commands[0].clip, 3);
    EXPECT_EQ(AudioMixer::Get().history().size(), 1u);
}

// The game keeps no history of its sounds; a test's history holds the newest up to its bound.
TEST(AudioHistory, IsKeptOnlyWhenAskedAndBounded) {
    // Uses no fixture, because the fixture's constructor already asks for a history.
    Engine engine;
    AudioMixer& mixer = AudioMixer::Get();
    mixer.RegisterClip({3, "enemy death", 0.5f});
    for (int i = 0; i < 10; ++i) mixer.Play(3, false, 1.0f);
    EXPECT_TRUE(mixer.history().empty());
    mixer.KeepHistory(4);
    for (int i = 0; i < 10; ++i) mixer.Play(3, false, 0.1f * static_cast<float>(i));
    ASSERT_EQ(mixer.history().size(), 4u);
    // The volumes run from 0.0 to 0.9; a bound of 4 keeps those of i = 6 to 9, oldest first.
    EXPECT_FLOAT_EQ(mixer.history().front().volume, 0.6f);
    EXPECT_FLOAT_EQ(mixer.history().back().volume, 0.9f);
}

TEST_F(AudioTest, LoopPlaysUntilStoppedOrDisabled) {
    source->clip = 5;
    source->loop = true;
    source->Play();
    // 100 s is more than three times the 30 s clip.
    for (int i = 0; i < 100; ++i) engine.Frame(1.0f);
    EXPECT_TRUE(source->isPlaying());
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    engine.Frame(0.0f);
    ASSERT_EQ(recorder.commands.size(), 2u);
    EXPECT_EQ(recorder.commands[1].kind, AudioCommand::Kind::Stop);
}

TEST_F(AudioTest, UnknownClipPlaysNothing) {
    source->clip = 99;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    engine.Frame(0.0f);
    EXPECT_TRUE(recorder.commands.empty());
}

}  // namespace
}  // namespace rh
