// The job scheduler on oneTBB: task groups and parallel loops are the library's own; the worker
// count is the library's default concurrency unless asked otherwise, applied as a process-wide
// limit on its parallelism.

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "ecs/JobBackend.h"
#include "ecs/ThreadSanitizer.h"
#include "ecs/jobs/WorkerCount.h"

#if defined(ECS_THREAD_SANITIZER)
// Exempt: (1) the library's loops keep their join counters in nodes on the waiting thread's
// stack and update them after the loop body has returned, joining inside the uninstrumented
// library; no job body runs inside fold_tree. (2) Memory calls the library makes on its own
// (its threads start and stop there).
extern "C" const char* __tsan_default_suppressions() {
    return "race:tbb::detail::d1::fold_tree\n"
           "called_from_lib:libtbb.so.12\n";
}
#endif

namespace Ecs {

namespace {

// A worker cannot read which task it runs before it has synchronised with the thread that queued
// it, so queuing hands over this one fixed token (its address is all that matters).
const char kLaunchToken = 0;

// The process's one limit on the library's parallelism (the library's own state is process-wide
// too). Guarded by `mutex`; used on the main thread only, at start-up and by SetJobWorkerCount.
struct TbbWorkers {
    std::mutex mutex;
    bool started = false;
    int count = 1;
    std::unique_ptr<tbb::global_control> limit;

    void Apply(int workers) {
        const int available = tbb::info::default_concurrency();
        count = Detail::ClampWorkers(workers < available ? workers : available);
        limit.reset();
        if (count < available)
            limit = std::make_unique<tbb::global_control>(
                tbb::global_control::max_allowed_parallelism, size_t(count));
    }
    // The first call decides the count: `asked` (SetJobWorkerCount before the first job) when
    // not 0, else WASH_JOB_WORKERS, else the library's default; then writes the start-up line.
    int Start(int asked = 0) {
        std::lock_guard lock(mutex);
        if (!started) {
            started = true;
            const int env = asked ? 0 : Detail::WorkersFromEnvironment();
            Apply(asked ? asked : env ? env : tbb::info::default_concurrency());
            Engine::Log::Info(Detail::StartupLine("tbb", count, true));
        }
        return count;
    }
};

TbbWorkers& Workers() {
    static TbbWorkers workers;
    return workers;
}

}  // namespace

int JobWorkerCount() {
    // A program may also limit the library itself (a benchmark's own tbb::global_control): the
    // count is what the library allows right now.
    const int count = Workers().Start();
    const int allowed = int(std::min<size_t>(
        tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism),
        size_t(tbb::this_task_arena::max_concurrency())));
    return std::max(1, std::min(count, allowed));
}

const char* JobBackendName() {
    return "tbb";
}

int SetJobWorkerCount(int workers) {
    TbbWorkers& w = Workers();
    w.Start(Detail::ClampWorkers(workers));
    std::lock_guard lock(w.mutex);
    w.Apply(workers);
    return w.count;
}

namespace Detail {

struct TaskGroup::State {
    tbb::task_group group;
};

TaskGroup::TaskGroup() : _state(new State) {
    JobWorkerCount();  // the start-up line comes before the first job
}

TaskGroup::~TaskGroup() noexcept {
    _state->group.wait();
    delete _state;
}

void TaskGroup::Run(Task task) {
    // Built first and handed over after, so the task's captures are published with it.
    tbb::task_handle handle = _state->group.defer([task] {
        TakeOver(&kLaunchToken);
        task.run(task.context);
    });
    HandOver(&kLaunchToken);
    _state->group.run(std::move(handle));
}

void TaskGroup::Wait() {
    _state->group.wait();
}

void ParallelForRanges(size_t count, size_t grain, void (*body)(void*, size_t, size_t),
                       void* context) {
    // The context's address is the hand-off token between the pieces of the loop.
    HandOver(context);
    tbb::parallel_for(tbb::blocked_range<size_t>(0, count, grain),
                      [body, context](const tbb::blocked_range<size_t>& r) {
                          TakeOver(context);
                          body(context, r.begin(), r.end());
                          HandOver(context);
                      });
    TakeOver(context);
}

}  // namespace Detail
}  // namespace Ecs
