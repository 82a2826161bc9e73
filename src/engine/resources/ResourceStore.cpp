/*
 * Finds packaged resources across several mounted roots through PhysFS, and raw files through a
 * separate list of real folders. A load checks the path, mounts the default roots if none were
 * chosen yet, tries each candidate name in priority order and then reads the winner. One mutex
 * guards the root lists, the flags and the language folder: public methods that touch them take
 * it, while the Locked helpers and EnsureConfigured expect it to be held already. Calling a
 * locking method from inside another would deadlock, because the mutex is not recursive.
 */
#include "engine/resources/ResourceStore.h"

#include "engine/log/Log.h"

#include <physfs.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <system_error>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Candidate extensions in order of preference, the first match winning. The tables are static, so
// the returned span stays valid after the call.
std::span<const std::string_view> Extensions(ResourceKind kind) {
    static constexpr std::string_view kText[] = {".txt", ".json"};
    static constexpr std::string_view kTemplate[] = {".prefab"};
    static constexpr std::string_view kMesh[] = {".glb"};
    static constexpr std::string_view kSprite[] = {".png"};
    static constexpr std::string_view kFont[] = {".ttf"};
    static constexpr std::string_view kBytes[] = {""};
    switch (kind) {
        case ResourceKind::Text:
            return kText;
        case ResourceKind::Template:
            return kTemplate;
        case ResourceKind::Mesh:
            return kMesh;
        case ResourceKind::Sprite:
            return kSprite;
        case ResourceKind::Font:
            return kFont;
        case ResourceKind::Bytes:
            break;
    }
    // Bytes uses a table with one entry, so the loops in ResolveLocked still run once for it.
    return kBytes;
}

// Paths come from data; make control characters visible in the log instead of cutting it short.
std::string Printable(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        // The cast matters where char is signed: UTF-8 bytes of 0x80 and above would be negative
        // and count as control characters. A newline, 0x0a, is written as the four characters
        // \x0a.
        if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[(c >> 4) & 0xf];
            out += kHex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// Builds the text for a "not found" message. A Text load of "Config/A" gives "Config/A (.txt,
// .json)".
std::string Tried(std::string_view path, ResourceKind kind) {
    if (kind == ResourceKind::Bytes) return std::string(path);
    std::string text(path);
    text += " (";
    bool first = true;
    for (std::string_view ext : Extensions(kind)) {
        if (!first) text += ", ";
        text += ext;
        first = false;
    }
    text += ")";
    return text;
}

// PhysFS clears its stored error code when it is read, so call this once per failure and before
// any further PhysFS call.
const char* LastPhysfsError() {
    PHYSFS_ErrorCode code = PHYSFS_getLastErrorCode();
    const char* text = PHYSFS_getErrorByCode(code);
    return text != nullptr ? text : "unknown error";
}

// Folders do not count as resources, so a path that names only a directory resolves to nothing.
bool IsRegularInStore(const std::string& path) {
    PHYSFS_Stat stat;
    return PHYSFS_stat(path.c_str(), &stat) != 0 && stat.filetype == PHYSFS_FILETYPE_REGULAR;
}

// A variable that is set but empty is treated as unset, which lets the caller go on to its next
// choice.
fs::path EnvFolder(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    return fs::path(value);
}

// The nearest folder at or above `start` that holds `marker`.
fs::path FindUpward(const fs::path& start, const fs::path& marker) {
    std::error_code ec;
    for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / marker, ec)) return dir;
        // The parent of "/" is "/" itself, so without this check an unsuccessful search would
        // never end.
        if (dir == dir.parent_path()) break;
    }
    return {};
}

// Compares whole path elements, not characters: "/a/RawOld/x" is not inside "/a/Raw", although the
// strings share a prefix. Both paths must be canonical, since links and ".." are not resolved
// here.
bool IsInside(const fs::path& root, const fs::path& file) {
    auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return rootEnd == root.end();
}

// Asks PhysFS first, then the /proc link, and last falls back to the working directory.
fs::path ExecutableDir() {
    const char* base = PHYSFS_getBaseDir();
    if (base != nullptr && *base != '\0') return fs::path(base).lexically_normal();
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

// Gives a folder one spelling, so that the duplicate checks on the root lists work. The path need
// not exist; if resolving fails, it is only tidied as text.
fs::path Canonical(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : result;
}

}  // namespace

ResourceStore& ResourceStore::Instance() {
    static ResourceStore store;
    return store;
}

ResourceStore::ResourceStore() {
    if (PHYSFS_isInit() == 0 && PHYSFS_init(nullptr) == 0) {
        Log::Error(std::string("Resource store cannot start: ") + LastPhysfsError());
        return;
    }
    // Links inside a mounted folder could point anywhere on the disk.
    PHYSFS_permitSymbolicLinks(0);
    _ready = true;
}

ResourceStore::~ResourceStore() {
    // Runs only after a successful start; _ready stays false when the constructor gave up.
    if (_ready) PHYSFS_deinit();
}

bool ResourceStore::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // The explicit length 3 keeps the NUL in the set; built from the plain literal, the view would
    // end before it.
    if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
    size_t start = 0;
    // Uses <= so that a trailing slash is caught. For "a/", start becomes 2, equal to the size,
    // and the element found there is empty, so the path is refused. For "a/b", start ends at 4,
    // past the size of 3, and the path passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view element = path.substr(start, end - start);
        if (element.empty() || element == "." || element == "..") return false;
        start = end + 1;
    }
    return true;
}

bool ResourceStore::Mount(const fs::path& folderOrPack) {
    std::lock_guard lock(_mutex);
    _configured = true;
    return MountLocked(folderOrPack);
}

bool ResourceStore::MountLocked(const fs::path& folderOrPack) {
    if (!_ready) return false;
    fs::path root = Canonical(folderOrPack);
    // A root that is already mounted counts as success and keeps its earlier priority.
    if (std::find(_roots.begin(), _roots.end(), root) != _roots.end()) return true;
    // The last argument appends the root to the search path, so earlier mounts win. The null mount
    // point places its content at the top of the store.
    if (PHYSFS_mount(root.c_str(), nullptr, 1) == 0) {
        Log::Error("Resource root cannot be mounted: " + root.string() + " (" + LastPhysfsError() +
                   ")");
        return false;
    }
    _roots.push_back(std::move(root));
    return true;
}

bool ResourceStore::AddRawRoot(const fs::path& folder) {
    std::lock_guard lock(_mutex);
    _configured = true;
    return AddRawRootLocked(folder);
}

// Needs no PhysFS, so raw roots can be added even when the store failed to start.
bool ResourceStore::AddRawRootLocked(const fs::path& folder) {
    fs::path root = Canonical(folder);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        Log::Error("Raw asset folder not found: " + root.string());
        return false;
    }
    if (std::find(_rawRoots.begin(), _rawRoots.end(), root) == _rawRoots.end()) {
        _rawRoots.push_back(std::move(root));
    }
    return true;
}

bool ResourceStore::MountDefault() {
    std::lock_guard lock(_mutex);
    return MountDefaultLocked();
}

bool ResourceStore::MountDefaultLocked() {
    // Set before the outcome is known: after a failed attempt, later loads do not search for the
    // roots again.
    _configured = true;
    const fs::path exeDir = ExecutableDir();

    // A set variable ends the search even if its folder turns out to hold nothing. With none set
    // and the executable in /src/build/bin, the climb tests bin, then build, and finding
    // /src/build/generated/Resources gives /src/build/generated.
    fs::path generated = EnvFolder("WASH_GENERATED_DIR");
    if (generated.empty()) {
        if (fs::path build = EnvFolder("WASH_BUILD_DIR"); !build.empty()) {
            generated = build / "generated";
        } else if (fs::path dir = FindUpward(exeDir, fs::path("generated") / "Resources");
                   !dir.empty()) {
            generated = dir / "generated";
        }
    }
    fs::path assets = EnvFolder("WASH_ASSETS_DIR");
    if (assets.empty()) {
        if (fs::path dir = FindUpward(exeDir, fs::path("assets") / "Resources"); !dir.empty()) {
            assets = dir / "assets";
        }
    }

    std::error_code ec;
    // Counts resource roots only; finding just Raw folders still ends in the error below.
    size_t mounted = 0;
    // The order of this list is the priority, because each mount is appended.
    for (const fs::path& base : {generated, assets}) {
        if (base.empty()) continue;
        if (fs::is_directory(base / "Resources", ec) && MountLocked(base / "Resources")) ++mounted;
        if (fs::is_directory(base / "Raw", ec)) AddRawRootLocked(base / "Raw");
    }
    // An installed game: the pack beside the executable, else in the games data folder that
    // belongs to the executable's prefix (<prefix>/games/washgame ->
    // <prefix>/share/games/washgame), so a package extracted under any root runs as installed.
    const fs::path prefix = (exeDir / "..").lexically_normal();
    for (const fs::path& dir : {exeDir, prefix / "share" / "games" / "washgame"}) {
        const fs::path pack = dir / "washgame.pak";
        if (!fs::is_regular_file(pack, ec)) continue;
        if (MountLocked(pack)) ++mounted;
        if (fs::is_directory(dir / "Raw", ec)) AddRawRootLocked(dir / "Raw");
        // Only the first pack found is considered, even if mounting it failed.
        break;
    }

    if (mounted == 0) {
        Log::Error("No resources found: no Resources folder and no washgame.pak beside " +
                   exeDir.string());
        return false;
    }
    return true;
}

void ResourceStore::UnmountAll() {
    std::lock_guard lock(_mutex);
    // Marks the empty state as chosen, so the next load does not bring the default roots back.
    _configured = true;
    for (const fs::path& root : _roots) PHYSFS_unmount(root.c_str());
    _roots.clear();
    _rawRoots.clear();
}

std::vector<fs::path> ResourceStore::MountedRoots() const {
    std::lock_guard lock(_mutex);
    return _roots;
}

std::vector<fs::path> ResourceStore::RawRoots() const {
    std::lock_guard lock(_mutex);
    return _rawRoots;
}

void ResourceStore::EnsureConfigured() {
    if (!_configured) MountDefaultLocked();
}

// Returns the in-store name of the best match, or an empty string. With the language folder
// "Lang/zh", a Text path "Config/A" is tried as Lang/zh/Config/A.txt, Lang/zh/Config/A.json,
// Config/A.txt and Config/A.json, so a translated .json beats a shared .txt.
std::string ResourceStore::ResolveLocked(std::string_view path, ResourceKind kind) {
    EnsureConfigured();
    if (!IsSafePath(path)) {
        Log::Error("Resource path refused: " + Printable(path));
        return {};
    }
    if (!_ready) return {};
    if (!_languageFolder.empty()) {
        for (std::string_view ext : Extensions(kind)) {
            std::string candidate = _languageFolder + "/";
            candidate += path;
            candidate += ext;
            if (IsRegularInStore(candidate)) return candidate;
        }
    }
    for (std::string_view ext : Extensions(kind)) {
        std::string candidate(path);
        candidate += ext;
        if (IsRegularInStore(candidate)) return candidate;
    }
    return {};
}

void ResourceStore::SetLanguageFolder(std::string_view folder) {
    std::lock_guard lock(_mutex);
    _languageFolder.clear();
    if (folder.empty()) return;
    // The folder becomes the front of store paths, so it obeys the same rule. "Lang/zh/" is
    // refused for its trailing slash, as ResolveLocked adds the separator itself.
    if (!IsSafePath(folder)) {
        Log::Error("Language folder refused: " + Printable(folder));
        return;
    }
    _languageFolder = folder;
}

std::string ResourceStore::LanguageFolder() const {
    std::lock_guard lock(_mutex);
    return _languageFolder;
}

std::string ResourceStore::ResolvedPath(std::string_view path, ResourceKind kind) {
    std::lock_guard lock(_mutex);
    return ResolveLocked(path, kind);
}

bool ResourceStore::Exists(std::string_view path, ResourceKind kind) {
    std::lock_guard lock(_mutex);
    return !ResolveLocked(path, kind).empty();
}

std::optional<std::vector<uint8_t>> ResourceStore::LoadBytes(std::string_view path,
                                                             ResourceKind kind) {
    std::lock_guard lock(_mutex);
    // Checked here as well as in ResolveLocked, so that a refused path logs one error and is not
    // also reported as not found.
    if (!IsSafePath(path)) {
        EnsureConfigured();
        Log::Error("Resource path refused: " + Printable(path));
        return std::nullopt;
    }
    const std::string resolved = ResolveLocked(path, kind);
    if (resolved.empty()) {
        Log::Error("Resource not found: " + Tried(path, kind));
        return std::nullopt;
    }
    PHYSFS_File* file = PHYSFS_openRead(resolved.c_str());
    if (file == nullptr) {
        Log::Error("Resource cannot be read: " + resolved + " (" + LastPhysfsError() + ")");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    const PHYSFS_sint64 length = PHYSFS_fileLength(file);
    // The length is only a hint for reserving memory, as PhysFS may report it as unknown with -1.
    // The loop below decides how much is read.
    if (length > 0) bytes.reserve(static_cast<size_t>(length));
    uint8_t chunk[16384];
    bool failed = false;
    for (;;) {
        const PHYSFS_sint64 got = PHYSFS_readBytes(file, chunk, sizeof chunk);
        if (got < 0) {
            failed = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read means either the end of the file or an error, and PHYSFS_eof tells them
        // apart. A file of 40000 bytes arrives as 16384, 16384 and 7232; one of exactly 16384
        // needs a second read that returns 0.
        if (got < static_cast<PHYSFS_sint64>(sizeof chunk)) {
            failed = PHYSFS_eof(file) == 0;
            break;
        }
    }
    if (failed) {
        // The message is built before closing, since PHYSFS_close could replace the error code.
        Log::Error("Resource cannot be read: " + resolved + " (" + LastPhysfsError() + ")");
        PHYSFS_close(file);
        return std::nullopt;
    }
    PHYSFS_close(file);
    return bytes;
}

// Takes no lock itself because LoadBytes does. The bytes are copied unchanged, with no conversion
// of encoding or line ends.
std::optional<std::string> ResourceStore::LoadText(std::string_view path, ResourceKind kind) {
    std::optional<std::vector<uint8_t>> bytes = LoadBytes(path, kind);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<fs::path> ResourceStore::RawAssetPath(std::string_view relative) {
    std::lock_guard lock(_mutex);
    EnsureConfigured();
    if (!IsSafePath(relative)) {
        Log::Error("Raw asset path refused: " + Printable(relative));
        return std::nullopt;
    }
    std::error_code ec;
    // Roots are tried in the order they were added; one whose candidate is missing or leads
    // outside is skipped, and the next may still supply the file.
    for (const fs::path& root : _rawRoots) {
        fs::path candidate = root / fs::path(std::string(relative));
        if (!fs::is_regular_file(candidate, ec)) continue;
        // A link inside the folder may lead out of it: accept only files that really are inside.
        fs::path real = fs::canonical(candidate, ec);
        if (ec || !IsInside(fs::canonical(root, ec), real)) continue;
        // Returns the path below the raw root, not the resolved target used for the check.
        return candidate;
    }
    Log::Error("Raw asset not found: " + std::string(relative));
    return std::nullopt;
}

}  // namespace Engine
