// The saved record's reader: any text either reads (and then writes and reads back the same) or
// is reported unreadable; nothing crashes, hangs or overflows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/core/Date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rh::DateReadResult read = rh::DateFromJson(text);
    if (read.status == rh::DateReadResult::Status::Read) {
        const std::string written = rh::DateToJson(read.date);
        const rh::DateReadResult again = rh::DateFromJson(written);
        if (again.status != rh::DateReadResult::Status::Read || !again.problems.empty() || !again.clamped.empty() ||
            rh::DateToJson(again.date) != written)
            std::abort();   // a record the game wrote must read back as the same record
    }
    return 0;
}
