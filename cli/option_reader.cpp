/*
 * Steps through a command's options by index, up to "--"; the reader only refers to the argument
 * list, which must outlive it.
 */
#include "cli/option_reader.h"

#include <algorithm>

namespace cli {

constexpr std::string_view kEndMark = "--";

OptionReader::OptionReader(const Args& args)
    : args_(args),
      end_(static_cast<size_t>(std::find(args.begin(), args.end(), kEndMark) - args.begin())),
      at_(0),
      started_(false) {}

bool OptionReader::Next() {
    // The first call stays at index 0, or the first option would be skipped.
    if (started_) {
        ++at_;
    } else {
        started_ = true;
    }
    return at_ < end_;
}

const std::string& OptionReader::Value(std::string_view what) {
    if (at_ + 1 >= end_) throw UsageError(Argument() + " needs " + std::string(what));
    return args_[++at_];
}

Args OptionReader::AfterEndMark() const {
    if (!EndMarked()) return {};
    return Args(args_.begin() + static_cast<std::ptrdiff_t>(end_) + 1, args_.end());
}

}  // namespace cli
