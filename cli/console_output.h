#pragma once
// Standard error as sentrix-cli's status display and message channel. On a
// console the status is one line that rewrites itself, cut to the console's
// width; to a file or a pipe every status is a line of its own. Messages
// always start on a line of their own.

#include <cstddef>
#include <string>

namespace cli {

// The status routine of the console program: caption (trailing blanks
// dropped), a blank and the detail.
void PrintStatus(const std::string& caption, const std::string& detail);

// Ends a status line that is being rewritten, so that the next text starts on
// a fresh line. Nothing happens when none is pending.
void EndStatusLine();

// "sentrix-cli: " + text on standard error, on a line of its own.
void PrintMessage(const std::string& text);

// The text of one status: the caption without trailing blanks, then a blank
// and the detail when there is one.
std::string StatusText(const std::string& caption, const std::string& detail);

// The text cut or padded with blanks to `columns` characters (UTF-8 sequences
// count as one character and are never split), for a line that overwrites
// the one before it.
std::string FitToColumns(const std::string& text, size_t columns);

}  // namespace cli
