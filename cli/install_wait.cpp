/*
 * Waits for an installation by polling in a loop that can end in four ways. WaitForInstall owns
 * the loop and tests for abort, Enter and the time limit between polls; WaitState remembers how
 * far the wait has come, first the install program, then, with a job, the processes it left
 * behind. Both report progress through the status line, and an early end by Enter or time limit
 * names what still runs.
 */
#include "cli/install_wait.h"

#include "cli/console_output.h"
#include "cli/enter_key.h"
#include "core/abort.h"
#include "tracking/model/run_state.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace cli {
namespace {

// The loop has no sleep of its own: these waits set its pace, and with it how soon Enter, Ctrl+C
// or the time limit is noticed.
constexpr unsigned long kPollMs = 200;

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string ExitCodeText(unsigned long code) {
    std::string text = std::to_string(code);
    // Large codes are usually looked up in hex, so both forms appear: 1603 stays "1603", while
    // 3221225477 becomes "3221225477 (0xC0000005)".
    if (code > 0xFFFF) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08lX", code);
        text += std::string(" (") + hex + ")";
    }
    return text;
}

// What the wait is for at the moment, and how it ends, as one text.
class WaitState {
public:
    WaitState(const tracking::FinishSignal& finished, const tracking::InstallJob* job)
        : finished_(finished), job_(job) {}

    // Polls once; true when everything waited for has ended.
    bool Poll() {
        // Once set, installerEnded_ skips this part, so the finish status and the exit code are
        // shown a single time.
        if (!installerEnded_) {
            if (!finished_.Wait(kPollMs)) return false;
            installerEnded_ = true;
            tracking::InstallFinished(runState_, PrintStatus);
            if (auto code = finished_.ExitCode(); code && *code != 0) {
                PrintMessage("the install program ended with exit code " + ExitCodeText(*code));
            }
            if (!job_) return true;
        }
        // Reached only with a job, since without one the wait has already returned true above.
        if (job_->WaitUntilEmpty(kPollMs)) return true;
        ShowWhatIsRunning();
        return false;
    }

    // The programs still running when the wait ends early.
    std::string StillRunning() const {
        if (!installerEnded_) return "the install program is still running";
        std::vector<std::string> programs =
            job_ ? job_->RunningPrograms() : std::vector<std::string>{};
        return programs.empty() ? "" : "still running: " + Joined(programs);
    }

private:
    void ShowWhatIsRunning() {
        std::vector<std::string> programs = job_->RunningPrograms();
        // An unchanged list is not shown again, or every poll would repeat the same status.
        if (programs.empty() || programs == shown_) return;
        shown_ = programs;
        PrintStatus("Waiting for:", Joined(programs));
    }

    const tracking::FinishSignal& finished_;
    const tracking::InstallJob* job_;
    tracking::RunState runState_ = tracking::RunState::InstallStarted;
    bool installerEnded_ = false;
    std::vector<std::string> shown_;
};

std::string WithRunning(std::string reason, const std::string& running) {
    return running.empty() ? reason : reason + "; " + running;
}

}  // namespace

WaitEnd WaitForInstall(const tracking::FinishSignal& finished, const tracking::InstallJob* job,
                       std::optional<unsigned long> timeoutSeconds) {
    // Created before the prompt, because its constructor drops earlier console input and could
    // otherwise swallow an Enter typed in answer.
    EnterKeyWatch enter;
    if (enter.Interactive())
        PrintStatus("Installation in progress.", "Press Enter when it is done.");
    const ULONGLONG start = ::GetTickCount64();
    WaitState state(finished, job);
    for (;;) {
        // Polled first, so an installation that has ended counts as Ended even if Enter or the
        // time limit came in the same round.
        if (state.Poll()) {
            PrintStatus("Wait ended:", job ? "every process of the installation has ended"
                                           : "the install program has ended");
            return WaitEnd::Ended;
        }
        if (core::AbortFlag() == -1) return WaitEnd::Aborted;
        if (enter.Pressed()) {
            PrintStatus("Wait ended:", WithRunning("Enter pressed", state.StillRunning()));
            return WaitEnd::Enter;
        }
        // 1000ull makes the product 64 bits wide: 5000000 seconds is 5000000000 ms, more than 32
        // bits hold. A limit of 0 still allows one poll.
        if (timeoutSeconds && ::GetTickCount64() - start >= *timeoutSeconds * 1000ull) {
            PrintStatus("Wait ended:",
                        WithRunning("no end after " + std::to_string(*timeoutSeconds) +
                                        " seconds (--timeout)",
                                    state.StillRunning()));
            return WaitEnd::TimedOut;
        }
    }
}

}  // namespace cli
