#include "ecs/Job.h"

#include "ecs/StructuralGuard.h"
#include "ecs/ThreadSanitizer.h"

namespace Ecs {

bool JobHandle::IsCompleted() const {
    return !_state || _state->finished.load(std::memory_order_acquire);
}

void JobHandle::Complete() {
    if (IsCompleted()) {
        if (_state) Detail::TakeOver(_state.get());
        _state.reset();
        return;
    }
    // A job that has not finished is queued in its scheduler's group, or is waiting for a
    // dependency that is; either way the group's wait covers it.
    JobScheduler* scheduler = _state->scheduler;
    while (!_state->finished.load(std::memory_order_acquire)) scheduler->CompleteAll();
    Detail::TakeOver(_state.get());
    _state.reset();
}

JobHandle JobHandle::CombineDependencies(std::initializer_list<JobHandle> handles) {
    return CombineDependencies(std::span<const JobHandle>(handles.begin(), handles.size()));
}

JobHandle JobHandle::CombineDependencies(std::span<const JobHandle> handles) {
    const JobHandle* only = nullptr;
    int open = 0;
    JobScheduler* scheduler = nullptr;
    for (const JobHandle& h : handles) {
        if (h.IsCompleted()) continue;
        ++open;
        only = &h;
        scheduler = h._state->scheduler;
    }
    if (open == 0) return {};
    if (open == 1) return *only;
    return scheduler->Schedule({}, handles);
}

JobScheduler::~JobScheduler() noexcept {
    CompleteAll();
}

JobScheduler& JobScheduler::Shared() {
    static JobScheduler scheduler;
    return scheduler;
}

void JobScheduler::CompleteAll() {
    // Jobs launched by finishing dependencies join the group while it runs, so one wait
    // covers chains; the loop guards the gap between a finish and its successor's launch.
    do {
        _group.Wait();
    } while (_outstanding.load(std::memory_order_acquire) != 0);
    Detail::TakeOver(this);
}

void JobScheduler::AddDependency(const std::shared_ptr<Detail::JobState>& job,
                                 const JobHandle& dep) {
    if (dep.IsCompleted()) return;
    Detail::JobState& d = *dep._state;
    std::lock_guard lock(d.mutex);
    if (d.finished.load(std::memory_order_relaxed)) return;
    job->pending.fetch_add(1, std::memory_order_relaxed);
    d.successors.push_back(job);
}

JobHandle JobScheduler::Schedule(std::function<void()> work, std::span<const JobHandle> dependsOn) {
    auto job = std::make_shared<Detail::JobState>();
    job->scheduler = this;
    job->work = std::move(work);
    _outstanding.fetch_add(1, std::memory_order_relaxed);
    for (const JobHandle& dep : dependsOn) AddDependency(job, dep);
    // Drop the scheduling guard; if every dependency has already finished, start now.
    if (job->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) Launch(job);
    return JobHandle(job);
}

void JobScheduler::Launch(const std::shared_ptr<Detail::JobState>& job) {
    if (!job->work) {
        Finish(job);
        return;
    }
    // The task carries a plain pointer; the job keeps itself alive until its task ends.
    Detail::JobState* raw = job.get();
    raw->self = job;
    _group.Run({&JobScheduler::RunJob, raw});
}

void JobScheduler::RunJob(void* job) {
    std::shared_ptr<Detail::JobState> running =
        std::move(static_cast<Detail::JobState*>(job)->self);
    {
        Detail::JobBodyScope body;
        running->work();
    }
    running->work = nullptr;  // release captured data on the worker, before anyone waits
    running->scheduler->Finish(running);
}

void JobScheduler::Finish(const std::shared_ptr<Detail::JobState>& job) {
    Detail::HandOver(job.get());
    Detail::HandOver(this);
    std::vector<std::shared_ptr<Detail::JobState>> next;
    {
        std::lock_guard lock(job->mutex);
        job->finished.store(true, std::memory_order_release);
        next.swap(job->successors);
    }
    // Successors are launched before this job's task ends, so a wait on the group that sees
    // this task finish also sees them queued.
    for (auto& s : next)
        if (s->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) s->scheduler->Launch(s);
    _outstanding.fetch_sub(1, std::memory_order_release);
}

}  // namespace Ecs
