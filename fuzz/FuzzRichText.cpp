// The rich-text tag parser and the line layout behind every Text widget.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rh::RichText rich = rh::ParseRichText(text);
    rh::TextSettings settings;
    (void)rh::LayoutText(rich, settings, rh::Vector2{300.0f, 200.0f});
    (void)rh::utf8::CountCodePoints(text);
    return 0;
}
