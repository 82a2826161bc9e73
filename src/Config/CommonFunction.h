#pragma once
// Small helpers for config-style list strings, cloned scene object names, and two questions
// answered by other layers (is the pointer over the screen UI; the SDK's online integers).
//
// Seams: those two questions are answered by hooks that the layers owning the answer install at
// start-up, so this low layer depends on neither the UI toolkit nor the SDK bridge:
// - SetTouchedGUIObjectsHook: the UI layer installs a test of the current pointer position
//   against the screen UI. Without a hook the pointer is never over UI.
// - SetRozezaValueHook: the SDK bridge installs a reader of an online integer parameter by name
//   (0 when the SDK has none). Without a hook every key reads as 0, so callers get their default.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Assets::Config::CommonFunction {

// Splits at every `factor`; a last empty piece is dropped ("3,5," -> 3, 5; "" -> nothing), empty
// pieces elsewhere stay.
std::vector<std::string> ToStringList(std::string_view str, char factor);

// ToStringList, then every non-empty piece as a decimal unsigned 32-bit number, in order. A piece
// that is not such a number is a data error: it is logged and skipped.
std::vector<uint32_t> ToUintList(std::string_view str, char factor);

// Cuts everything from the last "(Clone)" on: "Gun(Clone)" -> "Gun".
std::string RemoveCloneStr(std::string_view str);

// True when the current pointer (touch or mouse) is over at least one element of the screen UI.
bool IsTouchedGUIObjects();

// The SDK's online integer named `key`; `defaultValue` for an empty key or when the SDK reports 0.
int GetRozezaValue(std::string_view key, int defaultValue);

using TouchedGUIObjectsHook = std::function<bool()>;
using RozezaValueHook = std::function<int(std::string_view key)>;
// An empty function removes the hook.
void SetTouchedGUIObjectsHook(TouchedGUIObjectsHook hook);
void SetRozezaValueHook(RozezaValueHook hook);

}  // namespace Assets::Config::CommonFunction
