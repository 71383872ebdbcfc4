// The store under faults that need a second process: a writer killed in the middle of its sets,
// and a write that the file system refuses (a file-size limit stands in for a full disk).

#include "engine/platform/PrefStore.h"

#include <csignal>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "tests/engine/platform/TempFolder.h"

namespace rh {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string Key(int i) { return fmt::format("k{}", i); }
// About the size of the game's saved record.
std::string Value(int i) { return fmt::format("{{\"goldNum\":{},\"pad\":\"{}\"}}", i, std::string(3000, 'p')); }

bool ReadAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A child writes k0, k1, ... and acknowledges each index on a pipe once its set has returned;
// the parent kills it at some point and every acknowledged value must be in the reopened store.
TEST(PrefStoreFault, EveryAcknowledgedSetSurvivesAKill) {
    TempFolder folder;
    int next = 0;  // first index of the next round: each round goes on where the last one stopped
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            auto store = PrefStore::OpenFolder(folder.path, {});
            for (int i = next;; ++i) {
                if (!store->SetString(Key(i), Value(i))) ::_exit(3);
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
        }
        ::close(fds[1]);

        // Kill after a different number of acknowledgements each round, while it keeps writing.
        const int killAfter = 25 + 40 * round;
        int last = -1;
        for (int seen = 0; seen < killAfter && ReadAll(fds[0], &last, sizeof last); ++seen) {}
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int i = 0; ReadAll(fds[0], &i, sizeof i);) last = i;  // acknowledged before it died
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early, status " << status;
        ASSERT_GE(last, next + killAfter - 1);

        std::vector<std::string> reports;
        auto store = PrefStore::OpenFolder(folder.path, [&](const std::string& l) { reports.push_back(l); });
        EXPECT_THAT(reports, IsEmpty());
        for (int i = 0; i <= last; ++i) {
            ASSERT_EQ(store->GetString(Key(i)), Value(i)) << "acknowledged index " << i << " was lost";
        }
        // At most the one set in flight when the kill came may have landed unacknowledged.
        const size_t keys = store->Keys().size();
        EXPECT_GE(keys, static_cast<size_t>(last + 1));
        EXPECT_LE(keys, static_cast<size_t>(last + 2));
        next = static_cast<int>(keys);
    }
}

// A set that the file system refuses returns false and is reported, and the old value stays, in
// memory and on disk. RLIMIT_FSIZE makes writes past a size fail (EFBIG) without needing root.
TEST(PrefStoreFault, ARefusedWriteFailsTheSetAndKeepsTheOldValue) {
    TempFolder folder;
    struct Result {
        bool firstSet = false, bigSet = true, oldValueInMemory = false, reported = false, reportNamesKey = false;
        bool smallSetAfter = false;  // the store goes on working once a write fits again
    };
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing us
        std::vector<std::string> reports;
        auto store = PrefStore::OpenFolder(folder.path, [&](const std::string& l) { reports.push_back(l); });
        Result r;
        r.firstSet = store->SetString("playGameDatekeepStr", "old");

        // Let files grow only a little past their present size.
        uintmax_t largest = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
            largest = std::max(largest, entry.file_size());
        }
        const rlim_t limit = static_cast<rlim_t>(largest + 4096);
        const rlimit lim{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &lim);

        r.bigSet = store->SetString("playGameDatekeepStr", std::string(200000, 'n'));
        r.oldValueInMemory = store->GetString("playGameDatekeepStr") == "old";
        r.reported = reports.size() == 1;
        r.reportNamesKey = r.reported && reports[0].find("playGameDatekeepStr") != std::string::npos &&
                           reports[0].find("previous value") != std::string::npos;
        r.smallSetAfter = store->SetInt("signNumString", 3);
        if (::write(fds[1], &r, sizeof r) != sizeof r) ::_exit(4);
        ::_exit(0);
    }
    ::close(fds[1]);
    Result r;
    const bool got = ReadAll(fds[0], &r, sizeof r);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(got) << "child status " << status;
    EXPECT_TRUE(r.firstSet);
    EXPECT_FALSE(r.bigSet);
    EXPECT_TRUE(r.oldValueInMemory);
    EXPECT_TRUE(r.reported);
    EXPECT_TRUE(r.reportNamesKey);
    EXPECT_TRUE(r.smallSetAfter);

    std::vector<std::string> reports;
    auto store = PrefStore::OpenFolder(folder.path, [&](const std::string& l) { reports.push_back(l); });
    EXPECT_EQ(store->GetString("playGameDatekeepStr"), "old");
    EXPECT_EQ(store->GetInt("signNumString"), 3);
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_TRUE(store->SetString("playGameDatekeepStr", std::string(200000, 'n')));  // room again
}

}  // namespace
}  // namespace rh
