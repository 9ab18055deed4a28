// threads.cpp: starting and joining threads on a POSIX system.
#include <pthread.h>
#include <unistd.h>

#include "base/os.h"

namespace {

// What a new thread runs.
struct ThreadStart {
    void (*body)(void*);
    void* argument;
};

void* run_thread(void* start) {
    // The work is copied out and the block freed before the body runs, so nothing is left to
    // release however the body ends.
    const ThreadStart work = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    work.body(work.argument);
    return nullptr;
}

}  // namespace

bool start_thread(void (*body)(void*), void* argument, Thread* thread) {
    // This lives on the heap because start_thread may return before the new thread reads it. The
    // thread frees it once started; a failed start frees it here.
    ThreadStart* start = new ThreadStart{body, argument};
    pthread_t started;
    if (pthread_create(&started, nullptr, run_thread, start) != 0) {
        delete start;
        return false;
    }
    // A caller that passes `thread` must join it later; without one the thread is detached and
    // releases its own resources.
    if (thread != nullptr) {
        thread->handle = static_cast<std::intptr_t>(started);
    } else {
        pthread_detach(started);
    }
    return true;
}

void join_thread(Thread& thread) {
    pthread_join(static_cast<pthread_t>(thread.handle), nullptr);
    thread.handle = 0;
}

unsigned processor_count() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<unsigned>(count) : 1u;
}
