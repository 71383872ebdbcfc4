#pragma once
// A fresh engine per test with the fixture tables (tests/fixtures/Configs), an in-memory store, a
// simulated clock at a fixed date-time and an English device. Nothing of the content is registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/IMessage.h"

namespace rh::test {

inline std::filesystem::path FixtureData() { return RINGHOLD_FIXTURES_DIR; }

class CoreTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr size_t kSoundHistory = 1 << 16;   // sounds a test can look back on

    CoreTest() {
        Resources::SetDataFolder(FixtureData());
        PlayerPrefs::Use(PrefStore::InMemory());
        clock = &GameClock::UseSimulated({2026, 3, 14, 10, 0, 0});
        Application::systemLanguage = "English";
        Screen::width = 1080;
        Screen::height = 1920;
        AudioMixer::Get().KeepHistory(kSoundHistory);
    }
    void Step(int frames = 1, float seconds = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Frame(seconds);
    }

    Engine engine;
    SimulatedClock* clock = nullptr;
};

// A handler that writes "<tag>:<type>" for every message it receives and may act on it.
struct Recorder : Component, IMessage {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    std::function<void(const s_message&)> onMessage;
    void message(const s_message& m) override {
        if (log) log->push_back(tag + ":" + m.m_type);
        if (onMessage) onMessage(m);
    }
};

}  // namespace rh::test
