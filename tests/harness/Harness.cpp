/*
 * Drives a GameSession for a test in fixed steps of kFrame. Waits given in seconds become frame
 * counts at 60 a second, and the waits, presses and holds all advance the game through Step. Boot
 * comes before the stepping.
 */
#include "tests/harness/Harness.h"

#include <cmath>
#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"

namespace rh {

// The error check exists before the session is built, so errors logged during that construction
// count too.
Harness::Harness(HarnessOptions options) : errors_(std::make_unique<ErrorLineCheck>()) {
    SessionOptions s;
    s.seed = options.seed;
    s.assets = options.assets;
    s.dataDir = options.dataDir;
    s.language = options.language;
    s.clockStart = ParseDateTime(options.clock);
    if (!s.clockStart) throw std::invalid_argument("Harness: bad clock text \"" + options.clock + "\"");
    session_ = std::make_unique<GameSession>(s);
    AudioMixer::Get().KeepHistory(1 << 16);   // the flows look back on what sounded
}

Harness::~Harness() {
    session_.reset();   // the game's last words are checked too
    errors_.reset();
}

void Harness::ExpectErrorLine(std::string fragment) { errors_->ExpectErrorLine(std::move(fragment)); }

void Harness::Boot() { session_->Boot(); }

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) session_->Frame(kFrame);
}

// Rounds rather than truncates, so a product just under a whole number loses no frame: 0.05 s
// gives 3.
void Harness::RunSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60.0))); }

// Steps before asking, so a condition that already holds still costs one frame. A limit of 0.5 s
// allows 30 tries; one that rounds to no frames returns false unasked.
bool Harness::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    long frames = std::lround(maxSeconds * 60.0);
    for (long i = 0; i < frames; ++i) {
        Step();
        if (done()) return true;
    }
    return false;
}

bool Harness::RunUntilScene(std::string_view scene, double maxSeconds) {
    return RunUntil([&] { return ActiveScene() == scene; }, maxSeconds);
}

std::string Harness::ActiveScene() const { return SceneManager::GetActiveScene().name(); }

WidgetPointer Harness::Press(std::string_view path) {
    return PressWidget(path, [this] { Step(); });
}

WidgetPointer Harness::Hold(std::string_view path) {
    WidgetPointer p = HoldWidget(path);
    Step();
    return p;
}

void Harness::Release() {
    ReleasePointer();
    Step();
}

}  // namespace rh
