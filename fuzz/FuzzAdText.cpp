// The advertisement switch file "ad.txt".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/services/AdVideoPlay.h"

// Hands arbitrary bytes to AdSwitchOf as text and drops the answer, so only a crash fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)rh::AdVideoPlay::AdSwitchOf(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
