// Amounts as the game writes them, read back as a player reads them (a shortened number at what
// it shows), with the suffixes of the shipped number table.
#include <gtest/gtest.h>

#include <optional>

#include "app/sim/bots/Eyes.h"
#include "engine/core/Engine.h"

namespace rh::sim {
namespace {

TEST(ReadAmount, AsTheGameWritesThem) {
    Engine engine;   // the number table is read through the engine's resources
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"950", 950},          {"1.2K", 1200},       {"12.3K", 12300},    {"190.0K", 190000}, {"1.5M", 1.5e6},
        {"X1.2M", 1.2e6},      {"Lv.12", 12},        {"LV.7", 7},         {"3/4", 3},         {"Attack:35", 35},
        {"2.0aa", 2e15},       {"Max level", std::nullopt}, {"", std::nullopt}, {"MAX", std::nullopt},
        {"7zz", 7},   // a suffix the table does not know counts as nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadAmount(c.text), c.value);
    }
}

}  // namespace
}  // namespace rh::sim
