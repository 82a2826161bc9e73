// The scheduler under the jobs, whichever the program links (this file runs over each of them:
// test_ecs, test_ecs_pool, test_ecs_pool_nothreads, test_ecs_tbb).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "ecs/ChunkJob.h"
#include "ecs/EntityCommandBuffer.h"
#include "ecs/JobBackend.h"

namespace {

struct Value {
    int v;
};

// Restores the worker count a test changed.
struct WorkerCountScope {
    int before = Ecs::JobWorkerCount();
    ~WorkerCountScope() { Ecs::SetJobWorkerCount(before); }
};

TEST(JobWorkers, CountAndBackendAreReported) {
    const int count = Ecs::JobWorkerCount();
    EXPECT_GE(count, 1);
    EXPECT_LE(count, Ecs::kMaxJobWorkers);
    const std::string backend = Ecs::JobBackendName();
    EXPECT_TRUE(backend == "tbb" || backend == "pool") << backend;
}

TEST(JobWorkers, SetCountClampsAndOneWorkerRunsEverythingOnTheCaller) {
    WorkerCountScope restore;
    EXPECT_EQ(Ecs::SetJobWorkerCount(0), 1);
    EXPECT_EQ(Ecs::JobWorkerCount(), 1);
    std::vector<size_t> begins;
    std::set<std::thread::id> threads;
    Ecs::ParallelFor(1000, 10, [&](size_t begin, size_t) {
        begins.push_back(begin);  // one worker: no other thread can be here
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_TRUE(std::is_sorted(begins.begin(), begins.end()));
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});

    // A job waits for Complete and runs inside it, on this thread.
    Ecs::EntityManager em;
    auto arch = em.CreateArchetype({Ecs::TypeOf<Value>()});
    em.CreateEntities(arch, 100000);
    auto q = em.CreateEntityQuery({Ecs::ReadWrite<Value>()});
    std::mutex m;
    std::set<std::thread::id> jobThreads;
    auto h = Ecs::ScheduleParallel(em, q, {}, [&](const Ecs::ChunkView&, int) {
        std::lock_guard lock(m);
        jobThreads.insert(std::this_thread::get_id());
    });
    h.Complete();
    EXPECT_EQ(jobThreads, std::set<std::thread::id>{std::this_thread::get_id()});

    // Three, or fewer where the build or the library cannot run more.
    const int three = Ecs::SetJobWorkerCount(3);
    EXPECT_GE(three, 1);
    EXPECT_LE(three, 3);
    EXPECT_EQ(Ecs::JobWorkerCount(), three);
}

TEST(JobWorkers, SeveralWorkersShareALoop) {
    WorkerCountScope restore;
    if (Ecs::SetJobWorkerCount(4) < 2) GTEST_SKIP() << "this build runs one worker";
    // Each range waits (up to a bound) until another thread has taken one too.
    std::mutex m;
    std::set<std::thread::id> threads;
    Ecs::ParallelFor(64, 1, [&](size_t, size_t) {
        {
            std::lock_guard lock(m);
            threads.insert(std::this_thread::get_id());
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < until) {
            std::lock_guard lock(m);
            if (threads.size() > 1) break;
        }
    });
    EXPECT_GT(threads.size(), 1u);
    EXPECT_LE(threads.size(), 4u);
}

TEST(JobParallelFor, EveryIndexRunsOnceInRangesOfAboutTheGrainOrMore) {
    struct Case {
        size_t count, grain;
    };
    const Case cases[] = {{0, 4}, {1, 1}, {7, 100}, {10, 3}, {1000, 0}, {100000, 1000}, {4097, 64}};
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> hits(c.count);
        std::atomic<int> tooShort{0};
        const size_t grain = std::max<size_t>(c.grain, 1);
        Ecs::ParallelFor(c.count, c.grain, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) hits[i].fetch_add(1);
            if (end - begin < grain / 2 && end != c.count) tooShort.fetch_add(1);
        });
        for (size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(hits[i].load(), 1)
                << "count " << c.count << " grain " << c.grain << " at " << i;
        EXPECT_EQ(tooShort.load(), 0) << "count " << c.count << " grain " << c.grain;
    }
}

// A loop inside a job body (as the draw pass and the chunk jobs do) and loops from several
// jobs at once all finish: a waiting worker never blocks the others.
TEST(JobParallelFor, LoopsInsideJobsFinish) {
    Ecs::EntityManager em;
    auto arch = em.CreateArchetype({Ecs::TypeOf<Value>()});
    em.CreateEntities(arch, 200000);
    auto q = em.CreateEntityQuery({Ecs::ReadWrite<Value>()});
    std::atomic<long> sum{0};
    auto h = Ecs::ScheduleParallel(em, q, {}, [&](const Ecs::ChunkView& c, int) {
        Ecs::ParallelFor(size_t(c.Count()), 256, [&](size_t b, size_t e) {
            sum.fetch_add(long(e - b), std::memory_order_relaxed);
        });
    });
    h.Complete();
    EXPECT_EQ(sum.load(), 200000);
}

// Loops started from many threads at once, more than the scheduler publishes side by side, and
// started again and again (so whatever holds a loop is reused while others still look at it):
// every range of every loop runs once, and only in its own loop.
TEST(JobParallelFor, ManyLoopsAtOnceFromManyThreadsKeepTheirRanges) {
    constexpr int kThreads = 12, kRounds = 40;
    constexpr size_t kCount = 3000;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&wrong, t] {
            std::vector<int> hits(kCount);
            for (int round = 0; round < kRounds; ++round) {
                const int mark = t * 1000 + round;
                std::fill(hits.begin(), hits.end(), 0);
                Ecs::ParallelFor(kCount, 50, [&](size_t begin, size_t end) {
                    for (size_t i = begin; i < end; ++i) hits[i] += mark;
                });
                for (size_t i = 0; i < kCount; ++i)
                    if (hits[i] != mark) wrong.fetch_add(1);
            }
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Each job of a chain starts after the one before has finished, also when the chain is long
// and its links are launched from the workers.
TEST(JobScheduler, LongChainsRunInOrderAndCompleteWithTheLastHandle) {
    Ecs::JobScheduler scheduler;
    std::vector<int> order;
    Ecs::JobHandle last;
    constexpr int kLinks = 300;
    for (int i = 0; i < kLinks; ++i)
        last = scheduler.Schedule([&order, i] { order.push_back(i); },
                                  std::span<const Ecs::JobHandle>(&last, 1));
    last.Complete();
    ASSERT_EQ(int(order.size()), kLinks);
    for (int i = 0; i < kLinks; ++i) ASSERT_EQ(order[size_t(i)], i);
    EXPECT_FALSE(scheduler.HasOutstanding());
}

TEST(JobScheduler, FanInWaitsForEveryDependency) {
    Ecs::JobScheduler scheduler;
    std::atomic<int> done{0};
    std::vector<Ecs::JobHandle> deps;
    for (int i = 0; i < 32; ++i)
        deps.push_back(scheduler.Schedule(
            [&] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                done.fetch_add(1);
            },
            {}));
    int seen = -1;
    auto join = scheduler.Schedule([&] { seen = done.load(); }, deps);
    join.Complete();
    EXPECT_EQ(seen, 32);
}

// A scheduler that goes away with jobs queued waits for them first.
TEST(JobScheduler, DestructionWaitsForQueuedJobs) {
    std::atomic<int> ran{0};
    {
        Ecs::JobScheduler scheduler;
        for (int i = 0; i < 16; ++i)
            scheduler.Schedule(
                [&] {
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                    ran.fetch_add(1);
                },
                {});
    }
    EXPECT_EQ(ran.load(), 16);
}

// A thread keeps its chain of a buffer in a cache: a buffer made where an old one was (same
// address) must start empty, and records into two buffers from one thread stay apart.
TEST(EcsCommandBufferThreads, ChainsBelongToTheirBufferOnly) {
    Ecs::EntityManager em;
    auto arch = em.CreateArchetype({Ecs::TypeOf<Value>()});
    for (int round = 0; round < 3; ++round) {
        auto a = std::make_unique<Ecs::EntityCommandBuffer>();
        a->CreateEntity(arch);
        EXPECT_EQ(a->RecordCount(), 1u) << "round " << round;
        a.reset();
    }
    Ecs::EntityCommandBuffer a, b;
    auto wa = a.AsParallelWriter();
    auto wb = b.AsParallelWriter();
    Ecs::ParallelFor(20000, 100, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            wa.CreateEntityWith(int(i), arch, Value{int(i)});
            if (i % 2) wb.CreateEntityWith(int(i), arch, Value{-int(i)});
        }
    });
    EXPECT_EQ(a.RecordCount(), 20000u);
    EXPECT_EQ(b.RecordCount(), 10000u);
    a.Playback(em);
    auto values = em.CreateEntityQuery({Ecs::ReadOnly<Value>()}).ToComponentDataArray<Value>();
    ASSERT_EQ(values.size(), 20000u);
    for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i].v, int(i));
    EXPECT_EQ(b.RecordCount(), 10000u);
}

}  // namespace
