/*
 * Checks what a game reads from Input after each engine frame: mouse state, touches, keys and
 * typed text. Fed events wait until a frame's input phase, so a test feeds first, runs a frame and
 * then reads. The pointer cases turn each frame into a short string, which lets one expected line
 * describe a whole sequence. Down and up edges last a single frame, while held state and the mouse
 * position carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Input.h"

namespace rh {
namespace {

// One fed pointer event: pointer id, phase, x (y is always 100).
struct Feed {
    int id;
    PointerPhase phase;
    float x;
};
constexpr PointerPhase D = PointerPhase::Down, M = PointerPhase::Move, U = PointerPhase::Up;

// What the game reads in a frame: mouse flags (h held, d down, u up), x of the mouse, touches.
std::string Describe() {
    // "Mhd@10 0B" reads as: mouse held and just pressed at x = 10, finger 0 in its first phase.
    // The phase letter is picked by the enumerator's numeric value, so the letters must keep that
    // order.
    std::string s = "M";
    if (Input::GetMouseButton(0)) s += 'h';
    if (Input::GetMouseButtonDown(0)) s += 'd';
    if (Input::GetMouseButtonUp(0)) s += 'u';
    s += "@" + std::to_string(static_cast<int>(Input::mousePosition().x));
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        const char* phase[] = {"B", "M", "S", "E", "C"};
        s += " " + std::to_string(t.fingerId) + phase[static_cast<int>(t.phase)];
    }
    return s;
}

std::string RunFrames(const std::vector<std::vector<Feed>>& frames, bool multiTouch) {
    // Each run gets its own engine, and no input state may leak in from the run before: one case
    // expects the mouse at 0 although the previous one left it at 10.
    Engine engine;
    Input::SetMultiTouchEnabled(multiTouch);
    std::string out;
    for (const auto& frame : frames) {
        for (const Feed& f : frame) Input::FeedPointer(f.id, f.phase, {f.x, 100});
        engine.Frame(1.0f / 60.0f);
        if (!out.empty()) out += " | ";
        out += Describe();
    }
    return out;
}

// A lifted finger is still listed, with E, in the frame of its release and is gone in the next,
// while the mouse stays at its last position. A tap inside one frame shows both mouse edges
// without h, and its touch appears once, as B.
TEST(Input, PointerStatePerFrame) {
    struct Case {
        const char* name;
        std::vector<std::vector<Feed>> frames;
        bool multiTouch;
        const char* expected;
    };
    const Case cases[] = {
        {"hold, move, lift", {{{0, D, 10}}, {}, {{0, M, 30}}, {{0, U, 40}}, {}}, true,
         "Mhd@10 0B | Mh@10 0S | Mh@30 0M | Mu@40 0E | M@40"},
        {"tap between two frames", {{{0, D, 10}, {0, U, 10}}, {}}, true, "Mdu@10 0B | M@10"},
        {"second finger is a touch; the mouse follows the first", {{{0, D, 10}}, {{1, D, 50}}, {{1, U, 50}}, {{0, U, 10}}},
         true, "Mhd@10 0B | Mh@10 0S 1B | Mh@10 0S 1E | Mu@10 0E"},
        {"multi-touch off ignores the second finger", {{{0, D, 10}}, {{1, D, 50}}, {{1, M, 60}, {1, U, 60}}, {{0, U, 10}}},
         false, "Mhd@10 0B | Mh@10 0S | Mh@10 0S | Mu@10 0E"},
        {"an up without a down changes nothing", {{{3, U, 70}}}, true, "M@0"},
        {"a move without a press hovers the mouse", {{{0, M, 80}}}, true, "M@80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunFrames(c.frames, c.multiTouch), c.expected);
    }
}

TEST(Input, KeysAndTextPerFrame) {
    Engine engine;
    // Fed as "Space" and read as "space" and "SPACE": key names ignore case.
    Input::FeedKey("Space", true);
    Input::FeedText("1");
    Input::FeedText("2");
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("SPACE"));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::inputString(), "12");

    engine.Frame(0.016f);
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_EQ(Input::inputString(), "");

    Input::FeedKey("space", false);
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_FALSE(Input::anyKey());

    // Pressed and released between two frames: both edges in that frame, not held.
    Input::FeedKey("b", true);
    Input::FeedKey("b", false);
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetKeyDown("b"));
    EXPECT_TRUE(Input::GetKeyUp("b"));
    EXPECT_FALSE(Input::GetKey("b"));
}

// Feeds a key from inside Update, as a bot component would.
class KeyPresser : public Component {
public:
    void Update() override {
        // Without the flag, the second frame's Update would feed the key again.
        if (!fed) Input::FeedKey("escape", true);
        fed = true;
    }
    bool fed = false;
};

TEST(Input, EventsFedDuringAFrameApplyAtTheNextInputPhase) {
    Engine engine;
    GameObject::Create("bot")->AddComponent<KeyPresser>();
    // Update runs after this frame's input phase, so the key it feeds waits for the next frame.
    engine.Frame(0.016f);
    EXPECT_FALSE(Input::GetKeyDown("escape"));
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetKeyDown("escape"));
}

TEST(Input, TouchOutOfRangeIsReported) {
    Engine engine;
    Log::ClearHistory();
    // With no touches the call neither throws nor stops the test: it returns a touch with finger 0
    // and logs the bad index.
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(Log::HistoryContains("GetTouch(0)"));
}

}  // namespace
}  // namespace rh
