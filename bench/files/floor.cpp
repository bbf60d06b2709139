// The floor of the directory benchmark: walks the trees with find-first/
// find-next as the recorder does (same call, same flags, names beginning
// with "." skipped, links not entered) and touches each entry's size and
// times, but sorts and writes nothing.
//
//   bench-files-floor ROOT...    prints the number of entries and a checksum

#include "core/handles.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct Totals {
    uint64_t entries = 0;
    uint64_t checksum = 0;
};

void Walk(std::string& path, Totals& totals) {
    const size_t keep = path.size();
    path += "\\*.*";
    WIN32_FIND_DATAA data;
    core::FindHandle find(::FindFirstFileExA(path.c_str(), FindExInfoBasic, &data,
                                             FindExSearchNameMatch, nullptr,
                                             FIND_FIRST_EX_LARGE_FETCH));
    path.resize(keep);
    if (!find) return;
    do {
        if (data.cFileName[0] == '.') continue;
        ++totals.entries;
        totals.checksum += data.nFileSizeLow ^ data.ftLastWriteTime.dwLowDateTime ^
                           data.ftCreationTime.dwLowDateTime;
        const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (folder && !link) {
            path.append(1, '\\').append(data.cFileName);
            Walk(path, totals);
            path.resize(keep);
        }
    } while (::FindNextFileA(find.Get(), &data));
}

}  // namespace

int main(int argc, char** argv) {
    Totals totals;
    for (int i = 1; i < argc; ++i) {
        std::string root = argv[i];
        if (root.size() == 3) root.resize(2);
        Walk(root, totals);
    }
    std::printf("%llu entries, checksum %llu\n", static_cast<unsigned long long>(totals.entries),
                static_cast<unsigned long long>(totals.checksum));
    return 0;
}
