#pragma once
// A grid list for a scroll view that keeps only the cells near the visible area alive.
//
// The component sits on the scroll view's content object. A screen sets the fill callback and
// calls Init(count); the list resizes the content to all lines, clones cells from goItemPrefab
// for the `viewCount` lines from the first visible one on, places them by data index and tells
// the screen which entry each cell now shows. Cells that leave that window are parked (renamed
// "collectItem", moved out of the way, deactivated) and reused first in, first out, so a list
// of any length costs at most viewCount × maxPerLine cell objects; none is destroyed while the
// list lives.
//
//     auto* list = content->GetComponent<UIDynamic>();
//     list->UpdateItem2 = EXTEND_CALLBACK(this, &LevelUI::UpdateLevelItem2);
//     list->Init(records.size());
//
// Geometry (content pivot at its top-left corner; the position of data index i):
//     vertical:   line = i / maxPerLine, column = i % maxPerLine,
//                 (column × (cellWidth + widthSpace), −line × (cellHeight + hegithSpace))
//     horizontal: line = i / maxPerLine, row = i % maxPerLine,
//                 (line × (cellWidth + widthSpace), −row × (cellHeight + hegithSpace))
// Scroll offsets are the content's anchored position: a vertical list runs from 0 down to
// MaxAnchorPos (positive y), a horizontal one from 0 to MaxAnchorPos (negative x).
//
// Cost: a scroll event that leaves the first visible line unchanged does one division and
// returns; a line change parks only the cells leaving the window and fills only missing entries.
// The first Init starts at the top; later Init calls keep the scroll position and refill the
// cells in view. Main thread only: the scroll handler runs inside the UI's event processing.

#include <deque>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "framework/event/Callback.h"

namespace Engine {
class GameObject;
namespace UI {
class RectTransform;
class ScrollRect;
}  // namespace UI
}  // namespace Engine

class UIDynamicAnim;
class UIDynamicItem;

class UIDynamic final : public Engine::ComponentBase<UIDynamic> {
public:
    enum class Arrangement { Horizontal = 0, Vertical = 1 };

    using ItemCallback = Extend::Event::Callback<Engine::GameObject*, int>;
    using ItemCallback2 = Extend::Event::Callback<Engine::GameObject*, int, int>;
    using InSightCallback = Extend::Event::Callback<Engine::GameObject*>;

    // Settings, normally read from the screen template.
    ItemCallback UpdateItem;    // (cell, dataIndex)
    ItemCallback2 UpdateItem2;  // (cell, dataIndex, itemIndex)
    ItemCallback CollectItem;   // (cell, -1) when a cell is parked
    Arrangement arrangement = Arrangement::Horizontal;
    int maxPerLine = 1;
    float cellWidth = 200, cellHeight = 200;
    float widthSpace = 0, hegithSpace = 0;
    int viewCount = 5;
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    Engine::Ref<Engine::UI::RectTransform> content;
    Engine::Ref<Engine::GameObject> goItemPrefab;

    UIDynamic() = default;
    // A copy (a cloned screen) starts as a list that was never initialised: cells, queues and
    // the scroll subscription belong to the original.
    UIDynamic(const UIDynamic& other);
    UIDynamic& operator=(const UIDynamic&) = delete;

    // (Re)builds the list for `count` entries. Missing scroll view, content or template: two
    // error lines and nothing else.
    void Init(int count);
    // Scrolls at once so that the line of `index` is in the middle of the view.
    void JumpToIndex(int index);
    // Scrolls over `duration` seconds until the line of `index` is in sight, then hands the cell
    // showing `index` (if any) to `callback`.
    void SetIndexInSightSmoothly(int index, float duration, const InSightCallback& callback);
    Engine::Vec3 GetLocalPositionByIndex(int index) const;
    // Where parked cells wait: outside the content's top-left corner.
    Engine::Vec3 CollectPosition() const;
    // Lays out the list object's existing children as a static grid.
    void SortChild();

    // The scroll range of the content (see the top of this file).
    float MaxAnchorPos() const { return _maxAnchorPos; }
    int DataCount() const { return dataCount; }
    int CurScrollPerLineIndex() const { return curScrollPerLineIndex; }
    // Live cells, in the order they entered the window.
    const std::vector<UIDynamicItem*>& useList() const { return listItem; }
    size_t ParkedCount() const { return unUseItem.size(); }
    // Cell objects made so far (live and parked).
    int CreatedCount() const { return _itemIndex; }
    // The live cell showing `dataIndex`, or null.
    UIDynamicItem* FindLiveItem(int dataIndex) const;

    void RemapReferences(const Engine::CloneMap& map) override;

    // The view's size along the scroll axis and the size of one line there (used by the smooth
    // scroll).
    float ViewSize() const;
    float LineSize() const;
    // The first line the scroll offset shows now.
    int CurrentScrollLine() const;

    // The scroll view's value-changed handler: moves the window when the first visible line
    // changed, and does nothing else.
    void OnScrollValueChanged(Engine::Vec2 value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool CheckSettings() const;
    void EnsureListening();
    void ResizeContent();
    void UpdateWindow(int line, bool forceRefresh);
    void CreateItem(int dataIndex);
    void CollectItemAt(size_t listPosition);
    void FillItem(UIDynamicItem* item);
    void PlaceCell(Engine::GameObject* cell, Engine::Vec3 position) const;
    Engine::GameObject* AddChild(Engine::GameObject* prefab, Engine::UI::RectTransform* parent);
    Engine::UI::RectTransform* ScrollRectTrans();
    Engine::UI::RectTransform* ScrollRectTrans() const;

    float _maxAnchorPos = 0;
    int dataCount = 0;
    int curScrollPerLineIndex = -1;
    std::vector<UIDynamicItem*> listItem;
    std::deque<UIDynamicItem*> unUseItem;
    Engine::Ref<Engine::UI::RectTransform> _scrollRectTrans;
    Engine::Ref<Engine::UI::ScrollRect> _listeningTo;
    int _itemIndex = 0;
    Engine::Ref<UIDynamicAnim> _dynamicAnim;
};
