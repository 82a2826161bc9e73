#pragma once
// Picture arithmetic for iconrender, kept apart from the renderer so it can be checked alone:
// where a camera must stand to frame a mesh, and how a supersampled picture with a key-colour
// background becomes a smaller picture with real transparency.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace IconRender {

struct Framing {
    Engine::Vec3 position;
    Engine::Quat rotation;
};

// A camera with Euler angles (pitchDeg, yawDeg, 0) and vertical field of view `fovDeg` (square
// picture) that shows every point with `fill` (0..1) of the picture's half-size to spare at most.
Framing FrameMesh(const std::vector<Engine::Vec3>& points, float pitchDeg, float yawDeg,
                  float fovDeg, float fill);

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top first
};

// Crops the rectangle (x, y, w, h) (top-left origin) of `src`.
Picture Crop(const Picture& src, int x, int y, int w, int h);

// Averages `factor` x `factor` blocks. Pixels equal to `key` (RGB) count as transparent: the
// block's alpha is the share of other pixels and its colour their average.
Picture DownsampleKeyed(const Picture& src, int factor, const uint8_t key[3]);
// Averages `factor` x `factor` blocks, all opaque.
Picture Downsample(const Picture& src, int factor);

// Pastes `src` into `dst` with its top-left corner at (x, y); clipped at the edges.
void Paste(Picture& dst, const Picture& src, int x, int y);

}  // namespace IconRender
