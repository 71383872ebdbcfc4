// A caller's mistake stops the program in every build, with a message that says what to do
// instead and where the check is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"

namespace rh {
namespace {

TEST(AssertDeathTest, AFailedCheckSaysWhatToDoAndStops) {
    // Under an emulator (a cross build's tests) the program cannot be started anew: fork instead.
    const char* emulator = std::getenv("RINGHOLD_EMULATOR");
    GTEST_FLAG_SET(death_test_style, emulator && *emulator ? "fast" : "threadsafe");
    struct Case {
        const char* name;
        std::function<void()> mistake;
        const char* says;   // a regular expression for what is written
    };
    const Case cases[] = {
        {"a check of our own", [] { RH_ASSERT(1 + 1 == 3, "Sum: add the numbers again"); },
         R"(Sum: add the numbers again \(failed: 1 \+ 1 == 3, at (.*/)?tests/engine/core/AssertTest\.cpp:[0-9]+\))"},
        {"the engine asked for before it exists", [] { Engine::Get(); }, "Engine::Get: no engine exists; make one first"},
        {"a second engine", [] {
             Engine first;
             Engine second;
         },
         "only one engine may exist at a time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.mistake(), c.says);
    }
    RH_ASSERT(2 + 2 == 4, "a check that holds does nothing");
}

}  // namespace
}  // namespace rh
