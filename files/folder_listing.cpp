#include "files/folder_listing.h"

#include "files/entry_order.h"

#include <algorithm>
#include <array>

namespace files {
namespace {

constexpr uint16_t kIgnored = 0;

// A rough guess at the locale order that costs no system call: punctuation
// in the locale's order, then digits, then letters with case ignored, then
// every other byte; hyphens and apostrophes left out, as the locale's word
// order leaves them out. Most folders come out of it already in locale
// order; the check after it finds those that do not, and only they pay for
// a full sort by the locale.
std::array<uint16_t, 256> MakeGuessRanks() {
    std::array<uint16_t, 256> rank{};
    for (int byte = 0; byte < 256; ++byte) rank[byte] = static_cast<uint16_t>(0x300 + byte);
    uint16_t next = 0x100;
    for (unsigned char c : std::string_view(" !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>")) rank[c] = next++;
    rank['\''] = rank['-'] = kIgnored;
    for (int c = '0'; c <= '9'; ++c) rank[c] = static_cast<uint16_t>(0x180 + c);
    for (int c = 'A'; c <= 'Z'; ++c)
        rank[c] = rank[c + ('a' - 'A')] = static_cast<uint16_t>(0x200 + c);
    return rank;
}

const std::array<uint16_t, 256> kGuessRank = MakeGuessRanks();

bool GuessLess(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && kGuessRank[static_cast<unsigned char>(a[i])] == kIgnored) ++i;
        while (j < b.size() && kGuessRank[static_cast<unsigned char>(b[j])] == kIgnored) ++j;
        if (i == a.size() || j == b.size()) break;
        const uint16_t ra = kGuessRank[static_cast<unsigned char>(a[i++])];
        const uint16_t rb = kGuessRank[static_cast<unsigned char>(b[j++])];
        if (ra != rb) return ra < rb;
    }
    if ((i == a.size()) != (j == b.size())) return i == a.size();
    return a < b;  // equal but for ignored bytes or case: any fixed order will do
}

// Entry a belongs before entry b, given the locale comparison of their names.
bool Before(int nameOrder, const ListedEntry& a, const ListedEntry& b) {
    if (nameOrder != 0) return nameOrder < 0;
    if (a.folder != b.folder) return !a.folder;
    return a.nameOffset < b.nameOffset;
}

}  // namespace

void FolderListing::Clear() {
    names_.clear();
    wideNames_.clear();
    entries_.clear();
}

void FolderListing::Add(std::string_view name, std::wstring_view wideName, uint32_t stamp,
                        bool folder, bool enter) {
    if (!enter) wideName = {};
    entries_.push_back({static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(name.size()),
                        static_cast<uint32_t>(wideNames_.size()),
                        static_cast<uint32_t>(wideName.size()), stamp, folder, enter});
    names_.append(name);
    wideNames_.append(wideName);
}

void FolderListing::Sort() {
    if (entries_.size() < 2) return;
    std::sort(entries_.begin(), entries_.end(), [this](const ListedEntry& a, const ListedEntry& b) {
        if (GuessLess(Name(a), Name(b))) return true;
        if (GuessLess(Name(b), Name(a))) return false;
        return a.nameOffset < b.nameOffset;
    });
    if (!InOrder()) {
        std::sort(entries_.begin(), entries_.end(),
                  [this](const ListedEntry& a, const ListedEntry& b) {
                      return Before(CompareNames(Name(a), Name(b)), a, b);
                  });
        InOrder();
    }
    DropDuplicates();
}

// Compares each entry with the one before it, keeping the answers for
// DropDuplicates. False at the first pair out of locale order.
bool FolderListing::InOrder() {
    adjacent_.assign(entries_.size(), 1);
    for (size_t i = 1; i < entries_.size(); ++i) {
        const ListedEntry& previous = entries_[i - 1];
        const ListedEntry& current = entries_[i];
        const int order = CompareNames(Name(previous), Name(current));
        if (order > 0 || (order == 0 && previous.folder && !current.folder)) return false;
        adjacent_[i] = order;
    }
    return true;
}

void FolderListing::DropDuplicates() {
    size_t kept = 0;
    uint32_t stampFoundAt = 0;  // where the kept entry's stamp was found
    for (size_t i = 0; i < entries_.size(); ++i) {
        const ListedEntry current = entries_[i];
        ListedEntry* first = kept > 0 ? &entries_[kept - 1] : nullptr;
        if (first && adjacent_[i] == 0 && first->folder == current.folder) {
            // One name twice: the first found gives the name, the last found the stamp.
            if (current.nameOffset > stampFoundAt) {
                first->stamp = current.stamp;
                stampFoundAt = current.nameOffset;
            }
            if (current.nameOffset < first->nameOffset) {
                first->nameOffset = current.nameOffset;
                first->nameLength = current.nameLength;
                first->wideOffset = current.wideOffset;
                first->wideLength = current.wideLength;
                first->enter = current.enter;
            }
            continue;
        }
        entries_[kept++] = current;
        stampFoundAt = current.nameOffset;
    }
    entries_.resize(kept);
}

}  // namespace files
