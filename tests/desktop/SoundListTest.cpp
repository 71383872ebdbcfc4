// The game's sound list and the sounds the desktop makes from it, without a sound device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/Synth.h"
#include "content/style/Sounds.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace rh {
namespace {

TEST(GameSounds, ClipsZeroToTwentySixWithNamesAndLengths) {
    auto list = style::GameSounds();
    ASSERT_EQ(list.size(), 27u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(SoundNumber(list[i].id), static_cast<int>(i));
        EXPECT_FALSE(list[i].name.empty());
        EXPECT_GT(list[i].length, 0.05f);
    }
    // Loops: both music layers, the flame gun, the two robot sounds, the ice field. The music
    // layers play together, so they must be equally long.
    using enum Sound;
    for (Sound s : {MusicTheme, MusicRhythm, FlameLoop, RobotHumLoop, RobotBeepLoop, IceField})
        EXPECT_TRUE(style::FindGameSound(SoundNumber(s))->loop) << SoundNumber(s);
    EXPECT_EQ(style::FindGameSound(SoundNumber(MusicTheme))->length, style::FindGameSound(SoundNumber(MusicRhythm))->length);
    EXPECT_EQ(style::FindGameSound(27), nullptr);

    Engine engine;
    style::RegisterGameSounds();
    const AudioClip* click = AudioMixer::Get().Clip(SoundNumber(ButtonClick));
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name, "button_click");
    EXPECT_FLOAT_EQ(click->length, style::FindGameSound(SoundNumber(ButtonClick))->length);
}

struct Measure {
    float peak = 0, seam = 0, maxStep = 0;
    bool finite = true;
};

Measure Measured(const desktop::StereoClip& c) {
    Measure m;
    const size_t n = c.left.size();
    for (size_t i = 0; i < n; ++i) {
        float v = c.left[i];
        m.finite = m.finite && std::isfinite(v) && std::isfinite(c.right[i]);
        m.peak = std::max({m.peak, std::fabs(v), std::fabs(c.right[i])});
        if (i > 0) m.maxStep = std::max(m.maxStep, std::fabs(v - c.left[i - 1]));
    }
    m.seam = std::fabs(c.left[0] - c.left[n - 1]);
    return m;
}

TEST(Synth, EveryClipSoundsForItsLengthAndLoopsHaveNoSeam) {
    constexpr int kRate = 22050;   // half rate keeps the test quick; the sounds are the same
    for (const style::GameSound& s : style::GameSounds()) {
        SCOPED_TRACE(std::string(s.name));
        desktop::StereoClip clip = desktop::SynthesizeClip(SoundNumber(s.id), s.length, s.loop, kRate);
        ASSERT_EQ(clip.left.size(), static_cast<size_t>(std::lround(s.length * kRate)));
        ASSERT_EQ(clip.right.size(), clip.left.size());
        Measure m = Measured(clip);
        EXPECT_TRUE(m.finite);
        EXPECT_LE(m.peak, 1.0f);
        EXPECT_GT(m.peak, 0.2f);   // not silence
        if (s.loop) {
            // The end runs into the start as smoothly as any two neighbouring samples do.
            EXPECT_LE(m.seam, m.maxStep * 1.01f + 1e-4f);
        } else {
            EXPECT_LT(std::fabs(clip.left.back()), 0.01f);   // ends without a click
        }
    }
}

}  // namespace
}  // namespace rh
