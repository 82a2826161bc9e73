// modelgen: builds the game's generated models (.glb) from declarative sources, and renders
// previews of them for checking by eye.
//
//   modelgen --src-root assets/models --out-root <build>/generated/Resources SRC.json...
//       writes <out-root>/Prefabs/<path below src-root>.glb for every source
//   modelgen --preview OUT.png [--yaw DEG] [--zoom F] SRC.json
//   modelgen --sheet OUT.png [--yaw DEG] [--columns N] SRC.json...
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "modelgen/GlbWriter.h"
#include "modelgen/ModelSource.h"
#include "modelgen/Preview.h"

namespace fs = std::filesystem;
using namespace ModelGen;

namespace {

// Reads the whole source and hands its text to BuildModel. Both kinds of failure are printed here
// with the path, so callers only have to count an empty result.
std::optional<Mesh> Load(const fs::path& source) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << "modelgen: " << source.string() << ": cannot read the file\n";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    BuildResult result = BuildModel(text.str());
    if (!result.mesh) std::cerr << "modelgen: " << source.string() << ": " << result.error << "\n";
    // The move is needed: a member of a local object is not moved implicitly on return, and the
    // mesh would be copied.
    return std::move(result.mesh);
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // The error code is not looked at here; if the folder could not be made, opening the file
    // below fails and the function returns false.
    fs::create_directories(path.parent_path(), ec);
    // Write beside the target and rename, so a failed run never leaves half a model behind.
    const fs::path temp = path.string() + ".tmp";
    {
        // The inner scope closes the stream, and so flushes it, before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    fs::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds vertex-coloured .glb models from primitive sources"};
    std::vector<std::string> sources;
    std::string srcRoot, outRoot, preview, sheet;
    float yaw = 0, zoom = 1;
    int columns = 6;
    app.add_option("sources", sources, "model source files (.json)")->required();
    app.add_option("--src-root", srcRoot, "folder the source paths are taken relative to");
    app.add_option("--out-root", outRoot, "resource folder that receives Prefabs/...");
    app.add_option("--preview", preview, "render the one source to this PNG");
    app.add_option("--sheet", sheet, "render every source into one labelled PNG");
    app.add_option("--yaw", yaw, "turn the models about +Y (degrees) before viewing");
    app.add_option("--zoom", zoom, "move the camera closer by this factor")
        ->check(CLI::Range(0.1, 20.0));
    app.add_option("--columns", columns, "tiles per row of the sheet")->check(CLI::Range(1, 64));
    // Returns from main by itself on a bad command line or on --help.
    CLI11_PARSE(app, argc, argv);

    // A bad source is counted and skipped, so the others are still built and the exit code is 1 at
    // the end. Wrong combinations of options return 2 at once. The three output modes are separate
    // checks and may be combined in one run.
    int failures = 0;
    if (!outRoot.empty()) {
        if (srcRoot.empty()) {
            std::cerr << "modelgen: --out-root needs --src-root\n";
            return 2;
        }
        for (const std::string& source : sources) {
            std::optional<Mesh> mesh = Load(source);
            if (!mesh) {
                ++failures;
                continue;
            }
            const fs::path relative = fs::relative(fs::absolute(source), fs::absolute(srcRoot));
            // A first component of ".." means the source lies outside the root, and its target
            // would land outside Prefabs. The result is empty when no relative path exists.
            if (relative.empty() || *relative.begin() == "..") {
                std::cerr << "modelgen: " << source << ": not below " << srcRoot << "\n";
                ++failures;
                continue;
            }
            fs::path target = fs::path(outRoot) / "Prefabs" / relative;
            target.replace_extension(".glb");
            const std::string name = target.stem().string();
            if (!WriteFile(target, WriteGlb(*mesh, name))) {
                std::cerr << "modelgen: cannot write " << target.string() << "\n";
                ++failures;
            }
        }
    }

    PreviewOptions options;
    options.yawDegrees = yaw;
    // Scales the eye's offset from the target: zoom 2 turns (0, 0.6, 3) into (0, 0.3, 1.5). The
    // range check on --zoom keeps the divisor above zero.
    options.eye = options.target + (options.eye - options.target) * (1 / zoom);
    if (!preview.empty()) {
        if (sources.size() != 1) {
            std::cerr << "modelgen: --preview takes exactly one source\n";
            return 2;
        }
        std::optional<Mesh> mesh = Load(sources[0]);
        if (!mesh || !SavePng(preview, RenderPreview(*mesh, options))) ++failures;
    }
    if (!sheet.empty()) {
        std::vector<std::pair<std::string, Image>> tiles;
        // Set only after the single preview is done, which keeps its default size. One size for
        // all tiles is what ContactSheet requires.
        options.width = 240;
        options.height = 360;
        for (const std::string& source : sources) {
            std::optional<Mesh> mesh = Load(source);
            if (!mesh) {
                ++failures;
                continue;
            }
            tiles.emplace_back(fs::path(source).stem().string(), RenderPreview(*mesh, options));
        }
        if (!SavePng(sheet, ContactSheet(tiles, columns))) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
