#pragma once
// The scene the boot scene hands over to.
#include <string>

namespace rh {

struct Globe {
    static inline std::string nextSceneName;   // "beginLoading", set when the boot scene starts
};

}  // namespace rh
