// batch_queue.h: a bounded queue of batches from one thread that fills them to one that takes
// them, in order. Taken batches come back as spares to be filled again, so that once the
// batches have grown a run allocates nothing more for them; the bound keeps the memory of a run
// fixed whatever its input. The search that reads ahead and the duplicate finder's catalog
// hand their work over with it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

template <typename Batch>
struct BatchQueue {
    explicit BatchQueue(std::size_t capacity) : capacity(capacity) {}

    std::mutex mutex;
    std::condition_variable changed;
    // Batches in the order handed over, and taken ones to fill again.
    std::deque<Batch> full;
    std::vector<Batch> spare;
    // The most batches waiting to be taken.
    const std::size_t capacity;
    // The number of batches waiting, for the filling thread to look at without the lock.
    std::atomic<std::size_t> queued{0};
    // Set by the taking thread when it takes no more; the filling thread then stops.
    std::atomic<int> left{0};
    // Set by the filling thread when it hands over no more.
    bool finished = false;
};

// The filling thread: hands `batch` over, waiting while `capacity` batches wait, and puts in its
// place a spare as the taking thread left it (the caller empties it) or a new batch. False, with
// `batch` kept, when the taking thread has left.
template <typename Batch>
bool hand_over_batch(BatchQueue<Batch>& queue, Batch& batch) {
    std::unique_lock<std::mutex> lock(queue.mutex);
    queue.changed.wait(
        lock, [&queue] { return queue.full.size() < queue.capacity || queue.left.load() != 0; });
    const bool handedOver = queue.left.load() == 0;
    if (handedOver) {
        queue.full.push_back(std::move(batch));
        queue.queued.store(queue.full.size(), std::memory_order_relaxed);
        batch = Batch();
        if (!queue.spare.empty()) {
            batch = std::move(queue.spare.back());
            queue.spare.pop_back();
        }
    }
    lock.unlock();
    queue.changed.notify_all();
    return handedOver;
}

// The filling thread hands over no more batches.
template <typename Batch>
void finish_batches(BatchQueue<Batch>& queue) {
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        queue.finished = true;
    }
    queue.changed.notify_all();
}

// The taking thread: gives `batch` back as a spare when `giveBack` is set (it holds a batch taken
// before), then takes the next batch into `batch`, waiting for one. False when the filling
// thread has finished and no batch is left.
template <typename Batch>
bool take_batch(BatchQueue<Batch>& queue, Batch& batch, bool giveBack) {
    std::unique_lock<std::mutex> lock(queue.mutex);
    if (giveBack) {
        queue.spare.push_back(std::move(batch));
    }
    queue.changed.wait(lock, [&queue] { return !queue.full.empty() || queue.finished; });
    if (queue.full.empty()) {
        return false;
    }
    batch = std::move(queue.full.front());
    queue.full.pop_front();
    queue.queued.store(queue.full.size(), std::memory_order_relaxed);
    lock.unlock();
    queue.changed.notify_all();
    return true;
}

// The taking thread takes no more batches: a filling thread waiting for room goes on.
template <typename Batch>
void leave_batches(BatchQueue<Batch>& queue) {
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        queue.left.store(1);
    }
    queue.changed.notify_all();
}
