// threads.cpp: starting and joining threads on Windows.
#include <windows.h>

#include "base/os.h"

namespace {

// What a new thread runs.
struct ThreadStart {
    void (*body)(void*);
    void* argument;
};

DWORD WINAPI run_thread(LPVOID start) {
    // The block is copied and freed before the body runs, so nothing is left to free however the
    // body ends.
    const ThreadStart work = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    work.body(work.argument);
    return 0;
}

}  // namespace

bool start_thread(void (*body)(void*), void* argument, Thread* thread) {
    // The new thread takes over this block and deletes it; it is deleted here only when no thread
    // was started.
    ThreadStart* start = new ThreadStart{body, argument};
    HANDLE started = CreateThread(nullptr, 0, run_thread, start, 0, nullptr);
    if (started == nullptr) {
        delete start;
        return false;
    }
    if (thread != nullptr) {
        thread->handle = reinterpret_cast<std::intptr_t>(started);
    } else {
        // Closing the handle does not stop the thread, it only gives up the means to join it.
        CloseHandle(started);
    }
    return true;
}

void join_thread(Thread& thread) {
    const HANDLE handle = reinterpret_cast<HANDLE>(thread.handle);
    // Waits without a time limit, so a thread must not join itself.
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
    thread.handle = 0;
}

unsigned processor_count() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<unsigned>(info.dwNumberOfProcessors) : 1u;
}
