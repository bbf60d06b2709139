#pragma once
// The one failure of the window driver: something a person would have seen
// did not happen (no window, no control, a disabled button, a wait that ran
// out). The text says what was expected.

#include <stdexcept>
#include <string>

namespace uidriver {

class DriverError : public std::runtime_error {
public:
    explicit DriverError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace uidriver
