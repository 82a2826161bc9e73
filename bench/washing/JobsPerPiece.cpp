// jobs-per-piece: the washing world's motion and release jobs, timed per piece on one job worker,
// as a plain program (no benchmark library) so that the same source runs natively and in a
// browser (the browser build puts it beside the game as jobs-per-piece.js/.wasm, and the browser
// test runs it in headless Chromium next to the native one).
//
//   jobs-per-piece [PIECES...]      default 10000 100000
//
// For each count it prints one line per job, and one for a frame with both:
//   jobs per piece: motion, 10000 pieces, 1 worker (pool): median 1.23 ns (min 1.10, 11 runs)
// Each run repeats the job until it has taken about 20 ms, so the browser's coarse clock (0.1 ms
// without cross-origin isolation) stays below 1 % of a run; the median over the runs leaves out
// the runs a busy machine slowed down. A warm-up of 0.3 s comes first. The whole program takes
// about 3 s.
//
// Pieces sit on a unit sphere, all attached (a level in play: every one turns every frame). The
// release pass runs with the jet on the sphere; after the first frame the pieces in reach are
// falling, so the runs measure the scan every frame of play pays.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "DirtBenchWorld.h"
#include "ecs/JobBackend.h"
#include "ecs/Transforms.h"
#include "washing/flux/CleanDirtSystem.h"
#include "washing/flux/DirtMoveSystem.h"
#include "washing/flux/FluxQueries.h"
#include "washing/flux/FluxWorld.h"

using namespace GameLogic::Flux;
using namespace DirtBench;

namespace {

constexpr int kRuns = 11;
constexpr double kRunSeconds = 0.02;
constexpr double kWarmSeconds = 0.3;
// A world holding n attached pieces, the jet's hit on them, and the given systems.
struct DirtWorld {
    Ecs::World world;

    explicit DirtWorld(int n) { FillSphereDirt(world, n); }

    void Frame() {
        world.Update(kDt);
        world.CompleteAllJobs();
    }
};

struct Timing {
    double median = 0;
    double min = 0;
};

// Nanoseconds per piece of one frame of `w`, median and least over kRuns runs.
Timing TimePerPiece(DirtWorld& w, int n) {
    using Clock = std::chrono::steady_clock;
    // Warm-up for about kWarmSeconds: the first frames release the pieces in reach and fill
    // the caches, and a browser first runs new wasm code from its baseline compiler, swapping in
    // the optimised code a few hundred milliseconds later. Its frames also give the frame time.
    int warmFrames = 0;
    const auto t0 = Clock::now();
    double warm = 0;
    while (warm < kWarmSeconds || warmFrames < 3) {
        w.Frame();
        ++warmFrames;
        warm = std::chrono::duration<double>(Clock::now() - t0).count();
    }
    // Frames per run: enough for about kRunSeconds, from the last quarter of the warm-up.
    const auto t1 = Clock::now();
    const int probeFrames = std::max(1, warmFrames / 4);
    for (int i = 0; i < probeFrames; ++i) w.Frame();
    const double probe = std::chrono::duration<double>(Clock::now() - t1).count() / probeFrames;
    const int frames = std::max(1, static_cast<int>(kRunSeconds / std::max(probe, 1e-7)));
    std::vector<double> perPiece;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < frames; ++i) w.Frame();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        perPiece.push_back(s * 1e9 / (double(frames) * n));
    }
    std::sort(perPiece.begin(), perPiece.end());
    return {perPiece[perPiece.size() / 2], perPiece.front()};
}

void Report(const char* job, int n, const Timing& t) {
    std::printf(
        "jobs per piece: %s, %d pieces, 1 worker (%s): median %.2f ns (min %.2f, %d runs)\n", job,
        n, Ecs::JobBackendName(), t.median, t.min, kRuns);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        const int n = std::atoi(argv[i]);
        if (n < 1 || n > 10000000) {
            std::fprintf(stderr, "jobs-per-piece: \"%s\" is not a piece count (1..10000000)\n",
                         argv[i]);
            return 2;
        }
        counts.push_back(n);
    }
    if (counts.empty()) counts = {10000, 100000};
    Ecs::SetJobWorkerCount(1);
    for (int n : counts) {
        {
            DirtWorld w(n);
            w.world.AddSystem<DirtMoveSystem>().Speed = kSpeed;
            Report("motion", n, TimePerPiece(w, n));
        }
        {
            DirtWorld w(n);
            w.world.AddSystem<CleanDirtSystem>();
            Report("release", n, TimePerPiece(w, n));
        }
        {
            // Motion handed over to the release pass, as in a frame of play.
            DirtWorld w(n);
            w.world.AddSystem<DirtMoveSystem>().Speed = kSpeed;
            w.world.AddSystem<CleanDirtSystem>();
            Report("motion and release", n, TimePerPiece(w, n));
        }
    }
    std::printf("jobs per piece: done\n");
    std::fflush(stdout);
    return 0;
}
