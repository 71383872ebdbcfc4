#include "app/common/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace rh {
namespace {
std::string Reason() { return errno != 0 ? std::strerror(errno) : "the write was cut short"; }
}  // namespace

std::string WriteTextFile(const std::filesystem::path& path, std::string_view text) {
    errno = 0;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return Reason();
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() || std::fflush(file.get()) != 0) return Reason();
    // Closing is the last chance to hear of a full disk.
    if (std::fclose(file.release()) != 0) return Reason();
    return {};
}

}  // namespace rh
