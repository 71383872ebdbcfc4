#pragma once
// Files a front end was asked to write (a dump of the interface, a report). A file that cannot be
// written is a failure the caller reports with the path and the reason and turns into a non-zero
// exit; it is never reported as success.
#include <filesystem>
#include <string>
#include <string_view>

namespace rh {

// Writes `text` to `path`, replacing the file. Answers "" when every byte reached the file, or
// the reason it did not ("No such file or directory", "No space left on device", ...).
std::string WriteTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace rh
