// Folders listed ahead on worker threads: the snapshot and the file-time scan
// are the same as with one thread on any tree, an abort stops at the same
// place, and the folders listed ahead stay within their limit.

#include "core/handles.h"
#include "core/long_path.h"
#include "files/directory_recorder.h"
#include "files/file_time_scan.h"
#include "files/folders_ahead.h"
#include "tests/support/abort_scope.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unix_link.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Single-thread first: every other setting is compared with it.
const std::vector<files::ListingAhead> kSettings = {
    {0, 0},   // the walking thread lists everything
    {1, 1},   // one worker, one folder ahead: the walk and the worker take turns
    {2, 3},   // as on a two-core machine, with a small window
    {4, 64},  // more workers than cores, a wide window
};

std::string Describe(files::ListingAhead ahead) {
    return std::to_string(ahead.workers) + " workers, " + std::to_string(ahead.foldersAhead) +
           " ahead";
}

// A random tree with what has broken walks before: names over 260 characters
// in paths, "dir." and "dir " beside "dir", names beginning with ".", folders
// deeper than a snapshot can mark, a wide folder, folder links back up the
// tree, and names equal but for case (made on the Linux side).
class RandomTree {
public:
    RandomTree(const std::string& root, unsigned seed) : root_(root), random_(seed) {
        Fill(core::LongPath(root), 1);
        MakeDeepChain(core::LongPath(root_) + L"\\deep", 212);
        MakeWideFolder(core::LongPath(root_) + L"\\wide", 1500);
        testsupport::MakeUnixFolderLink(root_ + "\\zz link up", root_);
        testsupport::MakeUnixFolderLink(root_ + "\\deep\\d\\link", root_ + "\\wide");
        testsupport::RunUnixShell("cd '" + testsupport::UnixPath(root_) +
                                  "' && mkdir -p Case/Sub CASE/sub && printf 1 > Case/f && "
                                  "printf 22 > case && printf 333 > CASE/F && : > CaSe.txt");
    }

private:
    std::wstring Name(bool folder) {
        static const std::wstring kLetters =
            L"abcxyzABCXYZ0123456789 .-'!_[]{}()~+=,;@#$%&\u00e9\u00c9\u00df\u4e2d";
        const int kind = Pick(20);
        size_t length = 1 + Pick(12);
        if (kind == 0) length = 200 + Pick(56);  // a long name: its path passes 260
        std::wstring name;
        for (size_t i = 0; i < length; ++i) name += kLetters[Pick(kLetters.size())];
        if (kind == 1) name = L"." + name;      // left out of every walk
        if (folder && kind == 2) name += L".";  // kept by the \\?\ calls
        return name;
    }

    void Fill(const std::wstring& folder, int depth) {
        const size_t files = Pick(9);
        for (size_t i = 0; i < files; ++i) MakeFile(folder + L"\\" + Name(false));
        const size_t folders = depth < 6 ? Pick(5) : 0;
        for (size_t i = 0; i < folders; ++i) {
            const std::wstring name = Name(true);
            const std::wstring sub = folder + L"\\" + name;
            if (!::CreateDirectoryW(sub.c_str(), nullptr)) continue;
            Fill(sub, depth + 1);
            if (Pick(4) == 0) {
                // The same name with a dot and with a blank after it: three folders.
                std::wstring bare = sub;
                while (!bare.empty() && (bare.back() == L'.' || bare.back() == L' '))
                    bare.pop_back();
                for (const wchar_t* end : {L"", L".", L" "}) {
                    const std::wstring twin = bare + end;
                    if (::CreateDirectoryW(twin.c_str(), nullptr)) MakeFile(twin + L"\\in");
                }
            }
        }
    }

    void MakeDeepChain(std::wstring folder, int levels) {
        for (int level = 0; level < levels; ++level) {
            ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << level;
            MakeFile(folder + L"\\f");
            folder += L"\\d";
        }
    }

    void MakeWideFolder(const std::wstring& folder, int count) {
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
        for (int i = 0; i < count; ++i) MakeFile(folder + L"\\" + Name(false));
    }

    // A file of 0 to 99 bytes with a random last-write time.
    void MakeFile(const std::wstring& path) {
        core::FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return;  // a name already made, case aside
        const std::string bytes(Pick(100), 'x');
        DWORD written = 0;
        ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        const uint64_t ticks = 125000000000000000ull + Pick(1000000) * 10000000ull;
        FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
        ::SetFileTime(file.Get(), nullptr, nullptr, &time);
    }

    size_t Pick(size_t count) {
        return std::uniform_int_distribution<size_t>(0, count - 1)(random_);
    }

    std::string root_;
    std::mt19937 random_;
};

class ListingAheadTest : public ::testing::Test {
protected:
    std::string Record(const core::WatchList& roots, files::ListingAhead ahead) {
        files::RecordDirectories(snapshot_, roots, nullptr, ahead);
        return testsupport::ReadFileBytes(snapshot_);
    }

    Lines Scan(const core::WatchList& roots, files::ListingAhead ahead) {
        Lines found;
        files::ScanFileTimes(found, FILETIME{}, roots, nullptr, ahead);
        return found;
    }

    testsupport::TempDir tree_;
    testsupport::TempDir work_;
    std::string snapshot_ = work_ / "Sentrx$$.$$1";
};

TEST_F(ListingAheadTest, RandomTreesGiveTheSameSnapshotAndScanWithAnyThreads) {
    for (unsigned seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string root = tree_ / ("t" + std::to_string(seed));
        ASSERT_TRUE(::CreateDirectoryA(root.c_str(), nullptr));
        RandomTree make(root, seed);
        // The tree twice, a folder inside it and a root that does not exist.
        const core::WatchList roots = {root, root + "\\wide", root + "\\missing", root};

        const std::string single = Record(roots, kSettings[0]);
        ASSERT_GT(single.size(), 20000u);  // the tree is all there
        const Lines singleScan = Scan(roots, kSettings[0]);
        ASSERT_GT(singleScan.size(), 1700u);
        for (const files::ListingAhead& ahead : kSettings) {
            SCOPED_TRACE(Describe(ahead));
            EXPECT_EQ(Record(roots, ahead), single);
            EXPECT_EQ(Scan(roots, ahead), singleScan);
        }
    }
}

TEST_F(ListingAheadTest, AnAbortStopsAtTheSameFolderWithAnyThreads) {
    RandomTree make(tree_.Path(), 7);
    const core::WatchList roots = {tree_.Path(), tree_.Path()};
    for (int allowed : {0, 1, 2, 5, 17, 60, 400}) {
        SCOPED_TRACE("abort checks allowed: " + std::to_string(allowed));
        std::string single;
        {
            testsupport::AbortAfterChecks abort(allowed);
            single = Record(roots, kSettings[0]);
        }
        for (const files::ListingAhead& ahead : kSettings) {
            SCOPED_TRACE(Describe(ahead));
            testsupport::AbortAfterChecks abort(allowed);
            EXPECT_EQ(Record(roots, ahead), single);
        }
    }
}

// A made-up tree walked through FoldersAhead without the file system: folder
// "N" at depth D holds entries "N0".."N(F-1)", each a folder while D < kDepth.
class MadeUpTree {
public:
    static constexpr int kFanOut = 4;
    static constexpr int kDepth = 5;

    // The lister: counts folders begun and fails where told to.
    void List(std::wstring& path, int level, files::FolderListing& listing) {
        const int ahead = ++begun_ - taken_.load();
        int seen = maxAhead_.load();
        while (seen < ahead && !maxAhead_.compare_exchange_weak(seen, ahead)) {
        }
        if (path == failAt_) throw std::runtime_error("cannot list");
        if (path == emptyAt_) return;
        for (int i = kFanOut - 1; i >= 0; --i) {  // backwards: the sort puts them in order
            const std::wstring name(1, static_cast<wchar_t>(L'a' + i));
            listing.Add(std::string(1, static_cast<char>('a' + i)), name, 0, level < kDepth,
                        level < kDepth);
        }
        listing.Sort();
    }

    // The walk: every folder's path in the order reached.
    std::vector<std::wstring> Walk(files::ListingAhead ahead) {
        files::FoldersAhead folders(
            [this](std::wstring& path, int level, files::FolderListing& listing) {
                List(path, level, listing);
            },
            ahead);
        std::vector<std::wstring> reached;
        std::wstring path = L"r";
        WalkFolder(folders, folders.Root(path), path, reached);
        return reached;
    }

    std::wstring failAt_;
    std::wstring emptyAt_;
    std::atomic<int> begun_{0};
    std::atomic<int> taken_{0};
    std::atomic<int> maxAhead_{0};

private:
    void WalkFolder(files::FoldersAhead& folders, const files::FoldersAhead::FolderPtr& folder,
                    std::wstring& path, std::vector<std::wstring>& reached) {
        reached.push_back(path);
        const files::FolderListing& listing = folders.Take(folder);
        ++taken_;
        size_t entered = 0;
        for (const files::ListedEntry& entry : listing.Entries()) {
            if (!entry.enter) continue;
            const size_t keep = path.size();
            path.append(1, L'\\').append(listing.WideName(entry));
            files::FoldersAhead::FolderPtr child = folders.Child(folder, entered++);
            WalkFolder(folders, child, path, reached);
            folders.Release(std::move(child));
            path.resize(keep);
        }
    }
};

TEST(FoldersAhead, WalkOrderIsTheSameAndListingStaysWithinItsWindow) {
    MadeUpTree single;
    const std::vector<std::wstring> expected = single.Walk(kSettings[0]);
    ASSERT_EQ(expected.size(), 1u + 4 + 16 + 64 + 256);
    EXPECT_EQ(expected[1], L"r\\a");
    EXPECT_EQ(expected[2], L"r\\a\\a");
    EXPECT_EQ(single.maxAhead_.load(), 1);  // each folder listed when the walk gets there
    for (const files::ListingAhead& ahead : kSettings) {
        SCOPED_TRACE(Describe(ahead));
        MadeUpTree tree;
        EXPECT_EQ(tree.Walk(ahead), expected);
        EXPECT_EQ(tree.begun_.load(), static_cast<int>(expected.size()));
        // The window, and one more that the walk lists itself.
        EXPECT_LE(tree.maxAhead_.load(),
                  static_cast<int>(std::max<size_t>(ahead.foldersAhead, 1)) + 1);
    }
}

TEST(FoldersAhead, AFolderThatGivesNothingIsEmptyAndAFailureReachesTheWalk) {
    for (const files::ListingAhead& ahead : kSettings) {
        SCOPED_TRACE(Describe(ahead));
        MadeUpTree empty;
        empty.emptyAt_ = L"r\\b";
        const std::vector<std::wstring> reached = empty.Walk(ahead);
        EXPECT_EQ(reached.size(), 1u + 3 * (1 + 4 + 16 + 64) + 1);
        EXPECT_EQ(std::count(reached.begin(), reached.end(), L"r\\b\\a"), 0);

        MadeUpTree failing;
        failing.failAt_ = L"r\\c\\a";
        EXPECT_THROW(failing.Walk(ahead), std::runtime_error);
    }
}

}  // namespace
