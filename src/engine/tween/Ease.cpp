/*
 * Maps a progress value to an eased one through a chosen curve, and converts curves to and from
 * their text names. Evaluate settles the two ends itself and sends only progress strictly between
 * 0 and 1 to the library curve for that enum value. The name lookups share one table and do not
 * touch the curves, so a new enum value needs both a switch case and a table row. Nothing here
 * keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <array>

#include <tweeny/easing.h>

#include "engine/math/Math.h"

namespace Engine {

namespace {

using E = tweeny::easing;

// Curves run on floats from 0 to 1: tweeny's integer overloads divide in integers, which would
// step an integer tween unevenly. Integer tweens round the eased float instead.
template <class Curve>
float Run(const Curve& curve, float t) {
    // With start 0 and end 1 the curve's result is the eased fraction itself, which callers scale
    // to their own range. InQuad at 0.5 gives 0.25, so a tween from 100 to 200 stands at 125.
    return curve.run(t, 0.0f, 1.0f);
}

struct Entry {
    Ease ease;
    std::string_view name;
};

// The size is written out, so it has to grow together with the list; a row too many does not
// compile. The names are string literals, so the views handed out by EaseName stay valid for the
// whole run.
constexpr std::array<Entry, 31> kNames = {{
    {Ease::Linear, "Linear"},           {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},         {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},         {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},   {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},       {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},         {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},   {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

// Progress outside 0..1 is clamped, but the result is not: Back and Elastic curves may leave that
// range. The negated test below also catches NaN, which compares false with everything and so
// gives 0.
float Evaluate(Ease ease, float t) {
    // The ends are exact whatever the curve's arithmetic gives there (exponential curves miss
    // them by about 0.001), so a finished tween lands on its target.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return Run(E::quadraticIn, t);
        case Ease::OutQuad:
            return Run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, t);
        case Ease::InCubic:
            return Run(E::cubicIn, t);
        case Ease::OutCubic:
            return Run(E::cubicOut, t);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, t);
        case Ease::InQuart:
            return Run(E::quarticIn, t);
        case Ease::OutQuart:
            return Run(E::quarticOut, t);
        case Ease::InOutQuart:
            return Run(E::quarticInOut, t);
        case Ease::InQuint:
            return Run(E::quinticIn, t);
        case Ease::OutQuint:
            return Run(E::quinticOut, t);
        case Ease::InOutQuint:
            return Run(E::quinticInOut, t);
        case Ease::InSine:
            return Run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(E::sinusoidalInOut, t);
        case Ease::InExpo:
            return Run(E::exponentialIn, t);
        case Ease::OutExpo:
            return Run(E::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(E::exponentialInOut, t);
        case Ease::InCirc:
            return Run(E::circularIn, t);
        case Ease::OutCirc:
            return Run(E::circularOut, t);
        case Ease::InOutCirc:
            return Run(E::circularInOut, t);
        case Ease::InBack:
            return Run(E::backIn, t);
        case Ease::OutBack:
            return Run(E::backOut, t);
        case Ease::InOutBack:
            return Run(E::backInOut, t);
        case Ease::InElastic:
            return Run(E::elasticIn, t);
        case Ease::OutElastic:
            return Run(E::elasticOut, t);
        case Ease::InOutElastic:
            return Run(E::elasticInOut, t);
        case Ease::InBounce:
            return Run(E::bounceIn, t);
        case Ease::OutBounce:
            return Run(E::bounceOut, t);
        case Ease::InOutBounce:
            return Run(E::bounceInOut, t);
    }
    // Reached only by a value without a case above; it then behaves as Linear.
    return t;
}

// The match is exact and case-sensitive: "OutQuad" is found, "outquad" gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const Entry& e : kNames)
        if (e.name == name) return e.ease;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const Entry& e : kNames)
        if (e.ease == ease) return e.name;
    // A value without a table row is named like the curve Evaluate falls back to.
    return "Linear";
}

}  // namespace Engine
