// Registry keys read ahead on worker threads: the snapshot is the one a
// single thread writes on any branch, an abort stops at the same place, and a
// key that vanishes or is locked after its parent was read gets its key line
// alone, as with one thread.

#include "core/handles.h"
#include "core/text.h"
#include "registry/registry_recorder.h"
#include "tests/support/abort_scope.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Single-thread first: every other setting is compared with it.
const std::vector<core::ListingAhead> kSettings = {
    {0, 0},   // the writing thread reads everything
    {1, 1},   // one worker, one key ahead: the writer and the worker take turns
    {2, 3},   // as on a two-core machine, with a small window
    {4, 64},  // more workers than cores, a wide window
};

std::string Describe(core::ListingAhead ahead) {
    return std::to_string(ahead.workers) + " workers, " + std::to_string(ahead.foldersAhead) +
           " ahead";
}

// A random branch with what a walk can get wrong: names of up to 255
// characters so that paths pass 260, letters beyond ASCII, names that sort
// differently by case and by byte, a chain deeper than a depth character can
// mark, a key with many values, data long enough to be folded or too long to
// be tracked, and line ends in names. Keys are made from their parent's
// handle, so that long paths are no obstacle.
class RandomBranch {
public:
    RandomBranch(HKEY branch, unsigned seed) : random_(seed) {
        Fill(branch, 1);
        core::RegKey chain = Create(branch, "deep");
        for (int level = 0; level < 212 && chain; ++level) {
            SetValue(chain.Get(), "v", REG_DWORD, std::string(4, static_cast<char>(level)));
            chain = Create(chain.Get(), "d");
        }
        core::RegKey many = Create(branch, "many values");
        for (int i = 0; i < 600; ++i) SetValue(many.Get(), Name(), RandomType(), RandomData());
    }

private:
    std::string Name() {
        static const std::vector<std::string> kLetters = {"a",
                                                          "b",
                                                          "x",
                                                          "Z",
                                                          "A",
                                                          "B",
                                                          "0",
                                                          "9",
                                                          " ",
                                                          ".",
                                                          "-",
                                                          "_",
                                                          "[",
                                                          "]",
                                                          "{",
                                                          "~",
                                                          "@",
                                                          "$",
                                                          "'",
                                                          "\xC3\xA9",
                                                          "\xC3\x89",
                                                          "\xC3\x9F",
                                                          "\xE4\xB8\xAD",
                                                          "\r\n"};
        const size_t length = Pick(12) == 0 ? 200 + Pick(56) : 1 + Pick(10);
        std::string name;
        for (size_t i = 0; i < length; ++i) name += kLetters[Pick(kLetters.size())];
        return name;
    }

    DWORD RandomType() {
        static const DWORD kTypes[] = {REG_SZ,       REG_EXPAND_SZ, REG_BINARY, REG_DWORD,
                                       REG_MULTI_SZ, REG_QWORD,     REG_NONE,   77};
        return kTypes[Pick(std::size(kTypes))];
    }

    std::string RandomData() {
        const size_t kind = Pick(10);
        size_t size = Pick(40);
        if (kind == 0) size = 200 + Pick(3000);    // folded
        if (kind == 1) size = 33000 + Pick(1000);  // too long to track
        std::string data;
        for (size_t i = 0; i < size; ++i) data += static_cast<char>(Pick(256));
        return data;
    }

    void Fill(HKEY key, int depth) {
        const size_t values = Pick(6);
        for (size_t i = 0; i < values; ++i)
            SetValue(key, Pick(5) ? Name() : "", RandomType(), RandomData());
        const size_t subkeys = depth < 6 ? Pick(5) : 0;
        for (size_t i = 0; i < subkeys; ++i) {
            core::RegKey sub = Create(key, Name());
            if (sub) Fill(sub.Get(), depth + 1);
        }
    }

    static core::RegKey Create(HKEY parent, const std::string& name) {
        core::RegKey key;
        if (::RegCreateKeyExA(parent, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              key.Receive(), nullptr) != ERROR_SUCCESS) {
            key.Reset();
        }
        return key;
    }

    static void SetValue(HKEY key, const std::string& name, DWORD type, const std::string& data) {
        ::RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                         static_cast<DWORD>(data.size()));
    }

    size_t Pick(size_t count) {
        return std::uniform_int_distribution<size_t>(0, count - 1)(random_);
    }

    std::mt19937 random_;
};

// Where a line of the Gone key's part stands in it.
size_t OrderIn(const std::string& line) {
    static const Lines kGone = {"41v", "53x", "40Sub"};
    return std::find(kGone.begin(), kGone.end(), line) - kGone.begin();
}

class KeysAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        branch_ = std::make_unique<testsupport::ScopedRegistryKey>(
            HKEY_LOCAL_MACHINE, testsupport::TestKeyName("keysahead"));
        fullPath_ =
            testsupport::StoredKeyPath(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", branch_->Path());
    }

    HKEY OpenBranch() {
        ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, branch_->Path().c_str(), 0, KEY_ALL_ACCESS,
                        branchKey_.Receive());
        return branchKey_.Get();
    }

    using StatusCheck = std::function<void(const std::string& detail)>;

    Lines Record(core::ListingAhead ahead, const StatusCheck& onStatus = {},
                 const std::string& fullDataPath = {}) {
        registry::RecordRegistry(
            dir_ / "snap", "", {},
            [&](const std::string&, const std::string& detail) {
                if (onStatus) onStatus(detail);
            },
            fullDataPath, ahead);
        return testsupport::SplitCrLfLines(testsupport::ReadFileBytes(dir_ / "snap"));
    }

    // The side file's entries below the branch, each as path, type and data.
    Lines BranchEntries(const std::string& sideFile) {
        const std::string bytes = testsupport::ReadFileBytes(sideFile);
        size_t at = bytes.find('\n') + 1;
        auto number = [&bytes, &at] {
            uint32_t value = 0;
            if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
            at += 4;
            return value;
        };
        Lines entries;
        while (at < bytes.size()) {
            const uint32_t pathSize = number();
            const std::string path = bytes.substr(at, pathSize);
            at += pathSize;
            const uint32_t type = number();
            const uint32_t dataSize = number();
            const std::string data = bytes.substr(at, dataSize);
            at += dataSize;
            if (path.rfind(fullPath_ + "\\", 0) == 0)
                entries.push_back(path + "|" + std::to_string(type) + "|" + data);
        }
        return entries;
    }

    Lines RecordBranch(core::ListingAhead ahead, const StatusCheck& onStatus = {}) {
        return testsupport::BranchLines(Record(ahead, onStatus), fullPath_);
    }

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ScopedRegistryKey> branch_;
    core::RegKey branchKey_;
    std::string fullPath_;
};

TEST_F(KeysAheadTest, RandomBranchesGiveTheSameSnapshotWithAnyThreads) {
    for (unsigned seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomBranch made(OpenBranch(), seed);
        const Lines single = RecordBranch(kSettings[0]);
        // The branch is all there: its deep chain ends at the deepest level a
        // depth character marks, and the many values are each a name and a data line.
        ASSERT_GT(single.size(), 1200u);
        unsigned char deepest = 0;
        for (const std::string& line : single) deepest = std::max<unsigned char>(deepest, line[0]);
        EXPECT_EQ(deepest, 255);
        for (const core::ListingAhead& ahead : kSettings) {
            SCOPED_TRACE(Describe(ahead));
            EXPECT_EQ(RecordBranch(ahead), single);
        }
        if (seed == 1) {
            // The side file of full data is written in the snapshot's order too.
            Record(kSettings[0], {}, dir_ / "full-single");
            const Lines side = BranchEntries(dir_ / "full-single");
            EXPECT_GT(side.size(), 10u);  // the branch's long and folded data is in it
            Record(kSettings[3], {}, dir_ / "full-ahead");
            EXPECT_EQ(BranchEntries(dir_ / "full-ahead"), side);
        }
        branch_.reset();
        SetUp();
    }
}

// The abort checks come one per key, in the writer's order, whatever thread
// read the key: the same check stops the same snapshot.
TEST_F(KeysAheadTest, AnAbortStopsAtTheSameKeyWithAnyThreads) {
    RandomBranch made(OpenBranch(), 7);
    for (int allowed : {0, 1, 2, 40, 700}) {
        SCOPED_TRACE("abort after " + std::to_string(allowed) + " checks");
        Lines single;
        {
            testsupport::AbortAfterChecks abort(allowed);
            single = Record(kSettings[0]);
        }
        EXPECT_NE(std::find(single.begin(), single.end(), "00HKEY_LOCAL_MACHINE"), single.end());
        for (const core::ListingAhead& ahead : kSettings) {
            SCOPED_TRACE(Describe(ahead));
            testsupport::AbortAfterChecks abort(allowed);
            EXPECT_EQ(Record(ahead), single);
        }
    }
}

// The branch's subkey names are read with the branch; the status line for
// the branch comes before any of its subkeys is written. A subkey removed or
// locked then was either read before (a worker got there first) and is
// recorded as it was, or is not read at all and keeps its key line alone, as
// one thread records it.
TEST_F(KeysAheadTest, AKeyThatVanishesOrIsLockedAfterItsParentWasReadKeepsItsKeyLine) {
    for (const char* name : {"Gone", "Locked", "Kept"}) {
        branch_->SetValue(name, "v", REG_SZ, std::string("x") + '\0');
        branch_->CreateKey(std::string(name) + "\\Sub");
    }
    const Lines whole = RecordBranch(kSettings[0]);
    ASSERT_EQ(whole, (Lines{whole[0], "30Gone", "41v", "53x", "40Sub", "30Kept", "41v", "53x",
                            "40Sub", "30Locked", "41v", "53x", "40Sub"}));
    const Lines keyLinesOnly = {whole[0], "30Gone", "30Kept", "41v", "53x", "40Sub", "30Locked"};

    for (const core::ListingAhead& ahead : kSettings) {
        SCOPED_TRACE(Describe(ahead));
        bool changed = false;
        const Lines lines = RecordBranch(ahead, [&](const std::string& detail) {
            if (detail != fullPath_ || changed) return;
            changed = true;
            branch_->DeleteKey("Gone");
            branch_->LockKey("Locked");
        });
        EXPECT_TRUE(changed);
        if (ahead.workers == 0) {
            EXPECT_EQ(lines, keyLinesOnly);
        } else {
            // Each of the two keys as it was or as its key line alone, the rest as it is.
            ASSERT_GE(lines.size(), keyLinesOnly.size());
            const auto kept = std::find(lines.begin(), lines.end(), "30Kept");
            ASSERT_NE(kept, lines.end());
            // Removed while a worker read it, the key may have lost some of its lines.
            const Lines gone(lines.begin(), kept);
            ASSERT_GE(gone.size(), 2u);
            EXPECT_EQ(Lines(gone.begin(), gone.begin() + 2),
                      Lines(whole.begin(), whole.begin() + 2));
            EXPECT_TRUE(std::includes(whole.begin() + 2, whole.begin() + 5, gone.begin() + 2,
                                      gone.end(), [](const std::string& a, const std::string& b) {
                                          return OrderIn(a) < OrderIn(b);
                                      }));
            EXPECT_EQ(Lines(kept, kept + 4), Lines(whole.begin() + 5, whole.begin() + 9));
            const Lines locked(kept + 4, lines.end());
            EXPECT_TRUE(locked == Lines(whole.begin() + 9, whole.end()) ||
                        locked == Lines{"30Locked"});
        }
        // Put the branch back for the next setting.
        branch_.reset();
        SetUp();
        for (const char* name : {"Gone", "Locked", "Kept"}) {
            branch_->SetValue(name, "v", REG_SZ, std::string("x") + '\0');
            branch_->CreateKey(std::string(name) + "\\Sub");
        }
    }
}

}  // namespace
