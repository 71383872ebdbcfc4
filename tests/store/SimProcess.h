#pragma once
// Runs ringhold-sim (from RINGHOLD_BIN_DIR) as a separate process, the way a player's machine
// would: its output, its exit status, or a kill at a chosen moment.
#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace rh::test {

struct SimOutcome {
    int status = -1;        // exit status; -1 when it did not exit normally
    int signal = 0;         // the signal that ended it, if one did
    std::string output;     // stdout and stderr together
};

// The path of the built simulator; empty (and a test failure) when RINGHOLD_BIN_DIR is not set.
std::string SimPath();

// Runs the simulator with `args` to its end; `env` entries ("NAME=value") are added to its
// environment.
SimOutcome RunSim(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// A simulator that runs while the test watches: its journal of store writes (see PlayerPrefs.h)
// arrives on a pipe, and the test may kill it at any moment.
class SimChild {
public:
    explicit SimChild(const std::vector<std::string>& args);
    ~SimChild();
    SimChild(const SimChild&) = delete;
    SimChild& operator=(const SimChild&) = delete;

    // Reads journal lines for up to `wait`; answers false once the journal ended (the child exited).
    bool ReadJournal(std::chrono::microseconds wait);
    // SIGKILL, then waits for it and reads what the journal still holds.
    void Kill();
    // Waits for a normal end; answers the exit status (-1 if it was killed by a signal).
    int Wait();

    std::vector<std::string> journal;   // whole lines, without the newline

private:
    void Drain(int timeoutMs);
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string partial_;
    bool ended_ = false;
};

}  // namespace rh::test
