/*
 * Reads "x,y,z;x,y,z" text into points and places a marker for each when the component starts. The
 * whole list is parsed before the first marker is created, and config, root and cubePrebab must be
 * set by then.
 */
#include "point-tool/ShowCubes.h"

#include <string_view>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "washing/PointList.h"

using Engine::Vec3;

bool ShowCubes::ParseList(const std::string& text, std::vector<Vec3>& out) {
    // On failure, out keeps the points read before the bad piece.
    out.clear();
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string_view piece = rest.substr(0, end);
        // The last piece needs its own case: npos + 1 wraps to 0, so substr would return the same
        // text and the loop would never end.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (piece.empty()) continue;
        float v[3];
        std::string_view numbers = piece;
        for (int i = 0; i < 3; ++i) {
            const size_t comma = numbers.find(',');
            // The third number may end the piece without a comma; text after a third comma is
            // ignored, so "1,2,3,9" gives (1, 2, 3).
            if (i < 2 && comma == std::string_view::npos) {
                Engine::Log::Error("ShowCubes: fewer than three numbers in \"" +
                                   std::string(piece) + "\"");
                return false;
            }
            const std::string_view number = numbers.substr(0, comma);
            if (!GameLogic::Flux::PointList::ParseFloat(number, v[i])) {
                Engine::Log::Error("ShowCubes: not a number: \"" + std::string(number) + "\"");
                return false;
            }
            numbers =
                comma == std::string_view::npos ? std::string_view{} : numbers.substr(comma + 1);
        }
        out.push_back({v[0], v[1], v[2]});
    }
    return true;
}

void ShowCubes::Start() {
    std::vector<Vec3> points;
    if (!ParseList(config, points)) return;
    Engine::Log::Info("ShowCubes: " + std::to_string(points.size()) + " points");
    if (!root || !cubePrebab) return;
    Engine::Scene* scene = root->gameObject()->GetScene();
    if (!scene) return;
    for (Vec3 p : points) scene->Instantiate(*cubePrebab, root)->transform()->SetLocalPosition(p);
}
