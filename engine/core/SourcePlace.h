#pragma once
// A place in the source (file and line), for messages that name where a caller did something.
// `SourcePlace::Here()` as a default argument answers the caller's place. It stands in for
// std::source_location, which not every compiler the game is built with offers (clang 14, the
// browser build's), through builtins that g++ and clang both have.
#include <string>
#include <string_view>

namespace rh {

struct SourcePlace {
    const char* file = "";
    unsigned line = 0;

    static constexpr SourcePlace Here(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) { return {file, line}; }

    // "file:line", the file as the build named it less any leading "./" or "../".
    std::string Text() const {
        std::string_view f = file;
        while (f.starts_with("./") || f.starts_with("../")) f.remove_prefix(f.find('/') + 1);
        return std::string(f) + ":" + std::to_string(line);
    }
};

}  // namespace rh
