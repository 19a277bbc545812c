/*
 * Implements the waits of TChildProcess once for every system, on top of the platform's ReadOnce,
 * StatusIfEnded and AwaitStatus. Each wait keeps reading into out_ and err_ while it waits, so the
 * program is not left blocked on a full pipe. WaitFor and Wait share waited_ and status_: once
 * either has seen the program end, it keeps the status and closes the input, and later calls
 * return at once. RunToEnd chains these steps for a program that needs no input.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <thread>

// The waits, the same on every system; ReadOnce, StatusIfEnded and AwaitStatus are the
// platform's.

bool TChildProcess::WaitForOutput(std::string_view text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (out_.find(text) == std::string::npos && err_.find(text) == std::string::npos) {
        // The deadline is checked before each read, and a false ReadOnce means both streams have
        // ended. The final search is needed because the last read may have brought the text.
        if (std::chrono::steady_clock::now() >= deadline || !ReadOnce(deadline))
            return out_.find(text) != std::string::npos || err_.find(text) != std::string::npos;
    }
    return true;
}

void TChildProcess::ReadFor(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline && ReadOnce(deadline)) {
    }
}

bool TChildProcess::WaitFor(std::chrono::milliseconds timeout) {
    if (waited_)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const std::optional<int> status = StatusIfEnded()) {
            waited_ = true;
            status_ = *status;
            // What it wrote before ending; a program it left running may hold the pipes.
            ReadFor(std::chrono::milliseconds(200));
            CloseInput();
            return true;
        }
        // Each round reads for at most 50 ms. When both streams have already ended, ReadOnce
        // returns false at once, so the 10 ms sleep keeps the loop from spinning.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Keeps the pipes flowing while waiting.
        if (!ReadOnce(std::min(deadline,
                               std::chrono::steady_clock::now() + std::chrono::milliseconds(50))))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int TChildProcess::Wait() {
    if (waited_)
        return status_;
    // Reading until both streams end comes before AwaitStatus. Waiting for the status first could
    // block forever on a program stuck writing to a full pipe.
    while (ReadOnce(std::chrono::steady_clock::now() + std::chrono::seconds(1))) {
    }
    status_ = AwaitStatus();
    waited_ = true;
    CloseInput();
    return status_;
}

TProgramRun RunToEnd(const std::vector<std::string>& argv,
                     const std::vector<TChildProcess::TVariable>& environment) {
    TChildProcess program(argv, environment);
    // Closing the input first lets a program that reads its standard input see the end and finish.
    program.CloseInput();
    const int status = program.Wait();
    return {status, program.Out(), program.Err()};
}
