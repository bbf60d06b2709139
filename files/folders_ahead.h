#pragma once
// Folders listed ahead of a depth-first walk: worker threads list the folders
// the walk will reach next, the walking thread takes each listing when it
// gets there. The walk alone decides the order and does the writing.

#include "files/folder_listing.h"
#include "files/listing_ahead.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace files {

// Lists the folder `longPath` (borrowed, left as it was) at `level` into the
// empty `listing`, in the order the walk wants its entries. Called on any
// thread, several at a time: it must touch nothing shared.
using ListFolderProc =
    std::function<void(std::wstring& longPath, int level, FolderListing& listing)>;

class FoldersAhead {
public:
    struct Folder;
    using FolderPtr = std::shared_ptr<Folder>;

    FoldersAhead(ListFolderProc list, ListingAhead ahead);
    // Stops the workers, each after the folder it is listing.
    ~FoldersAhead();
    FoldersAhead(const FoldersAhead&) = delete;
    FoldersAhead& operator=(const FoldersAhead&) = delete;

    // A watched root, listed at level 1. Every folder of the previous root
    // must have been taken first.
    FolderPtr Root(std::wstring longPath);

    // The folder's listing, waiting for it or making it on this thread when
    // no worker has begun it. Raises what listing it raised.
    const FolderListing& Take(const FolderPtr& folder);

    // The folder entered by the `index`-th entry to enter of `parent`'s
    // listing (counting entries with `enter` only), handed over: the parent
    // keeps no hold on it, so a finished folder is freed at once.
    FolderPtr Child(const FolderPtr& parent, size_t index);

    // Hands a finished folder's listing back for reuse.
    void Release(FolderPtr folder);

private:
    struct LaterInWalk {
        bool operator()(const FolderPtr& a, const FolderPtr& b) const;
    };

    void Work();
    void List(Folder& folder);
    void Published(Folder& folder, std::unique_lock<std::mutex>& lock);

    const ListFolderProc list_;
    const size_t foldersAhead_;
    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable listed_;
    std::priority_queue<FolderPtr, std::vector<FolderPtr>, LaterInWalk> waiting_;
    std::vector<std::unique_ptr<FolderListing>> spare_;
    size_t ahead_ = 0;  // listed or being listed by a worker, not yet taken
    uint32_t roots_ = 0;
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace files
