// The job scheduler on the framework's own thread pool: one queue of tasks behind one mutex,
// served in order by worker threads and by every thread that waits. Jobs are few per frame (a
// handful of jobs, each cut into at most one task per worker), so one queue is not contended;
// what matters is that a waiting thread never idles while work is queued, and that a parallel
// loop finishes as soon as its last range has run.
//
// Built with WASH_JOB_THREADS=0 (no thread support: the single-threaded browser build) there are
// no worker threads at all: tasks wait in the queue until some thread waits for them and runs
// them itself, so the order of events is the same as with one worker.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#ifndef WASH_JOB_THREADS
#define WASH_JOB_THREADS 1
#endif

#if WASH_JOB_THREADS
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif
#endif

#include "ecs/JobBackend.h"
#include "ecs/jobs/WorkerCount.h"

namespace Ecs {

namespace {

constexpr bool kThreads = WASH_JOB_THREADS != 0;

// A worker that finds the queue empty keeps looking this long before it sleeps: jobs come in
// bursts (a job's task, then its loop's ranges; the next system's job), and waking a sleeping
// thread costs more than this. A thread that waits for work it queued keeps looking longer: it
// has nothing else to do, and on a busy machine a sleeper may not get its core back for a while.
#if WASH_JOB_THREADS
constexpr auto kWorkerSpin = std::chrono::microseconds(100);
#endif
constexpr auto kWaiterSpin = std::chrono::microseconds(1000);

// One step of a spin: the core goes to whichever thread the system would run instead. On a
// machine with more runnable threads than cores the thread we wait for (the one with the last
// range, or the job) may be that thread; busy-waiting with pause instructions kept it off the core
// and cost 3-10x on a loaded 15-core machine (bench_jobs_pool), while a yield costs well under a
// microsecond when cores are free.
inline void SpinStep() {
#if WASH_JOB_THREADS
    std::this_thread::yield();
#endif
}

struct Entry {
    Detail::Task task;
    std::atomic<int>* pending;  // decremented once the task has run (a group's), or null
};

// The hardware threads this process may run on (a pinned process counts only its own cores).
int HardwareThreads() {
#if WASH_JOB_THREADS
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, int(std::thread::hardware_concurrency()));
#else
    return 1;
#endif
}

// The process's one pool (the scheduler the entity framework's jobs share, like the worker
// threads of any task library). Created on first use; its destructor stops the workers.
class Pool {
public:
    static Pool& Instance() {
        static Pool pool;
        return pool;
    }

    ~Pool() { Stop(); }

    // Starts the workers once: `asked` (SetJobWorkerCount before the first job) when not 0,
    // else WASH_JOB_WORKERS, else the hardware threads; then writes the start-up line.
    Pool& Started(int asked = 0) {
        std::call_once(_started, [&] {
            const int env = asked ? 0 : Detail::WorkersFromEnvironment();
            Start(kThreads ? Detail::ClampWorkers(asked ? asked
                                                  : env ? env
                                                        : HardwareThreads())
                           : 1);
            Engine::Log::Info(Detail::StartupLine("pool", Workers(), kThreads));
        });
        return *this;
    }

    int Workers() const { return _workers.load(std::memory_order_relaxed); }

    int Resize(int workers) {
        std::lock_guard resize(_resizeMutex);
        workers = kThreads ? Detail::ClampWorkers(workers) : 1;
        if (workers == Workers()) return workers;
        Stop();
        Start(workers);
        return Workers();
    }

    // Queues `n` tasks; each entry's counter must already count it.
    void Push(const Entry* entries, size_t n) {
        {
            std::lock_guard lock(_mutex);
            _queue.insert(_queue.end(), entries, entries + n);
            _queued.fetch_add(int(n), std::memory_order_release);
            if (_sleepingWaiters.load(std::memory_order_relaxed)) _changed.notify_all();
        }
        if (n == 1)
            _work.notify_one();
        else
            _work.notify_all();
    }

    // Returns once `pending` is 0. With `help`, the thread runs queued tasks meanwhile (any of
    // them: the ones it waits for may sit behind others).
    void WaitFor(const std::atomic<int>& pending, bool help) {
        for (;;) {
            if (pending.load(std::memory_order_acquire) == 0) return;
            if (help && RunOne(true)) continue;
            const auto until = std::chrono::steady_clock::now() + kWaiterSpin;
            while (pending.load(std::memory_order_acquire) != 0 &&
                   !(help && _queued.load(std::memory_order_acquire) > 0) &&
                   std::chrono::steady_clock::now() < until)
                SpinStep();
            if (pending.load(std::memory_order_acquire) == 0) return;
            if (help && _queued.load(std::memory_order_acquire) > 0) continue;
            std::unique_lock lock(_mutex);
            _sleepingWaiters.fetch_add(1);
            _changed.wait(lock, [&] { return pending.load() == 0 || (help && !_queue.empty()); });
            _sleepingWaiters.fetch_sub(1);
        }
    }

    // After a counter some thread may wait for has dropped to 0. A waiter counts itself before
    // it checks its counter and sleeps, and the counter drops before this reads the count (all
    // sequentially consistent), so one of the two sees the other: the lock is only taken when
    // someone may be asleep.
    void WakeWaiters() {
        if (_sleepingWaiters.load() == 0) return;
        std::lock_guard lock(_mutex);
        _changed.notify_all();
    }

private:
    Pool() = default;

    // Pops and runs the first queued task; false when there was none. A spinning worker does
    // not queue up for the lock (`wait` false): with many workers, those that lose the race
    // would only hold up the one that got the task, and the thread that queues the next.
    bool RunOne(bool wait) {
        Entry e;
        {
            std::unique_lock lock(_mutex, std::defer_lock);
            if (wait)
                lock.lock();
            else if (!lock.try_lock())
                return false;
            if (_queue.empty()) return false;
            e = _queue.front();
            _queue.pop_front();
            _queued.fetch_sub(1, std::memory_order_relaxed);
        }
        e.task.run(e.task.context);
        // The counter's owner may return (and free it) the moment it reads 0: nothing of the
        // entry is touched after the decrement.
        if (e.pending && e.pending->fetch_sub(1) == 1) WakeWaiters();
        return true;
    }

    void Start(int workers) {
        _workers.store(workers, std::memory_order_relaxed);
#if WASH_JOB_THREADS
        _stop = false;
        // The waiting thread is one of the workers: it runs tasks while it waits.
        for (int i = 1; i < workers; ++i) _threads.emplace_back([this] { WorkerLoop(); });
#endif
    }

    void Stop() {
#if WASH_JOB_THREADS
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _work.notify_all();
        for (std::thread& t : _threads) t.join();
        _threads.clear();
#endif
    }

#if WASH_JOB_THREADS
    void WorkerLoop() {
        for (;;) {
            if (RunOne(false)) continue;
            const auto until = std::chrono::steady_clock::now() + kWorkerSpin;
            while (_queued.load(std::memory_order_acquire) == 0 &&
                   std::chrono::steady_clock::now() < until)
                SpinStep();
            if (_queued.load(std::memory_order_acquire) > 0) {
                SpinStep();  // another worker may hold the lock: let it finish
                continue;
            }
            std::unique_lock lock(_mutex);
            _work.wait(lock, [&] { return _stop || !_queue.empty(); });
            if (_queue.empty()) return;  // stopped, nothing left
        }
    }

    std::vector<std::thread> _threads;
    bool _stop = false;  // guarded by _mutex
#endif

    std::mutex _resizeMutex;
    std::mutex _mutex;
    // Workers sleep on `_work` until a task is queued; waiters on `_changed` until their counter
    // drops or a task is queued.
    std::condition_variable _work;
    std::condition_variable _changed;
    std::deque<Entry> _queue;
    std::atomic<int> _queued{0};           // the queue's length, read without the lock
    std::atomic<int> _sleepingWaiters{0};  // changed under _mutex
    std::atomic<int> _workers{1};
    std::once_flag _started;
};

// One parallel loop: every participant takes the next range until none is left. It lives on the
// heap, shared by the calling thread and the queued helpers: a helper that a worker has taken
// from the queue may start after the loop has ended, and must still find the loop to see so.
struct Loop {
    void (*body)(void*, size_t, size_t);
    void* context;
    size_t count, grain, ranges;
    std::atomic<size_t> next{0};
    std::atomic<int> remaining;  // ranges not yet run
    std::atomic<int> refs;       // the caller and every queued or running helper
};

void Release(Loop* loop) {
    if (loop->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete loop;
}

void RunRanges(Loop& loop) {
    for (;;) {
        const size_t i = loop.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= loop.ranges) return;
        const size_t begin = i * loop.grain;
        loop.body(loop.context, begin, std::min(loop.count, begin + loop.grain));
        if (loop.remaining.fetch_sub(1) == 1) Pool::Instance().WakeWaiters();
    }
}

void RunHelper(void* p) {
    Loop* loop = static_cast<Loop*>(p);
    RunRanges(*loop);
    Release(loop);
}

}  // namespace

int JobWorkerCount() {
    return Pool::Instance().Started().Workers();
}

const char* JobBackendName() {
    return "pool";
}

int SetJobWorkerCount(int workers) {
    workers = kThreads ? Detail::ClampWorkers(workers) : 1;
    // Before the first job this decides the start-up count; after it, the pool is resized.
    return Pool::Instance().Started(workers).Resize(workers);
}

namespace Detail {

struct TaskGroup::State {
    std::atomic<int> pending{0};
};

TaskGroup::TaskGroup() : _state(new State) {
    // The pool is made first, so it outlives every group (and the start-up line comes before
    // the first job).
    Pool::Instance().Started();
}

TaskGroup::~TaskGroup() noexcept {
    Wait();
    delete _state;
}

void TaskGroup::Run(Task task) {
    _state->pending.fetch_add(1, std::memory_order_relaxed);
    const Entry e{task, &_state->pending};
    Pool::Instance().Push(&e, 1);
}

void TaskGroup::Wait() {
    Pool::Instance().WaitFor(_state->pending, true);
}

void ParallelForRanges(size_t count, size_t grain, void (*body)(void*, size_t, size_t),
                       void* context) {
    Pool& pool = Pool::Instance().Started();
    const size_t ranges = (count + grain - 1) / grain;
    // One helper per other worker, and one more for the thread that may be waiting for the job
    // this loop runs in: it joins the loop through the queue too. Helpers that come late find
    // nothing left and cost one queue entry.
    const size_t helpers = pool.Workers() == 1 ? 0 : std::min(ranges - 1, size_t(pool.Workers()));
    if (helpers == 0) {
        for (size_t begin = 0; begin < count; begin += grain)
            body(context, begin, std::min(count, begin + grain));
        return;
    }
    Loop* loop =
        new Loop{body, context, count, grain, ranges, {0}, {int(ranges)}, {int(helpers) + 1}};
    Entry entries[kMaxJobWorkers + 1];
    for (size_t i = 0; i < helpers; ++i) entries[i] = {{&RunHelper, loop}, nullptr};
    pool.Push(entries, helpers);
    RunRanges(*loop);
    // Every range has been taken; wait only for those still running. A helper that has not
    // started yet claims none when it does: it holds its own reference to the loop, so it may.
    pool.WaitFor(loop->remaining, false);
    Release(loop);
}

}  // namespace Detail
}  // namespace Ecs
