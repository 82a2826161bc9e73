// The recycling grid list on a long list: how many cell objects a full scroll costs, and what a
// scroll event costs while the first visible line stays the same (it must neither allocate nor
// fill a cell).
//
// Counters: cells_created (cell objects ever made; must stay at the largest window,
// viewCount × maxPerLine = 15), fills (fill calls per pass), allocs_per_event and
// fills_per_event (both must be 0 for same-line events). A same-line event is timed with the
// content move that raised it (the re-layout of the live cells), as a drag pays it.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "support/alloc/AllocCounter.h"
#include "ui/dynamic/UIDynamic.h"

namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;

constexpr int kEntries = 10000;
constexpr float kCell = 200;

// A vertical list of 10,000 entries, 3 per line, in a 600 × 1000 view.
struct LongList {
    Engine::Scene scene{"bench"};
    RectTransform* content = nullptr;
    UIDynamic* list = nullptr;
    long fills = 0;

    LongList() {
        Engine::Scene::SetActive(&scene);
        GameObject* root = GameObject::Create("Canvas", nullptr, &scene);
        Engine::UI::EnsureRectTransform(root)->SetDrivenSize({1080, 1920});
        GameObject* sv = GameObject::Create("Scroll View", root->transform());
        Engine::UI::EnsureRectTransform(sv)->SetSizeDelta({600, 1000});
        auto* scroll = sv->AddComponent<Engine::UI::ScrollRect>();
        scroll->SetHorizontal(false);
        GameObject* c = GameObject::Create("Content", sv->transform());
        content = Engine::UI::EnsureRectTransform(c);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({0, 0});
        scroll->SetContent(content);
        GameObject* prefab = GameObject::Create("Item", c->transform());
        Engine::UI::EnsureRectTransform(prefab)->SetSizeDelta({kCell, kCell});
        prefab->SetActive(false);
        list = c->AddComponent<UIDynamic>();
        list->arrangement = UIDynamic::Arrangement::Vertical;
        list->maxPerLine = 3;
        list->scrollRect = scroll;
        list->content = content;
        list->goItemPrefab = prefab;
        list->UpdateItem2 = UIDynamic::ItemCallback2::FromFunctor(
            [this](GameObject*, int, int) { ++fills; }, "Fill");
        list->Init(kEntries);
    }
    ~LongList() { Engine::Scene::SetActive(nullptr); }

    // The content moved to `y`, reported as the scroll view reports a move.
    void ScrollTo(float y) {
        content->SetAnchoredPosition({0, y});
        list->OnScrollValueChanged({});
    }
};

void BM_ScrollTopToBottomAndBack(benchmark::State& state) {
    LongList l;
    const float end = l.list->MaxAnchorPos();
    const float step = static_cast<float>(state.range(0));
    long fillsPerPass = 0;
    for (auto _ : state) {
        const long before = l.fills;
        for (float y = 0; y <= end; y += step) l.ScrollTo(y);
        for (float y = end; y >= 0; y -= step) l.ScrollTo(y);
        fillsPerPass = l.fills - before;
    }
    state.counters["cells_created"] = l.list->CreatedCount();
    state.counters["fills"] = static_cast<double>(fillsPerPass);
    state.counters["events"] = 2 * end / step;
}
BENCHMARK(BM_ScrollTopToBottomAndBack)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ScrollEventSameLine(benchmark::State& state) {
    LongList l;
    l.ScrollTo(200 * kCell);  // somewhere in the middle, line 200
    const long fillsBefore = l.fills;
    long events = 0;
    AllocCount::Start();
    float y = 200 * kCell;
    for (auto _ : state) {
        y = y >= 200 * kCell + 190 ? 200 * kCell : y + 1;  // never leaves line 200
        l.ScrollTo(y);
        ++events;
    }
    const long long allocs = AllocCount::Stop();
    state.counters["allocs_per_event"] = events ? static_cast<double>(allocs) / events : 0;
    state.counters["fills_per_event"] =
        events ? static_cast<double>(l.fills - fillsBefore) / events : 0;
    state.counters["cells_created"] = l.list->CreatedCount();
}
BENCHMARK(BM_ScrollEventSameLine);

}  // namespace
