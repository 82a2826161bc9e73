/*
 * Does its work on plain points and RGBA bytes, four per pixel, with no renderer involved.
 * FrameMesh measures the mesh along the camera's own axes and backs the camera off until those
 * extents fit. Both downsampling functions share Reduce and differ only in whether they pass a key
 * colour. Crop and Paste test every pixel against the picture bounds, so their rectangles may hang
 * over the edges.
 */
#include "iconrender/IconFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace IconRender {

using Engine::Vec3;

Framing FrameMesh(const std::vector<Vec3>& points, float pitchDeg, float yawDeg, float fovDeg,
                  float fill) {
    Framing f;
    f.rotation = Engine::Quat::FromEuler(pitchDeg, yawDeg, 0);
    const Vec3 right = f.rotation * Vec3::Right(), up = f.rotation * Vec3::Up();
    const Vec3 forward = f.rotation * Vec3::Forward();
    float lo[3], hi[3];
    std::fill(lo, lo + 3, std::numeric_limits<float>::max());
    std::fill(hi, hi + 3, -std::numeric_limits<float>::max());
    for (Vec3 p : points) {
        const float c[3] = {Engine::Dot(p, right), Engine::Dot(p, up), Engine::Dot(p, forward)};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], c[i]);
            hi[i] = std::max(hi[i], c[i]);
        }
    }
    // Without points the limits would still hold their inverted start values; zeros put the centre
    // at the origin.
    if (points.empty()) std::fill(lo, lo + 3, 0.0f), std::fill(hi, hi + 3, 0.0f);
    const Vec3 centre = right * ((lo[0] + hi[0]) / 2) + up * ((lo[1] + hi[1]) / 2) +
                        forward * ((lo[2] + hi[2]) / 2);
    // The larger of the two half extents decides, as the picture is square. The 0.01 floor keeps
    // the camera off the mesh when all points coincide.
    const float half = std::max({(hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2, 0.01f});
    const float depthHalf = (hi[2] - lo[2]) / 2;
    // The nearest points stand depthHalf in front of the centre; frame them, not the centre.
    const float t = std::tan(fovDeg * Engine::kDeg2Rad / 2) * std::clamp(fill, 0.05f, 1.0f);
    // With half = 1, depthHalf = 0.5, a 90 degree field of view and fill 1, t is 1 and the
    // distance 1.5.
    const float distance = half / t + depthHalf;
    f.position = centre - forward * distance;
    return f;
}

Picture Crop(const Picture& src, int x, int y, int w, int h) {
    Picture out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int sx = x + i, sy = y + j;
            // Pixels outside the source keep the zeros they were created with, so they come out
            // transparent black.
            if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
            std::copy_n(&src.rgba[(static_cast<size_t>(sy) * src.width + sx) * 4], 4,
                        &out.rgba[(static_cast<size_t>(j) * w + i) * 4]);
        }
    return out;
}

namespace {
Picture Reduce(const Picture& src, int factor, const uint8_t* key) {
    factor = std::max(factor, 1);
    // Integer division drops leftover columns and rows: 10 pixels at factor 4 give 2, and the last
    // 2 are never read.
    const int w = src.width / factor, h = src.height / factor;
    Picture out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum[3] = {0, 0, 0}, count = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const uint8_t* p = &src.rgba[(static_cast<size_t>(y * factor + j) * src.width +
                                                  x * factor + i) *
                                                 4];
                    // Skipped pixels stay out of the colour sum too, so the background does not
                    // tint the edges. The match is exact in all three channels.
                    if (key && p[0] == key[0] && p[1] == key[1] && p[2] == key[2]) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++count;
                }
            uint8_t* q = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) q[c] = count ? static_cast<uint8_t>(sum[c] / count) : 0;
            // If 12 of 16 pixels differ from the key, alpha is 12 * 255 / 16 = 191. The source's
            // own alpha is not used.
            q[3] = static_cast<uint8_t>(count * 255 / (factor * factor));
        }
    return out;
}
}  // namespace

Picture DownsampleKeyed(const Picture& src, int factor, const uint8_t key[3]) {
    return Reduce(src, factor, key);
}

Picture Downsample(const Picture& src, int factor) {
    return Reduce(src, factor, nullptr);
}

void Paste(Picture& dst, const Picture& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) {
            const int dx = x + i, dy = y + j;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            // Copies all four bytes, so alpha replaces what was there and nothing is blended.
            std::copy_n(&src.rgba[(static_cast<size_t>(j) * src.width + i) * 4], 4,
                        &dst.rgba[(static_cast<size_t>(dy) * dst.width + dx) * 4]);
        }
}

}  // namespace IconRender
