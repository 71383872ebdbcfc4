/*
 * Starts the simulator with posix_spawnp, directly or under an emulator, and collects what it
 * writes through a pipe. RunSim does this in one call, reading the child's output to its end
 * before reaping it. SimChild keeps the child running instead: Drain moves bytes from the journal
 * pipe into whole lines, and ReadJournal, Kill and Wait are built on it. Both depend on the parent
 * closing its own write end after the spawn, since the pipe reports its end only when no writer is
 * left.
 */
#include "tests/store/SimProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace rh::test {
namespace {

constexpr int kJournalFd = 3;   // the child's descriptor for RINGHOLD_PREFS_JOURNAL_FD

// The program to start: the simulator itself, or the emulator that runs it (a cross build's
// RINGHOLD_EMULATOR, e.g. qemu-aarch64-static) with the simulator as its first argument.
std::string Launcher(const std::string& sim) {
    const char* emulator = std::getenv("RINGHOLD_EMULATOR");
    // An empty RINGHOLD_EMULATOR counts as unset.
    return emulator && *emulator ? emulator : sim;
}

// With an emulator E and simulator S, args {"x"} give E, S, "x", null; without one, S, "x", null.
// The pointers borrow from the parameters, so those strings must outlive the spawn call.
std::vector<char*> Argv(const std::string& launcher, const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(launcher.c_str()));
    if (launcher != program) argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// This process's environment with `extra` ("NAME=value") put in place of the same names. The
// simulator's errors are always shown (the tests read them), whatever RINGHOLD_LOG says here.
std::vector<std::string> Environment(std::vector<std::string> extra) {
    extra.insert(extra.begin(), "RINGHOLD_LOG=error");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // Whole names are compared, so an extra "AB=1" replaces "AB=2" but leaves "ABC=2" alone.
        for (const std::string& x : extra) replaced |= std::string_view(x).substr(0, x.find('=')) == name;
        if (!replaced) env.emplace_back(entry);
    }
    for (std::string& e : extra) env.push_back(std::move(e));
    return env;
}

// The result points into `strings`, which must stay alive and unchanged while it is used.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

std::string SimPath() {
    const char* bin = std::getenv("RINGHOLD_BIN_DIR");
    if (!bin) {
        // ADD_FAILURE does not stop the test, so callers still have to handle the empty path.
        ADD_FAILURE() << "RINGHOLD_BIN_DIR names the folder of the built programs";
        return {};
    }
    return (std::filesystem::path(bin) / "ringhold-sim").string();
}

SimOutcome RunSim(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    SimOutcome r;
    const std::string program = SimPath();
    int out[2];
    // O_CLOEXEC keeps the pipe's original descriptors out of the started program; it gets just the
    // copies made by the dup2 actions.
    if (program.empty() || ::pipe2(out, O_CLOEXEC) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<std::string> environment = Environment(env);
    std::vector<char*> envp = Pointers(environment);
    const std::string launcher = Launcher(program);
    std::vector<char*> argv = Argv(launcher, program, args);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // posix_spawnp returns the error number itself, so strerror takes rc, not errno.
    if (rc != 0) {
        ::close(out[0]);
        r.output = std::strerror(rc);
        return r;
    }
    char buffer[4096];
    // Reading comes before waitpid: a child that filled the pipe with nobody reading would block
    // and never exit. A read interrupted by a signal is retried.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
        if (n > 0) r.output.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

SimChild::SimChild(const std::vector<std::string>& args) {
    const std::string program = SimPath();
    int journal[2];
    if (program.empty() || ::pipe2(journal, O_CLOEXEC) != 0) throw std::runtime_error("cannot start the simulator");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, journal[1], kJournalFd);
    // Output is discarded, as nothing here would read it.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> environment = Environment({"RINGHOLD_PREFS_JOURNAL_FD=" + std::to_string(kJournalFd)});
    std::vector<char*> envp = Pointers(environment);
    const std::string launcher = Launcher(program);
    std::vector<char*> argv = Argv(launcher, program, args);
    const int rc = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(journal[1]);
    if (rc != 0) {
        ::close(journal[0]);
        // A throwing constructor runs no destructor, so both pipe ends are closed by hand before
        // this.
        throw std::runtime_error(std::string("cannot start the simulator: ") + std::strerror(rc));
    }
    fd_ = journal[0];
}

SimChild::~SimChild() {
    // Kill and Wait set pid_ to -1 once the child is reaped, so a number the system may have
    // reused is not signalled here.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
}

// Does one poll and at most one read; a timeout leaves ended_ as it was.
void SimChild::Drain(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready <= 0) return;
    char buffer[8192];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
        // Zero bytes means the end of the pipe; an interrupted read does not count as an end,
        // other errors do.
        ended_ = n == 0 || errno != EINTR;
        return;
    }
    partial_.append(buffer, static_cast<size_t>(n));
    // "a\nb" adds "a" to the journal and keeps "b" until its newline arrives. A last line cut off
    // by a kill therefore never shows up as a whole one.
    for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
        journal.push_back(partial_.substr(0, nl));
        partial_.erase(0, nl + 1);
    }
}

bool SimChild::ReadJournal(std::chrono::microseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!ended_) {
        // The cast drops fractions: 1500 µs left polls for 1 ms, and under 1 ms polls without
        // sleeping until the deadline passes.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() < 0) break;
        Drain(static_cast<int>(left.count()));
        if (std::chrono::steady_clock::now() >= until) break;
    }
    return !ended_;
}

void SimChild::Kill() {
    // Bytes already in the pipe survive the child's death, so the lines it wrote before the signal
    // can still be drained afterwards.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    while (!ended_) Drain(1000);   // the write end closed with the child: this ends
}

// Drains to the end before reaping, so a child with a long journal cannot block on a full pipe.
int SimChild::Wait() {
    while (!ended_) Drain(1000);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rh::test
