/*
 * A list that keeps cells only for a window of lines and reuses them while scrolling. Init sets
 * the item count, sizes the content and fills the window; afterwards the ScrollRect's change event
 * leads through CurrentScrollLine to UpdateWindow whenever the first line changes. Cells move
 * between listItem (showing data) and unUseItem (hidden, ready for reuse). ResizeContent sets
 * _maxAnchorPos, the far end of the scroll range, and must run before a line is computed from the
 * offset. Set the fill callbacks before Init, or the first cells appear unfilled.
 */
#include "ui/dynamic/UIDynamic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/dynamic/UIDynamicAnim.h"
#include "ui/dynamic/UIDynamicItem.h"

using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;
using Engine::UI::Axis;
using Engine::UI::RectTransform;
using Engine::UI::ScrollRect;

namespace {

// A template with no cells per line would divide by zero; it counts as one per line.
int PerLine(int maxPerLine) {
    return std::max(1, maxPerLine);
}

// Rounds up so that a partly filled last line counts: 10 items at 3 per line give (10 + 2) / 3 = 4
// lines.
int LineCount(int dataCount, int maxPerLine) {
    if (dataCount <= 0) return 0;
    const int per = PerLine(maxPerLine);
    return (dataCount + per - 1) / per;
}

}  // namespace

// Copies settings and references only. Cells, callbacks and the listener record start at their
// defaults, so a copy never manages the original's cells. A new setting must be added here by
// hand, or clones lose it.
UIDynamic::UIDynamic(const UIDynamic& other)
    : ComponentBase(other),
      arrangement(other.arrangement),
      maxPerLine(other.maxPerLine),
      cellWidth(other.cellWidth),
      cellHeight(other.cellHeight),
      widthSpace(other.widthSpace),
      hegithSpace(other.hegithSpace),
      viewCount(other.viewCount),
      scrollRect(other.scrollRect),
      content(other.content),
      goItemPrefab(other.goItemPrefab) {}

// Lets a clone's references follow the copied objects; otherwise it would go on using the
// original's scroll view and content.
void UIDynamic::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(scrollRect);
    map.Remap(content);
    map.Remap(goItemPrefab);
}

// The scroll view may still be unset here; Init calls EnsureListening again to cover that.
void UIDynamic::Awake() {
    EnsureListening();
    // A template kept under the list would sit in the first cell's place; move it out.
    if (GameObject* prefab = goItemPrefab.Get(); prefab && prefab->Parent() == gameObject())
        PlaceCell(prefab, GetLocalPositionByIndex(-1));
}

// Unsubscribes from _listeningTo, not scrollRect, because scrollRect may have been reassigned
// since the last EnsureListening. The cells are not destroyed here, only the pointers to them are
// dropped.
void UIDynamic::OnDestroy() {
    if (ScrollRect* sr = _listeningTo.Get())
        sr->onValueChanged.RemoveListener(this, &UIDynamic::OnScrollValueChanged);
    _listeningTo = nullptr;
    scrollRect = nullptr;
    content = nullptr;
    goItemPrefab = nullptr;
    _scrollRectTrans = nullptr;
    UpdateItem = nullptr;
    listItem.clear();
    listItem.shrink_to_fit();
    unUseItem.clear();
    unUseItem.shrink_to_fit();
}

// Can be called repeatedly: the same scroll view is not subscribed twice, and a changed one moves
// the subscription from the old to the new.
void UIDynamic::EnsureListening() {
    ScrollRect* sr = scrollRect.Get();
    if (_listeningTo.Get() == sr) return;
    if (ScrollRect* old = _listeningTo.Get())
        old->onValueChanged.RemoveListener(this, &UIDynamic::OnScrollValueChanged);
    if (sr) sr->onValueChanged.AddListener(this, &UIDynamic::OnScrollValueChanged);
    _listeningTo = sr;
}

// After the general message it names just the first missing reference, so a second one shows up
// only once the first is set.
bool UIDynamic::CheckSettings() const {
    if (scrollRect && content && goItemPrefab) return true;
    const std::string name = gameObject() ? gameObject()->Name() : std::string();
    Engine::Log::Error("异常:请检测<" + name +
                       ">对象上UIWarpContent对应ScrollRect、Content、GoItemPrefab 是否存在值....");
    if (!scrollRect)
        Engine::Log::Error("动态容器UIDynamic:ScrollRect == null");
    else if (!content)
        Engine::Log::Error("动态容器UIDynamic:content == null");
    else
        Engine::Log::Error("动态容器UIDynamic:goItemPrefab == null");
    return false;
}

RectTransform* UIDynamic::ScrollRectTrans() {
    if (!_scrollRectTrans) {
        if (ScrollRect* sr = scrollRect.Get())
            _scrollRectTrans = Engine::UI::EnsureRectTransform(sr->gameObject());
    }
    return _scrollRectTrans.Get();
}

// Lets const methods such as ViewSize fill the cached transform on first use.
RectTransform* UIDynamic::ScrollRectTrans() const {
    return const_cast<UIDynamic*>(this)->ScrollRectTrans();
}

float UIDynamic::ViewSize() const {
    RectTransform* view = ScrollRectTrans();
    if (!view) return 0;
    const Vec2 size = view->Size();
    return arrangement == Arrangement::Vertical ? size.y : size.x;
}

// The distance from one line's start to the next, gap included: a height of 100 and a gap of 10
// give 110.
float UIDynamic::LineSize() const {
    return arrangement == Arrangement::Vertical ? cellHeight + hegithSpace : cellWidth + widthSpace;
}

void UIDynamic::Init(int count) {
    if (!CheckSettings()) return;
    EnsureListening();
    if (curScrollPerLineIndex == -1) {
        dataCount = std::max(0, count);
        ResizeContent();
        UpdateWindow(0, false);
        return;
    }
    const int oldCount = dataCount;
    dataCount = std::max(0, count);
    ResizeContent();
    // A smaller count may have made ResizeContent pull the offset back, so the line is computed
    // afresh; otherwise the current line still holds. The forced refresh refills cells that stay,
    // since the data behind an unchanged index may differ.
    const int line = dataCount < oldCount ? CurrentScrollLine() : curScrollPerLineIndex;
    UpdateWindow(line, true);
}

// The length is all lines plus the gaps between them, with none after the last: 4 lines of 100
// with gaps of 10 make 430. In a view of 300 the scroll range is then 130, stored as 130 for a
// vertical list and -130 for a horizontal one.
void UIDynamic::ResizeContent() {
    RectTransform* c = content.Get();
    if (!c) return;
    const int lines = LineCount(dataCount, maxPerLine);
    const int gaps = std::max(lines - 1, 0);
    const float view = ViewSize();
    Vec2 offset = c->AnchoredPosition();
    if (arrangement == Arrangement::Vertical) {
        const float oldHeight = c->Size().y;
        const float height = hegithSpace * static_cast<float>(gaps) + cellHeight * lines;
        c->SetSizeWithCurrentAnchors(Axis::Vertical, height);
        _maxAnchorPos = std::max(0.0f, height - view);
        // Only shrinking content moves the offset; growing content leaves the user's position
        // alone.
        if (height < oldHeight && offset.y > _maxAnchorPos) {
            offset.y = _maxAnchorPos;
            c->SetAnchoredPosition(offset);
        }
    } else {
        const float oldWidth = c->Size().x;
        const float width = widthSpace * static_cast<float>(gaps) + cellWidth * lines;
        c->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
        _maxAnchorPos = std::min(0.0f, view - width);
        // A horizontal list scrolls through negative offsets, from MaxAnchorPos up to 0: a
        // narrower content pulls an offset past its new end back to that end.
        if (width < oldWidth && offset.x < _maxAnchorPos) {
            offset.x = _maxAnchorPos;
            c->SetAnchoredPosition(offset);
        }
    }
}

int UIDynamic::CurrentScrollLine() const {
    RectTransform* c = content.Get();
    const float line = LineSize();
    if (!c || line <= 0) return 0;
    const Vec2 offset = c->AnchoredPosition();
    float scrolled;
    if (arrangement == Arrangement::Vertical)
        scrolled = std::clamp(offset.y, 0.0f, _maxAnchorPos);
    else
        scrolled = std::abs(std::clamp(offset.x, _maxAnchorPos, 0.0f));
    return static_cast<int>(std::floor(scrolled / line));
}

void UIDynamic::OnScrollValueChanged(Vec2) {
    const int line = CurrentScrollLine();
    // Movement within the same line changes no cell, so it ends here.
    if (line == curScrollPerLineIndex) return;
    UpdateWindow(line, false);
}

// Returns null for an index outside the window, since only cells in listItem are searched.
UIDynamicItem* UIDynamic::FindLiveItem(int dataIndex) const {
    for (UIDynamicItem* item : listItem)
        if (item->DataIndex == dataIndex) return item;
    return nullptr;
}

void UIDynamic::UpdateWindow(int line, bool forceRefresh) {
    const int per = PerLine(maxPerLine);
    curScrollPerLineIndex = line;
    const int first = line * per;
    const int last = std::min((viewCount + line) * per, dataCount);
    // Runs backwards because CollectItemAt erases from listItem; going forwards would skip the
    // element after each erased one. Collecting comes before creating so that freed cells can be
    // reused in the same pass.
    for (size_t k = listItem.size(); k-- > 0;) {
        const int shown = listItem[k]->DataIndex;
        if (shown < first || shown >= last) CollectItemAt(k);
    }
    for (int i = first; i < last; ++i) {
        UIDynamicItem* item = FindLiveItem(i);
        if (!item) {
            CreateItem(i);
        } else if (forceRefresh) {
            // The cell size or spacing may have changed since the cell was placed, so a refresh
            // sets its position as well as its contents.
            PlaceCell(item->gameObject(), GetLocalPositionByIndex(i));
            FillItem(item);
        }
    }
}

// Takes the cell that has been spare the longest, or clones the template when none is free.
// ItemIndex is given once per clone and stays with it, while DataIndex changes at each reuse.
void UIDynamic::CreateItem(int dataIndex) {
    UIDynamicItem* item = nullptr;
    if (unUseItem.empty()) {
        GameObject* cell = AddChild(goItemPrefab.Get(), content.Get());
        if (!cell) return;
        item = cell->AddComponent<UIDynamicItem>();
        item->ItemIndex = _itemIndex++;
    } else {
        item = unUseItem.front();
        unUseItem.pop_front();
    }
    item->DataIndex = dataIndex;
    GameObject* cell = item->gameObject();
    PlaceCell(cell, GetLocalPositionByIndex(dataIndex));
    char name[16];
    // Padded to five digits, so item 42 is named "00042".
    std::snprintf(name, sizeof name, "%05d", dataIndex);
    cell->SetName(name);
    // Activated before FillItem, so the callbacks work on an active cell.
    cell->SetActive(true);
    listItem.push_back(item);
    FillItem(item);
}

// The two callbacks are independent and both run if set. The second also receives ItemIndex, which
// a caller can use to keep data per cell across reuse.
void UIDynamic::FillItem(UIDynamicItem* item) {
    GameObject* cell = item->gameObject();
    if (UpdateItem) UpdateItem(cell, item->DataIndex);
    if (UpdateItem2) UpdateItem2(cell, item->DataIndex, item->ItemIndex);
}

// Shifts the later entries of listItem down by one, so a caller looping over it must allow for
// that. The cell is hidden and kept, not destroyed, and CollectItem gets -1 because the cell no
// longer stands for any data.
void UIDynamic::CollectItemAt(size_t listPosition) {
    UIDynamicItem* item = listItem[listPosition];
    item->DataIndex = -1;
    GameObject* cell = item->gameObject();
    cell->SetName("collectItem");
    listItem.erase(listItem.begin() + static_cast<std::ptrdiff_t>(listPosition));
    unUseItem.push_back(item);
    PlaceCell(cell, CollectPosition());
    cell->SetActive(false);
    if (CollectItem) CollectItem(cell, -1);
}

// Returns null when the template, the parent or a scene is missing; CreateItem then leaves that
// index without a cell.
GameObject* UIDynamic::AddChild(GameObject* prefab, RectTransform* parent) {
    if (!prefab || !parent) {
        Engine::Log::Error("异常。UIWarpContent addChild(goPrefab = null  || parent = null)");
        return nullptr;
    }
    GameObject* parentObject = parent->gameObject();
    Engine::Scene* scene = parentObject->GetScene();
    if (!scene) scene = Engine::Scene::Active();
    if (!scene) return nullptr;
    GameObject* clone = scene->Instantiate(*prefab, parent->transform());
    clone->SetLayer(parentObject->Layer());
    RectTransform* rt = Engine::UI::EnsureRectTransform(clone);
    // Cells hang from the content's top-left corner, so a cell's anchored position is its
    // place in the grid.
    rt->SetAnchors({0, 1}, {0, 1});
    // The pivot matches the anchor corner, so the cell grows right and down from its position and
    // grid rows use negative y.
    rt->SetPivot({0, 1});
    return clone;
}

void UIDynamic::PlaceCell(GameObject* cell, Vec3 position) const {
    if (!cell) return;
    RectTransform* rt = Engine::UI::EnsureRectTransform(cell);
    rt->SetAnchoredPosition({position.x, position.y});
}

Vec3 UIDynamic::GetLocalPositionByIndex(int index) const {
    const int per = PerLine(maxPerLine);
    // Integer division truncates: index -1 lands beside the first cell, out of its place.
    const int line = index / per;
    const int other = index - line * per;
    const float stepX = cellWidth + widthSpace, stepY = cellHeight + hegithSpace;
    if (arrangement == Arrangement::Vertical)
        return {static_cast<float>(other) * stepX, -static_cast<float>(line) * stepY, 0};
    return {static_cast<float>(line) * stepX, -static_cast<float>(other) * stepY, 0};
}

// One step left of and one step above the first cell, so no data index shares this place.
Vec3 UIDynamic::CollectPosition() const {
    return {-cellWidth - widthSpace, cellHeight + hegithSpace, 0};
}

void UIDynamic::JumpToIndex(int index) {
    ScrollRect* sr = scrollRect.Get();
    if (!sr) return;
    const int line = index / PerLine(maxPerLine);
    const float view = ViewSize();
    if (arrangement == Arrangement::Vertical) {
        const float t =
            _maxAnchorPos > 0
                ? Engine::Clamp01(((static_cast<float>(line) + 0.5f) * cellHeight - view * 0.5f) /
                                  _maxAnchorPos)
                : 0.0f;
        // The scroll view counts from 1 at the top to 0 at the bottom, so the share is turned
        // round.
        sr->SetVerticalNormalizedPosition(1 - t);
        return;
    }
    // Horizontal: the line's centre (gaps counted) in the middle of the view, as a share of the
    // scroll range; 0 shows the left edge.
    const float range = -_maxAnchorPos;
    const float centre = static_cast<float>(line) * (cellWidth + widthSpace) + cellWidth * 0.5f;
    const float t = range > 0 ? Engine::Clamp01((centre - view * 0.5f) / range) : 0.0f;
    sr->SetHorizontalNormalizedPosition(t);
}

void UIDynamic::SetIndexInSightSmoothly(int index, float duration,
                                        const InSightCallback& callback) {
    // Uses the remembered animation component, then one already on the object, and adds one only
    // if both are missing. Init is called just for the one added here.
    UIDynamicAnim* anim = _dynamicAnim.Get();
    if (!anim) anim = gameObject()->GetComponent<UIDynamicAnim>();
    if (!anim) {
        anim = gameObject()->AddComponent<UIDynamicAnim>();
        anim->Init();
    }
    _dynamicAnim = anim;
    anim->SetIndexInSightSmoothly(index, duration,
                                  UIDynamicAnim::Done::FromFunctor(
                                      [this, index, callback] {
                                          if (!callback) return;
                                          // The tween may have made its last step in this very
                                          // frame, before the scroll view reported it: bring the
                                          // window up to date first.
                                          OnScrollValueChanged({});
                                          // Without a live cell for the index, for example one
                                          // beyond the data, the callback is not called.
                                          if (UIDynamicItem* item = FindLiveItem(index))
                                              callback(item->gameObject());
                                      },
                                      "InSight"));
}

// Lays out the list object's existing children as a fixed grid in child order, with no cloning,
// reuse or fill callbacks. dataCount becomes the number of children, hidden ones included, and
// must be set before ResizeContent, which derives the content's length from it.
void UIDynamic::SortChild() {
    RectTransform* c = content.Get();
    if (!c || !gameObject()) return;
    c->SetPivot({0, 1});
    c->SetAnchors({0, 0}, {1, 1});
    const auto& children = gameObject()->transform()->Children();
    dataCount = static_cast<int>(children.size());
    ResizeContent();
    for (int i = 0; i < dataCount; ++i) {
        GameObject* child = children[static_cast<size_t>(i)]->gameObject();
        Engine::UI::EnsureRectTransform(child)->SetAnchors({0, 1}, {0, 1});
        PlaceCell(child, GetLocalPositionByIndex(i));
    }
}
