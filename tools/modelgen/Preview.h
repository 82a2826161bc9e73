#pragma once
// A small software rasteriser for checking models by eye: perspective from the gun's rest
// position, flat-shaded with the vertex colours, and a labelled contact sheet of many models.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "modelgen/Geometry.h"

namespace ModelGen {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // sRGB, 8 bits per channel
};

struct PreviewOptions {
    int width = 360, height = 640;  // a phone in portrait
    float yawDegrees = 0;           // turns the model about +Y before viewing
    Vec3 eye{0, 0.6f, 3};
    Vec3 target{0, 0, 0};
    float fovYDegrees = 60;
};

Image RenderPreview(const Mesh& mesh, const PreviewOptions& options);

// Tiles the images (all the same size) in rows of `columns`, each with its label below.
Image ContactSheet(const std::vector<std::pair<std::string, Image>>& tiles, int columns);

bool SavePng(const std::string& path, const Image& image);

}  // namespace ModelGen
