#pragma once
// Jobs: work handed to the worker threads (the build's scheduler, JobBackend.h), with handles to
// wait on and dependencies between them.
//
// A job starts only after every job it depends on has finished; the thread that finishes the last
// dependency launches it, so nobody blocks while a chain of jobs runs. The main thread waits with
// JobHandle::Complete(), and while it waits it runs queued work itself (with a single worker
// allowed, all job work runs inside Complete()).
//
// Every job of one scheduler joins one task group, so completing a handle waits for whatever is
// queued at that moment; that is never less than the handle's own job and its dependencies.

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "ecs/JobBackend.h"

namespace Ecs {

class JobScheduler;

namespace Detail {
struct JobState {
    JobScheduler* scheduler = nullptr;
    std::function<void()> work;   // empty: a fence that only joins its dependencies
    std::atomic<int> pending{1};  // unfinished dependencies + 1 while being scheduled
    std::atomic<bool> finished{false};
    std::mutex mutex;  // guards successors (and `finished` against late successors)
    std::vector<std::shared_ptr<JobState>> successors;
    std::shared_ptr<JobState> self;  // set while queued: the queued task holds the job
};
}  // namespace Detail

class JobHandle {
public:
    JobHandle() = default;

    // True when there is nothing to wait for (a default handle, or a job that has finished).
    bool IsCompleted() const;
    // Main thread: returns once the job and everything it depends on have finished.
    void Complete();

    // A handle that completes when all of `handles` have.
    static JobHandle CombineDependencies(std::initializer_list<JobHandle> handles);
    static JobHandle CombineDependencies(std::span<const JobHandle> handles);

    bool operator==(const JobHandle& o) const { return _state == o._state; }

private:
    friend class JobScheduler;
    explicit JobHandle(std::shared_ptr<Detail::JobState> s) : _state(std::move(s)) {}
    std::shared_ptr<Detail::JobState> _state;
};

// Owns the task group the jobs run in. One per entity manager; must outlive its jobs (its
// destructor waits for them).
class JobScheduler {
public:
    JobScheduler() = default;
    ~JobScheduler() noexcept;  // waits first, so the group never sees a missing wait
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // Queues `work` to start once `dependsOn` has completed.
    JobHandle Schedule(std::function<void()> work, std::span<const JobHandle> dependsOn);
    // Waits for every queued job.
    void CompleteAll();
    // Some job has been scheduled and has not finished yet.
    bool HasOutstanding() const { return _outstanding.load(std::memory_order_acquire) != 0; }

    // The default scheduler fences use (CombineDependencies needs no scheduler of its own).
    static JobScheduler& Shared();

private:
    friend class JobHandle;
    void Launch(const std::shared_ptr<Detail::JobState>& job);
    static void RunJob(void* job);
    void Finish(const std::shared_ptr<Detail::JobState>& job);
    void AddDependency(const std::shared_ptr<Detail::JobState>& job, const JobHandle& dep);

    Detail::TaskGroup _group;
    std::atomic<int> _outstanding{0};
};

}  // namespace Ecs
