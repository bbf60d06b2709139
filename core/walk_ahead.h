#pragma once
// Listings made ahead of a depth-first walk: worker threads list the places
// (folders, registry keys) the walk will reach next, the walking thread takes
// each listing when it gets there. The walk alone decides the order and does
// the writing; a listing made on whichever thread is the same listing.
//
// `Job` is what a lister needs to list one place; `Listing` what it makes of
// it, with Clear() to empty it for reuse.

#include "core/listing_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <utility>
#include <vector>

namespace core {

template <typename Job, typename Listing>
class WalkAhead {
public:
    struct Place;
    using PlacePtr = std::shared_ptr<Place>;

    // Lists `job` (borrowed; it may be changed on the way if it is left as it
    // was) into the empty `listing`, and appends to `children` one job per
    // place below it that the walk enters, in the order the walk enters them.
    // Called on any thread, several at a time: it must touch nothing shared.
    using ListProc = std::function<void(Job& job, Listing& listing, std::vector<Job>& children)>;

    WalkAhead(ListProc list, ListingAhead ahead)
        : list_(std::move(list)), placesAhead_(std::max<size_t>(ahead.foldersAhead, 1)) {
        for (unsigned i = 0; i < ahead.workers; ++i) workers_.emplace_back([this] { Work(); });
    }

    // Stops the workers, each after the place it is listing.
    ~WalkAhead() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        workReady_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    WalkAhead(const WalkAhead&) = delete;
    WalkAhead& operator=(const WalkAhead&) = delete;

    // The place where a walk begins. Every place of the previous root must
    // have been taken first.
    PlacePtr Root(Job job) {
        auto root = std::make_shared<Place>();
        root->job = std::move(job);
        root->position.push_back(roots_++);
        return root;
    }

    // The place's listing, waiting for it or making it on this thread when
    // no worker has begun it. Raises what listing it raised.
    const Listing& Take(const PlacePtr& place) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (place->state == State::Waiting) {
            // The walk got here first: no worker is listing it, so this thread does.
            if (!waiting_.empty() && waiting_.top() == place) waiting_.pop();
            Begin(*place);
            lock.unlock();
            List(*place);
            lock.lock();
            Published(*place, lock);
        } else {
            // A worker lists it: meanwhile this thread lists what comes next
            // rather than wait idle, so one thread fewer keeps the cores busy.
            while (place->state != State::Listed) {
                if (!ListNextAhead(lock)) {
                    listed_.wait(lock,
                                 [&] { return place->state == State::Listed || CanListAhead(); });
                }
            }
        }
        if (place->listedAhead) {
            place->listedAhead = false;
            --ahead_;
            workReady_.notify_one();
        }
        if (place->failure) std::rethrow_exception(place->failure);
        return *place->listing;
    }

    // The `index`-th place below `parent` that the walk enters, handed over:
    // the parent keeps no hold on it, so a finished place is freed at once.
    PlacePtr Child(const PlacePtr& parent, size_t index) {
        return std::move(parent->children.at(index));
    }

    // Hands a finished place's listing back for reuse.
    void Release(PlacePtr place) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A place the walk never took (it was aborted) may still be in a worker's hands.
        if (place->state != State::Listed || !place->listing) return;
        if (spare_.size() >= placesAhead_ + kSpareBeyondWindow) return;
        place->listing->Clear();
        spare_.push_back(std::move(place->listing));
    }

    enum class State { Waiting, BeingListed, Listed };

    struct Place {
        Job job;
        // Index of the place among its parent's children, for each level from
        // the root on: compared as a sequence, the order the walk reaches places.
        std::vector<uint32_t> position;
        State state = State::Waiting;
        bool listedAhead = false;  // counts toward the places listed ahead until taken
        std::unique_ptr<Listing> listing;
        std::vector<PlacePtr> children;  // in the order the walk enters them
        std::exception_ptr failure;
    };

private:
    // Spare listings kept beyond the window, keeping their capacity.
    static constexpr size_t kSpareBeyondWindow = 8;

    struct LaterInWalk {
        bool operator()(const PlacePtr& a, const PlacePtr& b) const {
            return std::lexicographical_compare(b->position.begin(), b->position.end(),
                                                a->position.begin(), a->position.end());
        }
    };

    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            workReady_.wait(lock, [&] { return stop_ || CanListAhead(); });
            if (stop_) return;
            ListNextAhead(lock);
        }
    }

    // Under the lock: a place waits and the window has room for it.
    bool CanListAhead() const { return !waiting_.empty() && ahead_ < placesAhead_; }

    // Under the lock, which it lets go while listing: lists the first place
    // in walk order that waits, if the window has room. False when it had none.
    bool ListNextAhead(std::unique_lock<std::mutex>& lock) {
        while (CanListAhead()) {
            PlacePtr place = waiting_.top();
            waiting_.pop();
            if (place->state != State::Waiting) continue;  // the walk took it
            Begin(*place);
            place->listedAhead = true;
            ++ahead_;
            lock.unlock();
            List(*place);
            lock.lock();
            Published(*place, lock);
            return true;
        }
        return false;
    }

    // Under the lock: the place is being listed, into a spare listing if any.
    void Begin(Place& place) {
        place.state = State::BeingListed;
        if (!spare_.empty()) {
            place.listing = std::move(spare_.back());
            spare_.pop_back();
        }
    }

    // Lists the place and prepares a place for each child. Runs without the
    // lock; a failure is kept for the walk to raise.
    void List(Place& place) {
        std::vector<Job> children;
        try {
            if (!place.listing) place.listing = std::make_unique<Listing>();
            list_(place.job, *place.listing, children);
            place.children.reserve(children.size());
            for (size_t i = 0; i < children.size(); ++i) {
                auto child = std::make_shared<Place>();
                child->job = std::move(children[i]);
                child->position.reserve(place.position.size() + 1);
                child->position = place.position;
                child->position.push_back(static_cast<uint32_t>(i));
                place.children.push_back(std::move(child));
            }
        } catch (...) {
            place.children.clear();
            place.failure = std::current_exception();
        }
        // Only the children need these from now on.
        place.job = Job();
        place.position = std::vector<uint32_t>();
    }

    void Published(Place& place, std::unique_lock<std::mutex>& lock) {
        place.state = State::Listed;
        if (!workers_.empty()) {
            for (const PlacePtr& child : place.children) waiting_.push(child);
        }
        lock.unlock();
        if (!place.children.empty()) workReady_.notify_all();
        listed_.notify_all();
        lock.lock();
    }

    const ListProc list_;
    const size_t placesAhead_;
    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable listed_;
    std::priority_queue<PlacePtr, std::vector<PlacePtr>, LaterInWalk> waiting_;
    std::vector<std::unique_ptr<Listing>> spare_;
    size_t ahead_ = 0;  // listed or being listed by a worker, not yet taken
    uint32_t roots_ = 0;
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace core
