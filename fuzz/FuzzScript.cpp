// The simulator's --script parser: any text is a list of actions or one error naming its line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/sim/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)rh::sim::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const rh::sim::ScriptError&) {
    }
    return 0;
}
