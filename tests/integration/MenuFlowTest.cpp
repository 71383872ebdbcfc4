// The main menu played from launch as a player would.
#include <gtest/gtest.h>

#include "content/menu/MenuContent.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

TEST(MenuFlow, Boots) {
    Harness h;
    h.Boot();
    ASSERT_TRUE(h.RunUntilScene("teacher", 10));
}

}  // namespace
}  // namespace rh
