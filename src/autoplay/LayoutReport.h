#pragma once
// The shown screens' buttons with their rectangles on the window, for players scripted from
// outside the game (scripts/mouse-session.py): they find a button by its screen and path instead
// of a position that moves with the window's size and the layout. A developer's diagnostic
// (`washgame --report-layout`), never on for players.
//
// Every kEveryFrames frames the screens on the three canvases are walked; when the set of active
// buttons or any rectangle has changed since the last report, the whole layout is printed:
//
//   layout: SCREEN PATH X Y W H      one line per active button, in window pixels from the
//                                    top left (X, Y its top-left corner), PATH below the screen
//   layout end                       the report is complete
//
// Costs a walk over the screens' objects (a few hundred) every kEveryFrames frames, and a printed
// report only on a change. Main thread.

#include <string>
#include <vector>

namespace App {

struct WidgetRect {
    std::string screen;  // "MenuUI"
    std::string path;    // "LeftUp/Level", below the screen's object
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WidgetRect&) const = default;
};

// The active buttons of the screens shown on the UI canvases, top-left window coordinates.
std::vector<WidgetRect> ShownButtons();

// The report's lines for `widgets`, "layout end" included.
std::string LayoutLines(const std::vector<WidgetRect>& widgets);

class LayoutReport {
public:
    static constexpr int kEveryFrames = 6;

    // One frame: every kEveryFrames frames, prints the layout when it changed.
    void Tick();

private:
    int _frames = 0;
    bool _printed = false;
    std::vector<WidgetRect> _last;
};

}  // namespace App
