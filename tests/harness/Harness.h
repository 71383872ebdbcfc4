#pragma once
// The headless game for integration tests: the same start-up as the front ends, with a fixed
// seed, a simulated clock and an in-memory preference store. Tests step frames or seconds and
// press widgets through the event system exactly as a player's finger would.
//
// Every error-level log line written while a harness lives fails the running test when the
// harness goes (ErrorLineCheck): a mistyped template path or a missing effect shows as a
// failure, not as nothing on the screen. A test that provokes an error names it with
// ExpectErrorLine.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/common/Session.h"
#include "engine/platform/GameClock.h"
#include "engine/ui/UiQuery.h"
#include "tests/harness/ErrorLineCheck.h"

namespace rh {

struct HarnessOptions {
    uint32_t seed = 1;
    std::string clock = "2026-01-01 09:00:00";
    std::filesystem::path assets;     // folder with Configs/; empty: the shipped data
    std::filesystem::path dataDir;    // the player's folder; empty: memory
    std::string language = "zh";      // "zh" or "en"
};

class Harness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit Harness(HarnessOptions options = {});
    ~Harness();

    Engine& engine() { return session_->engine(); }
    SimulatedClock& clock() { return *GameClock::Simulated(); }

    // Loads the boot scene, as starting the program does.
    void Boot();
    void Step(int frames = 1);
    void RunSeconds(double seconds);
    // Steps until `done` answers true (checked after every frame); false when time ran out.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    bool RunUntilScene(std::string_view scene, double maxSeconds = 30.0);
    std::string ActiveScene() const;

    GameObject* Find(std::string_view path, bool includeInactive = false) const { return FindWidget(path, includeInactive); }
    // Finger down on the widget's centre, one frame, finger up, one frame.
    WidgetPointer Press(std::string_view path);
    // Finger down and kept there (one frame runs); Release lifts it (one frame runs).
    WidgetPointer Hold(std::string_view path);
    void Release();

    // An error line containing `fragment` is expected (ErrorLineCheck).
    void ExpectErrorLine(std::string fragment);

private:
    std::unique_ptr<ErrorLineCheck> errors_;   // made first and gone last: sees start-up and teardown
    std::unique_ptr<GameSession> session_;
};

}  // namespace rh
