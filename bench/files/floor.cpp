// The floor of the directory benchmark: walks the trees with find-first/
// find-next as the recorder does (same wide call on the same \\?\ paths,
// same flags, names beginning with "." skipped, links not entered) and
// touches each entry's size and times, but converts, sorts and writes nothing.
//
//   bench-files-floor ROOT...    prints the number of entries and a checksum

#include "core/handles.h"
#include "core/long_path.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct Totals {
    uint64_t entries = 0;
    uint64_t checksum = 0;
};

void Walk(std::wstring& path, Totals& totals) {
    const size_t keep = path.size();
    path += L"\\*.*";
    WIN32_FIND_DATAW data;
    core::FindHandle find(::FindFirstFileExW(path.c_str(), FindExInfoBasic, &data,
                                             FindExSearchNameMatch, nullptr,
                                             FIND_FIRST_EX_LARGE_FETCH));
    path.resize(keep);
    if (!find) return;
    do {
        if (data.cFileName[0] == L'.') continue;
        ++totals.entries;
        totals.checksum += data.nFileSizeLow ^ data.ftLastWriteTime.dwLowDateTime ^
                           data.ftCreationTime.dwLowDateTime;
        const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (folder && !link) {
            path.append(1, L'\\').append(data.cFileName);
            Walk(path, totals);
            path.resize(keep);
        }
    } while (::FindNextFileW(find.Get(), &data));
}

}  // namespace

int main(int argc, char** argv) {
    Totals totals;
    for (int i = 1; i < argc; ++i) {
        std::wstring root = core::LongPath(argv[i]);
        if (!root.empty() && root.back() == L'\\') root.pop_back();
        Walk(root, totals);
    }
    std::printf("%llu entries, checksum %llu\n", static_cast<unsigned long long>(totals.entries),
                static_cast<unsigned long long>(totals.checksum));
    return 0;
}
