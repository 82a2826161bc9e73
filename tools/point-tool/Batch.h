#pragma once
// The tool's batch mode: loads a model, casts the grid once per entry of a list of quarter turns
// (see ParseTurn), collects every marker and saves the list, as a designer would by pressing
// "rot ..." and "cube" in turn and then "save". Needs no window.

#include <filesystem>
#include <string>
#include <vector>

#include "point-tool/AuthoringScene.h"

namespace PointTool {

struct BatchOptions {
    std::filesystem::path model;  // a .glb file
    std::filesystem::path out;    // the list to write
    std::vector<std::string> turns = DefaultTurns();
    AuthoringSettings settings;
};

struct BatchResult {
    bool ok = false;
    size_t points = 0;
};

BatchResult RunBatch(const BatchOptions& options);

// The casts and the save on a scene already built (the model under root at rest).
BatchResult CastAndSave(AuthoringScene& scene, const std::vector<std::string>& turns,
                        float areaMargin);

}  // namespace PointTool
