// How long kill_thread takes to end a worker blocked in a window's lock or in a sleep; the
// window thread waits that long when a lookup is stopped. Target: well under 100 ms.
#include <benchmark/benchmark.h>

#include <atomic>

#include "Looper.h"
#include "OS.h"

namespace {

struct Worker {
    BLooper* looper = nullptr;
    std::atomic<bool> started{false};
};

int32 LockLooper(void* data) {
    auto* worker = static_cast<Worker*>(data);
    worker->started = true;
    worker->looper->Lock();
    return B_OK;
}

int32 Sleep(void* data) {
    static_cast<Worker*>(data)->started = true;
    snooze(10000000);
    return B_OK;
}

void KillBlockedWorker(benchmark::State& state, thread_func entry) {
    auto* looper = new BLooper("window");
    looper->Lock();
    for (auto _ : state) {
        state.PauseTiming();
        Worker worker;
        worker.looper = looper;
        const thread_id thread = spawn_thread(entry, "worker", B_NORMAL_PRIORITY, &worker);
        resume_thread(thread);
        while (!worker.started)
            snooze(100);
        snooze(2000);
        state.ResumeTiming();
        kill_thread(thread);
    }
    looper->Quit();
}

void BM_KillThreadWaitingForLock(benchmark::State& state) {
    KillBlockedWorker(state, LockLooper);
}
BENCHMARK(BM_KillThreadWaitingForLock)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_KillThreadInSnooze(benchmark::State& state) {
    KillBlockedWorker(state, Sleep);
}
BENCHMARK(BM_KillThreadInSnooze)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
