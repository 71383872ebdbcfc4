// Sounds the game plays really reach the sound device: SDL's disk driver writes what the
// device played to a file, which the test reads back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/desktop/Sound.h"
#include "content/style/Sounds.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace rh {
namespace {

struct Stretch {
    double start, length;   // seconds into the recording
};

// Stretches of sound in interleaved 16-bit audio, split where at least `gap` seconds are silent.
std::vector<Stretch> SoundStretches(const std::vector<int16_t>& pcm, int channels, int rate, double gap) {
    std::vector<Stretch> out;
    const size_t frames = pcm.size() / static_cast<size_t>(channels);
    const size_t gapFrames = static_cast<size_t>(gap * rate);
    long first = -1, last = -1;
    for (size_t f = 0; f < frames; ++f) {
        bool loud = false;
        for (int c = 0; c < channels; ++c) loud = loud || std::abs(pcm[f * static_cast<size_t>(channels) + static_cast<size_t>(c)]) > 8;
        if (!loud) continue;
        if (first >= 0 && f - static_cast<size_t>(last) > gapFrames) {
            out.push_back({static_cast<double>(first) / rate, static_cast<double>(last - first + 1) / rate});
            first = -1;
        }
        if (first < 0) first = static_cast<long>(f);
        last = static_cast<long>(f);
    }
    if (first >= 0) out.push_back({static_cast<double>(first) / rate, static_cast<double>(last - first + 1) / rate});
    return out;
}

TEST(SoundOnTheDevice, PlayedClipsAreInTheOutputForAsLongAsTheyLast) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("ringhold-disk-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

    Engine engine;
    style::RegisterGameSounds();
    AudioMixer& mixer = AudioMixer::Get();
    desktop::SoundBackend sound;
    ASSERT_TRUE(sound.Open(mixer));
    ASSERT_EQ(sound.format(), AUDIO_S16SYS);
    mixer.SetBackend(&sound);

    // The coin and the death sound as one-shots, then the robot's hum looping for a second.
    auto wait = [&](double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            engine.Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    };
    wait(0.2);
    mixer.Play(12, false, 1.0f);
    wait(0.35 + 0.5);
    mixer.Play(3, false, 1.0f);
    wait(0.6 + 0.5);
    uint32_t hum = mixer.Play(20, true, 1.0f);
    wait(1.0);
    mixer.Stop(hum);
    engine.Frame(1.0f / 60.0f);
    mixer.SetBackend(nullptr);
    sound.Close(true);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::vector<int16_t> pcm;
    {
        std::ifstream raw(file, std::ios::binary | std::ios::ate);
        ASSERT_TRUE(raw) << file;
        pcm.resize(static_cast<size_t>(raw.tellg()) / 2);
        raw.seekg(0);
        raw.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    }
    std::filesystem::remove(file);

    std::vector<Stretch> heard = SoundStretches(pcm, sound.channels(), sound.rate(), 0.25);
    ASSERT_EQ(heard.size(), 3u);
    // One-shots sound for their whole length (their last tenth may fade below hearing).
    EXPECT_NEAR(heard[0].length, style::FindGameSound(12)->length, 0.1 * style::FindGameSound(12)->length + 0.01);
    EXPECT_NEAR(heard[1].length, style::FindGameSound(3)->length, 0.1 * style::FindGameSound(3)->length + 0.01);
    // The loop sounds from its start until it is stopped, a second later (give or take a
    // frame and one device buffer).
    EXPECT_NEAR(heard[2].length, 1.0, 0.1);
    // In the order they were played, apart by the waits between them.
    EXPECT_NEAR(heard[1].start - heard[0].start, 0.85, 0.1);
}

}  // namespace
}  // namespace rh
