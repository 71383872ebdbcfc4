#include "content/Content.h"

namespace rh::content {

void RegisterAll() {
}

}  // namespace rh::content
