#pragma once
// Folders listed ahead of a depth-first walk: worker threads list the folders
// the walk will reach next, the walking thread takes each listing when it
// gets there. The walk alone decides the order and does the writing.

#include "core/walk_ahead.h"
#include "files/folder_listing.h"
#include "files/listing_ahead.h"

#include <functional>
#include <string>

namespace files {

// Lists the folder `longPath` (borrowed, left as it was) at `level` into the
// empty `listing`, in the order the walk wants its entries. Called on any
// thread, several at a time: it must touch nothing shared.
using ListFolderProc =
    std::function<void(std::wstring& longPath, int level, FolderListing& listing)>;

// What a worker needs to list one folder.
struct FolderJob {
    std::wstring longPath;
    int level = 1;
};

// The walk takes each folder's listing with Take(), the folder entered by the
// `index`-th entry to enter with Child(), and hands finished folders back
// with Release().
class FoldersAhead : public core::WalkAhead<FolderJob, FolderListing> {
public:
    using FolderPtr = PlacePtr;

    FoldersAhead(ListFolderProc list, ListingAhead ahead);

    // A watched root, listed at level 1.
    FolderPtr Root(std::wstring longPath);
};

}  // namespace files
