#pragma once
// The resource store: packaged game resources loaded by extension-less path
// ("Config/LevelDataConfig", "LvConfig/{0}", "Prefabs/UI/MenuUI"), and the raw asset folder for
// files that are streamed from a real file path (music: "Sound/common2.mp3").
//
// File layout (the whole project follows it):
//
//   assets/Resources/               hand-written resources (config tables, localization, ...)
//   <build>/generated/Resources/    resources generated at build time (models, templates, ...)
//   assets/Raw/                     hand-written raw assets (sounds)
//   <build>/generated/Raw/          generated raw assets
//   washgame.pak                    installed build: a zip of the Resources content (its root holds
//                                   "Config/...", "Prefabs/..."), beside the executable or in
//                                   ../share/games/washgame/ from it (the Debian package)
//   Raw/                            installed build: the raw asset folder, beside the pack
//
// A resource's path is the same in every root: "Prefabs/UI/MenuUI" is the file
// Prefabs/UI/MenuUI.prefab below a Resources folder or at the root of the pack. The kind of a load
// picks the file extension (see ResourceKind). When several roots hold a path, the root mounted
// first wins; MountDefault() mounts generated content before hand-written content, and the pack
// last. For Text the extension order comes first: a .txt in any root wins over a .json.
//
// MountDefault() finds the roots so:
//   generated  $WASH_GENERATED_DIR, else $WASH_BUILD_DIR/generated, else the nearest folder above
//              the executable that holds generated/Resources (the build tree: build*/bin/prog);
//   assets     $WASH_ASSETS_DIR, else the nearest folder above the executable holding
//              assets/Resources (the source tree);
//   pack       washgame.pak and Raw/ beside the executable, else in <exe>/../share/games/washgame.
// Each root contributes its Resources folder to the store and its Raw folder to the raw roots.
// The first load mounts the defaults by itself unless the roots were set explicitly before
// (Mount, AddRawRoot, MountDefault or UnmountAll).
//
// Language folder: SetLanguageFolder("Lang/zh") makes every load of a path P look for
// "Lang/zh/P" first (in every root, with the extension order of its kind), then for P itself. So
// a language replaces just the resources it needs (its text table, a font with its glyphs) and
// shares the rest. Set once at start-up, before the first table or template loads.
//
// Safety: a path comes from data (config tables, templates) and must never reach outside the
// mounted roots. Paths are relative, '/'-separated, without empty, "." or ".." elements,
// backslashes, colons or NUL bytes; anything else is refused with a logged error. Symbolic links
// inside the roots are not followed.
//
// Failures are logged and give nothing: a missing resource logs an error naming the path. All
// operations are thread-safe.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class ResourceKind {
    Text,      // .txt, else .json
    Template,  // .prefab (JSON)
    Mesh,      // .glb
    Sprite,    // .png
    Font,      // .ttf
    Bytes,     // the path as given, extension included
};

class ResourceStore {
public:
    static ResourceStore& Instance();

    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // Adds a folder or a zip pack as the lowest-priority resource root so far. Logs and returns
    // false when it cannot be mounted.
    bool Mount(const std::filesystem::path& folderOrPack);
    // Adds a folder as the lowest-priority raw asset root so far.
    bool AddRawRoot(const std::filesystem::path& folder);
    // Mounts the roots described above. Returns false (logged) when no resource root was found.
    bool MountDefault();
    // Removes every resource and raw root.
    void UnmountAll();
    std::vector<std::filesystem::path> MountedRoots() const;
    std::vector<std::filesystem::path> RawRoots() const;
    // The folder searched first for every resource (see above); empty (the default) for none.
    // A folder that breaks the path rule is refused (logged) and leaves none set.
    void SetLanguageFolder(std::string_view folder);
    std::string LanguageFolder() const;

    std::optional<std::string> LoadText(std::string_view path,
                                        ResourceKind kind = ResourceKind::Text);
    std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path,
                                                  ResourceKind kind = ResourceKind::Bytes);
    // True when the resource exists. Logs only a refused path, never a missing one.
    bool Exists(std::string_view path, ResourceKind kind = ResourceKind::Text);
    // The in-store path with its extension ("Config/LevelDataConfig.json"), for caching;
    // empty when the resource does not exist. Logs only a refused path.
    std::string ResolvedPath(std::string_view path, ResourceKind kind = ResourceKind::Text);

    // The real file behind a raw asset path ("Sound/common2.mp3"): the first raw root that holds
    // it. Missing files and refused paths are logged and give nothing.
    std::optional<std::filesystem::path> RawAssetPath(std::string_view relative);

    // The path rule above: relative, '/'-separated, no empty, "." or ".." elements, no '\\', ':'
    // or NUL.
    static bool IsSafePath(std::string_view path);

private:
    ResourceStore();
    ~ResourceStore();

    void EnsureConfigured();
    bool MountLocked(const std::filesystem::path& folderOrPack);
    bool AddRawRootLocked(const std::filesystem::path& folder);
    bool MountDefaultLocked();
    std::string ResolveLocked(std::string_view path, ResourceKind kind);

    mutable std::mutex _mutex;
    bool _ready = false;       // the file system layer started
    bool _configured = false;  // roots were chosen (explicitly or by the defaults)
    std::vector<std::filesystem::path> _roots;
    std::vector<std::filesystem::path> _rawRoots;
    std::string _languageFolder;
};

}  // namespace Engine
