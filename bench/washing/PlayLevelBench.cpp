// A level of the game played at 1x, 10x and 100x its dirt (its point list repeated with a small
// jitter, as washgame --dirt-scale K does): loaded through the controller the game's way (list
// text, parse, repeat, spawn in batches, frame by frame), then frames of play with the jet held
// on the model, and frames after the level is won against frames of a world without dirt.
//
// Each run reports per frame the wall time of the world's update and the dirt's draw submission
// ("Time": the frame without the GPU's drawing, waiting for the parallel jobs included) and the
// main thread's CPU time over the same ("CPU": the frame's CPU time outside drawing); and, once
// per run, the level's pieces, the spawn's wall time (from Load to the load report), the heap the
// loaded level holds per piece, and the heap's growth between frame 100 and frame 1,000 and
// between frame 1,000 and 2,000.
// The drawing itself is measured by dirt-draw-bench and `washgame --dirt-scale K --stats`.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <tbb/global_control.h>
#include <tbb/info.h>

#include "engine/assets/MeshData.h"
#include "engine/render/Renderer.h"
#include "washing/flux/DirtDrawPass.h"
#include "washing/flux/FluxController.h"
#include "washing/flux/FluxWorld.h"
#include "washing/flux/SpawnDirtSystem.h"

using namespace GameLogic::Flux;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kLevel = "Car";  // 2,651 points

std::optional<std::string> ReadList(const std::string& name) {
    std::ifstream in(std::string(WASH_LEVEL_LISTS_DIR) + "/" + name + ".txt", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The washing world of the game, its controller and the dirt's draw pass, with level `name`'s
// list repeated `scale` times (none: no list, a world without dirt).
struct PlayedLevel {
    Ecs::World world;
    FluxController flux;
    DirtDrawPass draw;
    const SpawnDirtSystem* spawner = nullptr;
    int pieces = 0;
    double spawnMs = 0;
    double bytesPerPiece = 0;
    Engine::Vec3 jet{};

    PlayedLevel(const std::optional<std::string>& text, int scale) {
        const size_t before = HeapInUse();
        FluxWorld::CreateSystems(world);
        FluxWorld::CreateSceneEntities(world);
        const Engine::MeshHandle mesh =
            Engine::Renderer::Instance().RegisterMesh(std::make_shared<Engine::MeshData>());
        FluxResources res;
        res.LoadText = [&text](const std::string&) { return text; };
        res.ConvertDirtTemplate = [mesh](Ecs::World& w, const std::string&) {
            Ecs::RenderMesh look;
            look.Mesh = mesh;
            return FluxWorld::CreateDirtTemplate(w.GetEntityManager(), look);
        };
        res.DirtScale = scale;
        flux.Initialize(world, res);
        spawner = world.GetExistingSystem<SpawnDirtSystem>();
        if (!text) return;
        bool loaded = false;
        flux.OnLoadComplete = Extend::Event::Callback<int>::FromFunctor([&](int n) {
            loaded = true;
            pieces = n;
        });
        const auto start = std::chrono::steady_clock::now();
        flux.SetDirtObj("");
        flux.SetConfig(kLevel);
        flux.SetState(EFluxState::Load);
        while (!loaded) world.Update(kDt);
        spawnMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        Frame();
        bytesPerPiece = pieces ? double(HeapInUse() - before) / pieces : 0;
        // The jet on the list's first point, where the model's surface is.
        const size_t end = text->find(';');
        float x = 0, y = 0, z = 0;
        std::sscanf(text->substr(0, end).c_str(), "%f,%f,%f", &x, &y, &z);
        jet = {x, y, z};
        flux.SetState(EFluxState::Play);
        flux.SetRotateSpeed(2.0f);
    }

    // One frame outside drawing: the world's systems, then the dirt's draw submission.
    void Frame() {
        world.Update(kDt);
        draw.Submit(world.GetEntityManager(), spawner->Placements());
        Engine::Renderer::Instance().DiscardSubmissions();
    }

    // Frames of play with the jet held on the model.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            flux.SetHitData(true, jet);
            Frame();
        }
    }

    // The level won: every piece washed off, then the play over, as the level control ends it.
    void Win() {
        flux.CleanAllDirt();
        for (int i = 0; i < 600 && draw.Submit(world.GetEntityManager(), spawner->Placements());
             ++i) {
            Engine::Renderer::Instance().DiscardSubmissions();
            world.Update(kDt);
        }
        Engine::Renderer::Instance().DiscardSubmissions();
        flux.SetState(EFluxState::Over);
    }
};

const std::optional<std::string>& CarList() {
    static const std::optional<std::string> text = ReadList(kLevel);
    return text;
}

int AllWorkers() {
    return tbb::info::default_concurrency();
}

// Frames of play at scale; the setup's spawn, memory and growth as counters.
void BM_PlayLevel(benchmark::State& state) {
    const int scale = int(state.range(0)), workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    if (!CarList()) {
        state.SkipWithError("no level list; build the content first");
        return;
    }
    PlayedLevel level(CarList(), scale);
    level.Play(100);
    const size_t at100 = HeapInUse();
    level.Play(900);
    const size_t at1000 = HeapInUse();
    const double growth = double(at1000) - double(at100);
    // Warm-up (buffers that reach their size once every worker has raised events) shows in the
    // first figure only; a steady growth per frame would show in both.
    level.Play(1000);
    const double laterGrowth = double(HeapInUse()) - double(at1000);
    for (auto _ : state) {
        level.flux.SetHitData(true, level.jet);
        level.Frame();
    }
    state.counters["pieces"] = level.pieces;
    state.counters["spawn_ms"] = level.spawnMs;
    state.counters["bytes_per_piece"] = level.bytesPerPiece;
    state.counters["growth_100_to_1000_frames"] = growth;
    state.counters["growth_1000_to_2000_frames"] = laterGrowth;
}

// Frames after the level is won (every piece parked, the play over) at scale, and frames of a
// world that never had dirt (scale 0): the after-win ratio is the first over the second.
void BM_AfterWin(benchmark::State& state) {
    const int scale = int(state.range(0)), workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    if (!CarList()) {
        state.SkipWithError("no level list; build the content first");
        return;
    }
    PlayedLevel level(scale ? CarList() : std::nullopt, scale);
    if (scale) {
        level.Play(60);
        level.Win();
    }
    for (auto _ : state) level.Frame();
    state.counters["pieces"] = level.pieces;
}

void ScaleArgs(benchmark::internal::Benchmark* b) {
    for (int scale : {1, 10, 100})
        for (int workers : {1, AllWorkers()}) b->Args({scale, workers});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_PlayLevel)->Apply(ScaleArgs);
BENCHMARK(BM_AfterWin)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
