#pragma once
// Small folder trees with fixed sizes and times, at any path length, and
// hand-made snapshot lines.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace filetests {

struct LocalTime {
    WORD year, month, day, hour, minute, second;
};

// The UTC file time of a local time, converted with today's bias as the
// recorder converts the other way.
FILETIME UtcOf(LocalTime local);

// Creates a file of `size` bytes with the given last-write time.
void MakeFile(const std::string& path, size_t size, LocalTime time);
// Creates a folder (when missing) and gives it the last-write time; call it
// after its content is made, since adding content moves a folder's time.
void MakeFolder(const std::string& path, LocalTime time);
void SetWriteTime(const std::string& path, LocalTime time);

// One snapshot line: level character, the four stamp bytes, the name, CR LF.
std::string Entry(char level, std::string_view stamp, std::string_view name);
// A root line: "0" + root + CR LF.
std::string Root(std::string_view root);

// The start of a file-time scan: one second before now, so that what a
// test makes next counts as written after it.
FILETIME OneSecondAgo();

// The lines in byte order, for comparing lists whose order is not the point.
std::vector<std::string> Sorted(std::vector<std::string> lines);

}  // namespace filetests
