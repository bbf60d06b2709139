#pragma once
// Lets a test abort a run after a number of abort checks, and puts the
// process-wide abort state back when the test ends.

#include "core/abort.h"

namespace testsupport {

class AbortAfterChecks {
public:
    // The check numbered `allowed` + 1 and every later one answers true.
    explicit AbortAfterChecks(int allowed) {
        core::SetMessagePump([this] { return ++checks > limit; });
        limit = allowed;
    }
    ~AbortAfterChecks() {
        core::SetMessagePump(nullptr);
        core::ResetAbortFlagForTesting();
    }
    AbortAfterChecks(const AbortAfterChecks&) = delete;
    AbortAfterChecks& operator=(const AbortAfterChecks&) = delete;

    int checks = 0;
    int limit = 0;
};

}  // namespace testsupport
