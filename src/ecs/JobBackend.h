#pragma once
// The scheduler under the jobs, chosen by the build (CMake option WASH_JOB_BACKEND): oneTBB
// ("tbb", src/ecs/jobs/tbb) or the framework's own thread pool ("pool", src/ecs/jobs/pool), which
// a build without thread support (WASH_JOB_THREADS=0, the single-threaded browser build) turns
// into one worker: every task then runs on the thread that waits for it. Both keep the promises
// of Job.h and ChunkJob.h; nothing outside src/ecs names the scheduler's own types.
//
// Workers: the threads that run job work at once, the waiting thread included (1: all job work
// runs inside JobHandle::Complete on the caller). The count is decided when the jobs are first
// used (the first entity manager): SetJobWorkerCount if it was called before, else the
// environment variable WASH_JOB_WORKERS, else the hardware threads this process may run on, at
// most kMaxJobWorkers. That start-up writes one info line naming the backend and the count:
// "Jobs: pool, 4 workers", "Jobs: pool, 1 worker (no threads)", "Jobs: tbb, 15 workers".
//
// Costs (bench_jobs and bench_jobs_pool on the 15-core machine while it ran other work, so the
// all-worker figures vary by 2x and more): handing out one job and joining it, about 0.15 us on
// oneTBB and 0.5-1 us on the pool (a spinning worker takes it; a sleeping one needs some
// microseconds to wake); a parallel loop of 16 ranges, 0.5-1 us on oneTBB and 1.3 us (4 workers)
// to 2.5-3.5 us (15 workers) on the pool beyond the work of its ranges. Pool workers keep looking
// for work 0.1 ms (yielding their core) before they sleep, a thread waiting for its jobs 1 ms.
// Hence the task sizes of ChunkJob.h: a task of 8,000 rows (10-25 us of washing work) outweighs
// its hand-out on both.

#include <cstddef>
#include <type_traits>

namespace Ecs {

inline constexpr int kMaxJobWorkers = 64;

// The count in effect (starts the scheduler on first use).
int JobWorkerCount();
// "tbb" or "pool".
const char* JobBackendName();
// Main thread, with no job outstanding: run the jobs on `workers` threads from now on (clamped to
// 1..kMaxJobWorkers; always 1 without thread support). Returns the count in effect. Called before
// the first job, it decides the count the start-up line reports; later, tools and benchmarks use
// it to compare worker counts in one process.
int SetJobWorkerCount(int workers);

namespace Detail {

// A unit of work the scheduler runs: plain function and argument, so queuing allocates nothing.
struct Task {
    void (*run)(void* context);
    void* context;
};

// Tasks that can be waited for together. Run may be called from any thread (a finishing job
// queues its successors from a worker); Wait from the thread that owns the group, or from inside
// a task. Destroying the group waits for it.
class TaskGroup {
public:
    TaskGroup();
    ~TaskGroup() noexcept;
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    void Run(Task task);
    // Returns once every task run in the group so far (and any they ran in it) has finished;
    // the waiting thread runs queued tasks meanwhile.
    void Wait();

private:
    struct State;
    State* _state;
};

// body(context, begin, end) over [0, count) cut into ranges (see ParallelFor), spread over the
// workers; returns when all have run. The calling thread takes part. May be called from inside
// a task.
void ParallelForRanges(size_t count, size_t grain, void (*body)(void*, size_t, size_t),
                       void* context);

}  // namespace Detail

// body(begin, end) for ranges covering [0, count) once, on all workers; returns when every range
// has run. `grain` is the smallest range worth a task of its own: no range is shorter than about
// half of it (but the last), and the scheduler may hand out longer ones when there are fewer
// workers to feed. The ranges may run in any order and at once, so each must touch only its own
// data. One worker: they run in order on the caller.
template <class Body>
void ParallelFor(size_t count, size_t grain, Body&& body) {
    using Fn = std::remove_reference_t<Body>;
    if (count == 0) return;
    Detail::ParallelForRanges(
        count, grain == 0 ? 1 : grain,
        [](void* context, size_t begin, size_t end) { (*static_cast<Fn*>(context))(begin, end); },
        const_cast<void*>(static_cast<const void*>(&body)));
}

}  // namespace Ecs
