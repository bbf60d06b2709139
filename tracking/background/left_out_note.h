#pragma once
// The note an output that acts on the installer's changes alone (a .reg file,
// the capture) carries when background changes of its kind were set aside.

#include <cstddef>
#include <string>
#include <string_view>

namespace tracking {

// The sentence a file that replays or takes back the installer's changes
// (a .reg file, the capture) carries in its header when background changes
// of its kind were set aside: `count` changes of `what` ("registry",
// "file") are left out of it (`place`: "this file", "this capture") and
// the report lists them.
std::string LeftOutNote(size_t count, std::string_view what, std::string_view place);

}  // namespace tracking
