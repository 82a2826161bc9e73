// Cost of TextFormatter::Write per call, and proof that it allocates nothing: this program links
// the counting operator new (wash::alloc_counter) and counts every allocation made while a Write
// runs. The "allocs" counter must stay 0 for the formatter; a case that does allocate shows the
// counter works.

#include <benchmark/benchmark.h>

#include <string>

#include "framework/formatter/StringFormatter.h"
#include "framework/formatter/TextFormatter.h"
#include "support/alloc/AllocCounter.h"

namespace {

using Extend::Formatter::TextFormatter;

// Runs `call` once per iteration with allocation counting on, and reports the allocations per
// call. A formatter case that allocates is marked as an error in the output.
template <class F>
void Measure(benchmark::State& state, F&& call, bool mustNotAllocate) {
    long long allocations = 0;
    for (auto _ : state) {
        int length = 0;
        allocations += AllocCount::During([&] { length = call(); });
        benchmark::DoNotOptimize(length);
    }
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (mustNotAllocate && allocations != 0) state.SkipWithError("TextFormatter::Write allocated");
}

char g_buf[1024];

void BM_Write_OneString(benchmark::State& state) {
    const std::string screen = "ShopUI";
    Measure(
        state, [&] { return TextFormatter::Write(g_buf, 0, "FirstOpen_{0}", screen); }, true);
}
BENCHMARK(BM_Write_OneString);

void BM_Write_TwoStrings(benchmark::State& state) {
    const std::string scene = "reward_double_coin_settlement";
    const std::string status = "success";
    Measure(
        state, [&] { return TextFormatter::Write(g_buf, 0, "{0}_{1}", scene, status); }, true);
}
BENCHMARK(BM_Write_TwoStrings);

void BM_Write_Numbers(benchmark::State& state) {
    int level = 137;
    uint32_t id = 4000000000u;
    float percent = 99.125f;
    uint8_t small = 7;
    Measure(
        state,
        [&] {
            return TextFormatter::Write(g_buf, 0, "Lv{0:000} id={1,12} {2:0.0}% {3}", level, id,
                                        percent, small);
        },
        true);
}
BENCHMARK(BM_Write_Numbers);

void BM_Write_SixArguments(benchmark::State& state) {
    const std::string name = "GameUI";
    Measure(
        state,
        [&] {
            return TextFormatter::Write(g_buf, 0, "{0,-10}|{1}|{2}|{3:00.000}|{{{4}}}|{5}", name,
                                        -42, 12u, 3.14159f, "literal", uint8_t{255});
        },
        true);
}
BENCHMARK(BM_Write_SixArguments);

// The counter sees allocations: a string built by concatenation allocates.
void BM_Reference_StringConcat(benchmark::State& state) {
    const std::string scene = "reward_double_coin_settlement";
    Measure(
        state,
        [&] {
            std::string s = scene + "_" + std::to_string(137) + "_and_some_more_text";
            return static_cast<int>(s.size());
        },
        false);
}
BENCHMARK(BM_Reference_StringConcat);

// StringFormatter allocates only its result (none while it fits the short-string buffer).
void BM_StringFormatter_Format(benchmark::State& state) {
    const std::string scene = "reward_double_coin_settlement";
    Measure(
        state,
        [&] {
            std::string s = StringFormatter::Format("{0}_{1}", scene, "success");
            return static_cast<int>(s.size());
        },
        false);
}
BENCHMARK(BM_StringFormatter_Format);

}  // namespace
