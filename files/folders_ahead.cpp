#include "files/folders_ahead.h"

#include <algorithm>
#include <utility>

namespace files {
namespace {

// Listings ready or in the making at a time. Enough that a worker never waits
// on a walk of small folders, few enough that memory stays a few listings.
constexpr size_t kFoldersAhead = 32;
// Spare listings kept for reuse, keeping their capacity.
constexpr size_t kSpareListings = kFoldersAhead + 8;

}  // namespace

struct FoldersAhead::Folder {
    enum class State { Waiting, Listing, Listed };

    std::wstring longPath;
    // Index of the entry that leads here in each listing from the root on:
    // compared as a sequence, it is the order in which the walk reaches folders.
    std::vector<uint32_t> position;
    int level = 1;
    State state = State::Waiting;
    bool byWorker = false;  // counts toward the folders listed ahead until taken
    std::unique_ptr<FolderListing> listing;
    std::vector<FolderPtr> children;  // one per entry to enter, in listing order
    std::exception_ptr failure;
};

ListingAhead MachineListingAhead() {
    const unsigned processors = std::thread::hardware_concurrency();
    if (processors <= 1) return {};
    return {processors, kFoldersAhead};
}

bool FoldersAhead::LaterInWalk::operator()(const FolderPtr& a, const FolderPtr& b) const {
    return std::lexicographical_compare(b->position.begin(), b->position.end(), a->position.begin(),
                                        a->position.end());
}

FoldersAhead::FoldersAhead(ListFolderProc list, ListingAhead ahead)
    : list_(std::move(list)), foldersAhead_(std::max<size_t>(ahead.foldersAhead, 1)) {
    for (unsigned i = 0; i < ahead.workers; ++i) workers_.emplace_back([this] { Work(); });
}

FoldersAhead::~FoldersAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    workReady_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

FoldersAhead::FolderPtr FoldersAhead::Root(std::wstring longPath) {
    auto root = std::make_shared<Folder>();
    root->longPath = std::move(longPath);
    root->position.push_back(roots_++);
    return root;
}

const FolderListing& FoldersAhead::Take(const FolderPtr& folder) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (folder->state == Folder::State::Waiting) {
        // The walk got here first: no worker is listing it, so this thread does.
        if (!waiting_.empty() && waiting_.top() == folder) waiting_.pop();
        folder->state = Folder::State::Listing;
        if (!spare_.empty()) {
            folder->listing = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        List(*folder);
        lock.lock();
        Published(*folder, lock);
    } else {
        listed_.wait(lock, [&] { return folder->state == Folder::State::Listed; });
    }
    if (folder->byWorker) {
        folder->byWorker = false;
        --ahead_;
        workReady_.notify_one();
    }
    if (folder->failure) std::rethrow_exception(folder->failure);
    return *folder->listing;
}

FoldersAhead::FolderPtr FoldersAhead::Child(const FolderPtr& parent, size_t index) {
    return std::move(parent->children.at(index));
}

void FoldersAhead::Release(FolderPtr folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A folder the walk never took (it was aborted) may still be in a worker's hands.
    if (folder->state != Folder::State::Listed || !folder->listing) return;
    if (spare_.size() >= kSpareListings) return;
    folder->listing->Clear();
    spare_.push_back(std::move(folder->listing));
}

void FoldersAhead::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        workReady_.wait(lock,
                        [&] { return stop_ || (!waiting_.empty() && ahead_ < foldersAhead_); });
        if (stop_) return;
        FolderPtr folder = waiting_.top();
        waiting_.pop();
        if (folder->state != Folder::State::Waiting) continue;  // the walk took it
        folder->state = Folder::State::Listing;
        folder->byWorker = true;
        ++ahead_;
        if (!spare_.empty()) {
            folder->listing = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        List(*folder);
        lock.lock();
        Published(*folder, lock);
    }
}

// Lists the folder and prepares a folder for each entry to enter. Runs
// without the lock; a failure is kept for the walk to raise.
void FoldersAhead::List(Folder& folder) {
    try {
        if (!folder.listing) folder.listing = std::make_unique<FolderListing>();
        list_(folder.longPath, folder.level, *folder.listing);
        const std::vector<ListedEntry>& entries = folder.listing->Entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].enter) continue;
            auto child = std::make_shared<Folder>();
            child->longPath.reserve(folder.longPath.size() + 1 + entries[i].wideLength);
            child->longPath.append(folder.longPath)
                .append(1, L'\\')
                .append(folder.listing->WideName(entries[i]));
            child->position.reserve(folder.position.size() + 1);
            child->position = folder.position;
            child->position.push_back(static_cast<uint32_t>(i));
            child->level = folder.level + 1;
            folder.children.push_back(std::move(child));
        }
    } catch (...) {
        folder.children.clear();
        folder.failure = std::current_exception();
    }
    // Only the children need these from now on.
    folder.longPath = std::wstring();
    folder.position = std::vector<uint32_t>();
}

void FoldersAhead::Published(Folder& folder, std::unique_lock<std::mutex>& lock) {
    folder.state = Folder::State::Listed;
    if (!workers_.empty()) {
        for (const FolderPtr& child : folder.children) waiting_.push(child);
    }
    lock.unlock();
    if (!folder.children.empty()) workReady_.notify_all();
    listed_.notify_all();
    lock.lock();
}

}  // namespace files
