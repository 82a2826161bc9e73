#pragma once
// Pointer events of the UI toolkit and the interfaces that receive them.
//
// A component takes an event by deriving from the matching handler interface besides its
// component base (class Button : public ComponentBase<Button, Selectable>, public
// IPointerClickHandler). The event system sends each event to the object the pointer is over
// (the topmost raycast-target graphic) and, when that object has no handler for the event, to its
// nearest ancestor that has one; every active and enabled handler component of that object gets
// it.
//
// Screen points here are window pixels with the origin at the bottom-left corner, y up (the
// engine's convention for touch positions).

#include "engine/math/Math.h"
#include "engine/scene/Object.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

struct PointerEventData {
    Vec2 position;                    // current pointer position
    Vec2 delta;                       // movement since the last frame
    Vec2 pressPosition;               // where the press began
    Vec2 scrollDelta;                 // wheel movement this frame (x, y; y > 0: away from the user)
    Ref<GameObject> pointerEnter;     // object whose enter handler last received the pointer
    Ref<GameObject> pointerPress;     // object that took the down event (and may get the click)
    Ref<GameObject> rawPointerPress;  // object hit when the press began, handler or not
    Ref<GameObject> pointerDrag;      // object that receives drag events
    Ref<GameObject> pointerCurrentRaycast;  // topmost hit this frame
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace Engine::UI
