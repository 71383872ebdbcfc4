// One configuration table's loader (RH_FUZZ_TABLE names its container): any text either gives a
// table or a list of problems; nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/core/ConfigTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> problems;
    const auto table = rh::ParseTable<rh::RH_FUZZ_TABLE>(std::string_view(reinterpret_cast<const char*>(data), size), problems);
    if (table.has_value() != problems.empty()) std::abort();   // a problem means no table, and no table has a reason
    return 0;
}
