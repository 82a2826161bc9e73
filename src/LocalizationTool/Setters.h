#pragma once
// Setters copy one layout value of a widget to and from a short string, so per-language layouts
// can be kept as text: a rect setter is "name,x,y", a text setter "fontSize,text".

#include <memory>
#include <string>
#include <string_view>

#include "LocalizationTool/WidgetAccess.h"
#include "engine/math/Math.h"

namespace LocalizationTool {

namespace SetterHead {
inline constexpr std::string_view AnchorPosition = "position";
inline constexpr std::string_view SizeDelta = "sizeDelta";
inline constexpr std::string_view Pivot = "pivot";
inline constexpr std::string_view AnchorMin = "anchorMin";
inline constexpr std::string_view AnchorMax = "anchorMax";
inline constexpr std::string_view Text = "text";
inline constexpr std::string_view Image = "image";
}  // namespace SetterHead

class IRectSetter {
public:
    explicit IRectSetter(std::string_view name) : Name(name) {}
    virtual ~IRectSetter() = default;
    virtual void CopyValue(const IRectAccess& rect) = 0;
    virtual void PasteValue(IRectAccess& rect) const = 0;
    virtual std::string GetValueString() const = 0;

    std::string Name;
};

// A rect value of two floats. Copy and paste do nothing here; each subclass picks its value.
class RectV2Setter : public IRectSetter {
public:
    using IRectSetter::IRectSetter;
    void CopyValue(const IRectAccess&) override {}
    void PasteValue(IRectAccess&) const override {}
    // "{Name},{x},{y}", floats in their shortest exact form ("0.5", "1", "200").
    std::string GetValueString() const override;

    Engine::Vec2 mValue;
};

class RectSetter_AnchorPos : public RectV2Setter {
public:
    RectSetter_AnchorPos() : RectV2Setter(SetterHead::AnchorPosition) {}
    void CopyValue(const IRectAccess& rect) override { mValue = rect.GetAnchoredPosition(); }
    void PasteValue(IRectAccess& rect) const override { rect.SetAnchoredPosition(mValue); }
};

class RectSetter_Size : public RectV2Setter {
public:
    RectSetter_Size() : RectV2Setter(SetterHead::SizeDelta) {}
    void CopyValue(const IRectAccess& rect) override { mValue = rect.GetSizeDelta(); }
    void PasteValue(IRectAccess& rect) const override { rect.SetSizeDelta(mValue); }
};

class RectSetter_Pivot : public RectV2Setter {
public:
    RectSetter_Pivot() : RectV2Setter(SetterHead::Pivot) {}
    void CopyValue(const IRectAccess& rect) override { mValue = rect.GetPivot(); }
    void PasteValue(IRectAccess& rect) const override { rect.SetPivot(mValue); }
};

class RectSetter_AnchorMin : public RectV2Setter {
public:
    RectSetter_AnchorMin() : RectV2Setter(SetterHead::AnchorMin) {}
    void CopyValue(const IRectAccess& rect) override { mValue = rect.GetAnchorMin(); }
    void PasteValue(IRectAccess& rect) const override { rect.SetAnchorMin(mValue); }
};

class RectSetter_AnchorMax : public RectV2Setter {
public:
    RectSetter_AnchorMax() : RectV2Setter(SetterHead::AnchorMax) {}
    void CopyValue(const IRectAccess& rect) override { mValue = rect.GetAnchorMax(); }
    void PasteValue(IRectAccess& rect) const override { rect.SetAnchorMax(mValue); }
};

// A text widget's text and font size.
class TextSetter {
public:
    void CopyValue(const ITextAccess& txt) {
        mText = txt.GetText();
        mFontSize = txt.GetFontSize();
    }
    // Text first, then the font size.
    void PasteValue(ITextAccess& txt) const {
        txt.SetText(mText);
        txt.SetFontSize(mFontSize);
    }
    // "{fontSize},{text}"
    std::string GetValueString() const { return std::to_string(mFontSize) + "," + mText; }

    std::string mText;
    int mFontSize = 0;
};

// An image path: copying stores it; pasting does nothing (images are swapped by the sprite table).
class ImageSetter {
public:
    void CopyValue(std::string_view imagePath) { mImagePath = imagePath; }
    void PasteValue() const {}

    std::string mImagePath;
};

}  // namespace LocalizationTool
