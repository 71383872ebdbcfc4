/*
 * Carries out a script's actions against the input system and the simulated clock as their times
 * come up. Frame moves next_ along the sorted list and gives each due action to Run, until one
 * lies in the future, asks to quit or fails. Run checks a press before making it and keeps the
 * text of a failure in error_; the other kinds are passed straight on.
 */
#include "app/sim/ScriptPlayer.h"

#include <iostream>

#include <fmt/format.h>

#include "app/common/Keys.h"
#include "app/sim/PressCheck.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/GameClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiQuery.h"

namespace rh::sim {
namespace {

// Presses and down, drag and up lines share this one finger, so a press written between a down and
// its up acts on the same pointer.
constexpr int kScriptFinger = 0;

// Script positions are canvas units from the bottom-left; the input system takes screen pixels.
Vector2 CanvasToScreen(float x, float y) {
    const float scale = Canvas::ExpandScale(Screen::width, Screen::height);
    return {x * scale, y * scale};
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions, std::string fileName, bool lenient)
    : actions_(std::move(actions)), fileName_(std::move(fileName)), lenient_(lenient) {}

ScriptPlayer::State ScriptPlayer::Frame(double now) {
    // The small margin lets an action due at 9 run when `now`, built up from frame steps, lands a
    // hair below 9. Several actions can fall due in one frame and then run in order.
    for (; next_ < actions_.size() && actions_[next_].at <= now + 1e-9; ++next_) {
        const ScriptAction& act = actions_[next_];
        // Returning here leaves next_ on the quit, so a further call answers Quit again and
        // nothing after it runs.
        if (act.kind == ScriptAction::Kind::Quit) return State::Quit;
        if (!Run(act)) return State::Failed;
    }
    return State::Playing;
}

bool ScriptPlayer::Run(const ScriptAction& act) {
    using K = ScriptAction::Kind;
    switch (act.kind) {
        case K::Press: {
            const std::string why = WhyNotPressable(act.text);
            if (why.empty()) {
                PressWidget(act.text, {}, kScriptFinger);
                return true;
            }
            // The time shown is the one written in the script, not the frame's.
            const std::string what = fmt::format("{}:{}: press {}: {} (scene {}, {:.2f} s)", fileName_, act.line, act.text, why,
                                                 SceneManager::GetActiveScene().name(), act.at);
            if (!lenient_) {
                error_ = what;
                return false;
            }
            // The simulator's own word, not the game's log (which the boot scene may have muted).
            std::cerr << "ringhold-sim: " << what << "; skipped (--script-lenient)\n";
            return true;
        }
        case K::Down: Input::FeedPointer(kScriptFinger, PointerPhase::Down, CanvasToScreen(act.x, act.y)); return true;
        case K::Drag: Input::FeedPointer(kScriptFinger, PointerPhase::Move, CanvasToScreen(act.x, act.y)); return true;
        case K::Up: Input::FeedPointer(kScriptFinger, PointerPhase::Up, CanvasToScreen(act.x, act.y)); return true;
        case K::Key: FeedKey(act.text, act.down); return true;
        case K::Type: Input::FeedText(act.text); return true;
        case K::Clock:
            // Without a simulated clock the line has no effect and still counts as done.
            if (SimulatedClock* c = GameClock::Simulated()) c->Advance(static_cast<double>(act.seconds));
            return true;
        case K::Quit: return true;
    }
    return true;
}

}  // namespace rh::sim
