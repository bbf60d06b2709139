#pragma once
// The working list of one folder while the recorder lists it: each entry's
// name, kind and stamp, sorted in the order the snapshot is written in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace files {

struct ListedEntry {
    uint32_t nameOffset;  // into FolderListing::names; rises in enumeration order
    uint32_t nameLength;
    uint32_t wideOffset;  // into FolderListing::wideNames; a folder to enter only
    uint32_t wideLength;
    uint32_t stamp;  // stamp value before the byte adjustment
    bool folder;     // sorts after a file whose name compares equal
    bool enter;      // a folder whose content is listed (not a link)
};

class FolderListing {
public:
    void Clear();
    // `name` as the snapshot shows it; `wideName`, the name as the file
    // system has it, is kept for a folder to enter only.
    void Add(std::string_view name, std::wstring_view wideName, uint32_t stamp, bool folder,
             bool enter);

    // Sorts by name with the locale comparison, a file before a folder of an
    // equal name. Entries whose names compare equal and that are of one kind
    // (possible only in a case-sensitive folder) become one: the first name
    // found with the stamp of the last one found.
    void Sort();

    const std::vector<ListedEntry>& Entries() const { return entries_; }
    std::string_view Name(const ListedEntry& entry) const {
        return std::string_view(names_).substr(entry.nameOffset, entry.nameLength);
    }
    // The name to enter a folder by (empty unless `enter`).
    std::wstring_view WideName(const ListedEntry& entry) const {
        return std::wstring_view(wideNames_).substr(entry.wideOffset, entry.wideLength);
    }

private:
    bool InOrder();
    void DropDuplicates();

    std::string names_;
    std::wstring wideNames_;
    std::vector<ListedEntry> entries_;
    std::vector<int> adjacent_;  // CompareNames of each entry with the one before it
};

}  // namespace files
