/*
 * Plugs a folder-listing callback into the look-ahead walk, so that listing one folder also yields
 * the jobs for the folders below it.
 */
#include "files/folders_ahead.h"

#include <utility>
#include <vector>

namespace files {
namespace {

// Lists the folder, then names a folder to list for each entry to enter.
void ListWithChildren(const ListFolderProc& list, FolderJob& job, FolderListing& listing,
                      std::vector<FolderJob>& children) {
    list(job.longPath, job.level, listing);
    for (const ListedEntry& entry : listing.Entries()) {
        // The walk finds a child by counting entries marked enter, so jobs keep listing order: for
        // a file, then folders A and B, A is child 0.
        if (!entry.enter) continue;
        FolderJob& child = children.emplace_back();
        child.longPath.reserve(job.longPath.size() + 1 + entry.wideLength);
        // The wide name is used because the shown name has line breaks blanked.
        child.longPath.append(job.longPath).append(1, L'\\').append(listing.WideName(entry));
        child.level = job.level + 1;
    }
}

}  // namespace

FoldersAhead::FoldersAhead(ListFolderProc list, ListingAhead ahead)
    : WalkAhead(
          [list = std::move(list)](FolderJob& job, FolderListing& listing,
                                   std::vector<FolderJob>& children) {
              ListWithChildren(list, job, listing, children);
          },
          ahead) {}

FoldersAhead::FolderPtr FoldersAhead::Root(std::wstring longPath) {
    // Level 1 means the root's own entries; GatherTimes enters nothing from level 207 (255 - 48).
    return WalkAhead::Root({std::move(longPath), 1});
}

}  // namespace files
