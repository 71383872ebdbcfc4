// The one date-time form and the duration form: what parses is valid and formats back to the same
// text; nothing else crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<rh::DateTime> t = rh::ParseDateTime(text)) {
        if (!t->IsValid() || rh::FormatDateTime(*t) != text) std::abort();
        const rh::DateTime later = t->AddSeconds(86400 * 400);
        (void)rh::WholeDaysBetween(*t, later);
        (void)t->DayOfWeek();
    }
    (void)rh::ParseDuration(text);
    return 0;
}
