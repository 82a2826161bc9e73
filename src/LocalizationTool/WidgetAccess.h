#pragma once
// What the layout setters read from and write to a screen widget. The UI toolkit adapts its
// rectangle and text widgets to these two small interfaces, so the setter string formats do not
// depend on the toolkit.

#include <string>

#include "engine/math/Math.h"

namespace LocalizationTool {

class IRectAccess {
public:
    virtual ~IRectAccess() = default;
    virtual Engine::Vec2 GetAnchoredPosition() const = 0;
    virtual void SetAnchoredPosition(Engine::Vec2 value) = 0;
    virtual Engine::Vec2 GetSizeDelta() const = 0;
    virtual void SetSizeDelta(Engine::Vec2 value) = 0;
    virtual Engine::Vec2 GetPivot() const = 0;
    virtual void SetPivot(Engine::Vec2 value) = 0;
    virtual Engine::Vec2 GetAnchorMin() const = 0;
    virtual void SetAnchorMin(Engine::Vec2 value) = 0;
    virtual Engine::Vec2 GetAnchorMax() const = 0;
    virtual void SetAnchorMax(Engine::Vec2 value) = 0;
};

class ITextAccess {
public:
    virtual ~ITextAccess() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual int GetFontSize() const = 0;
    virtual void SetFontSize(int size) = 0;
};

}  // namespace LocalizationTool
