// The floor of the directory benchmark: walks the trees with find-first/
// find-next as the recorder does (same wide call on the same \\?\ paths,
// same flags, names beginning with "." skipped, links not entered) and
// touches each entry's size and times, but converts, sorts and writes nothing.
//
//   bench-files-floor [--threads N] ROOT...
//
// prints the number of entries and a checksum. With N threads the folders
// are shared out from one stack, in no order: the fastest the machine can
// walk the tree with that many threads.

#include "core/handles.h"
#include "core/long_path.h"

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Totals {
    uint64_t entries = 0;
    uint64_t checksum = 0;
};

// Lists one folder; calls enter(path) for each folder to walk into.
template <typename Enter>
void ListFolder(std::wstring& path, Totals& totals, Enter&& enter) {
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
            enter(path);
            path.resize(keep);
        }
    } while (::FindNextFileW(find.Get(), &data));
}

void Walk(std::wstring& path, Totals& totals) {
    ListFolder(path, totals, [&](std::wstring& folder) { Walk(folder, totals); });
}

// The folders not yet listed, shared by every thread; done when it is empty
// and no thread is listing.
class SharedWalk {
public:
    explicit SharedWalk(std::vector<std::wstring> roots) : pending_(std::move(roots)) {}

    void Run(Totals& totals) {
        std::vector<std::wstring> found;
        std::wstring path;
        bool listed = false;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (listed) --busy_;
                for (std::wstring& folder : found) pending_.push_back(std::move(folder));
                if (!found.empty() || busy_ == 0) more_.notify_all();
                found.clear();
                more_.wait(lock, [&] { return !pending_.empty() || busy_ == 0; });
                if (pending_.empty()) return;
                path = std::move(pending_.back());
                pending_.pop_back();
                ++busy_;
                listed = true;
            }
            ListFolder(path, totals, [&](std::wstring& folder) { found.push_back(folder); });
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable more_;
    std::vector<std::wstring> pending_;
    int busy_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int threads = 1;
    std::vector<std::wstring> roots;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
            continue;
        }
        std::wstring root = core::LongPath(argv[i]);
        if (!root.empty() && root.back() == L'\\') root.pop_back();
        roots.push_back(std::move(root));
    }
    Totals totals;
    if (threads <= 1) {
        for (std::wstring& root : roots) Walk(root, totals);
    } else {
        SharedWalk walk(std::move(roots));
        std::vector<Totals> perThread(threads);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) workers.emplace_back([&, t] { walk.Run(perThread[t]); });
        for (std::thread& worker : workers) worker.join();
        for (const Totals& part : perThread) {
            totals.entries += part.entries;
            totals.checksum += part.checksum;
        }
    }
    std::printf("%llu entries, checksum %llu\n", static_cast<unsigned long long>(totals.entries),
                static_cast<unsigned long long>(totals.checksum));
    return 0;
}
