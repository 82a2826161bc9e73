/*
 * Tells whether a jar lists the given classes, without unpacking anything. The whole file is read
 * into memory, the zip end record is searched from the back, and the directory it points to is
 * walked to collect entry names. Each class name is then turned into an entry name and looked up.
 */
#include "java/jni/JarCheck.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

namespace Engine::Java::Jni {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;    // end of central directory record
constexpr uint32_t kEntrySignature = 0x02014b50;  // central directory file header
constexpr size_t kEndSize = 22;
constexpr size_t kEntrySize = 46;
constexpr size_t kMaxComment = 0xFFFF;

uint32_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8);
}
// Little-endian; the caller must have checked that four bytes follow. The bytes 50 4b 05 06 give
// 0x4b50 | 0x0605 << 16 = 0x06054b50, the end signature.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

// The names in the zip directory, or nothing when the file has no sound directory. Every offset
// and length is checked against the file's size before it is read.
std::optional<std::set<std::string>> EntryNames(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kEndSize) return std::nullopt;
    // The end record is the last thing in the file but for its comment (up to 64 KiB).
    const size_t lowest = bytes.size() - kEndSize - std::min(bytes.size() - kEndSize, kMaxComment);
    std::optional<size_t> end;
    // Scans backwards. at-- steps down before the body, hence the + 1: in a 100-byte file at
    // starts at 79 and the first position read is 78.
    for (size_t at = bytes.size() - kEndSize + 1; at-- > lowest;)
        if (U32(bytes, at) == kEndSignature) {
            end = at;
            break;
        }
    if (!end) return std::nullopt;
    const size_t count = U16(bytes, *end + 10);
    const size_t size = U32(bytes, *end + 12), offset = U32(bytes, *end + 16);
    // offset is tested first so that the subtraction cannot wrap. With the end record at 1000 and
    // offset 900, size 100 passes and 101 fails.
    if (offset > *end || size > *end - offset) return std::nullopt;
    std::set<std::string> names;
    size_t at = offset;
    for (size_t i = 0; i < count; ++i) {
        if (at + kEntrySize > offset + size || U32(bytes, at) != kEntrySignature)
            return std::nullopt;
        const size_t nameLength = U16(bytes, at + 28), extra = U16(bytes, at + 30),
                     comment = U16(bytes, at + 32);
        const size_t next = at + kEntrySize + nameLength + extra + comment;
        // Checked before the name is copied, since its length comes from the file.
        if (next > offset + size) return std::nullopt;
        names.emplace(reinterpret_cast<const char*>(bytes.data() + at + kEntrySize), nameLength);
        at = next;
    }
    return names;
}

// "a.B" becomes "a/B.class"; a nested class must be given as "a.B$C".
std::string ClassFile(std::string_view className) {
    std::string path(className);
    std::replace(path.begin(), path.end(), '.', '/');
    return path + ".class";
}

std::string Listed(std::span<const std::string_view> classes) {
    std::string text;
    for (std::string_view c : classes) text += (text.empty() ? "" : ", ") + std::string(c);
    return text;
}

}  // namespace

// An empty result means success; otherwise the first failing step gives the message. With no
// classes given, a readable directory is enough.
std::string CheckJar(const std::filesystem::path& jar, std::span<const std::string_view> classes) {
    const std::string expected = "expected a jar with the classes " + Listed(classes);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(jar, ec))
        return "the jar " + jar.string() + " does not exist (" + expected + ")";
    std::ifstream in(jar, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (!in.good() && !in.eof())
        return "the jar " + jar.string() + " cannot be read (" + expected + ")";
    const std::optional<std::set<std::string>> names = EntryNames(bytes);
    if (!names)
        return "the jar " + jar.string() + " is damaged: no readable zip directory (" + expected +
               ")";
    std::string missing;
    for (std::string_view c : classes)
        if (!names->count(ClassFile(c))) missing += (missing.empty() ? "" : ", ") + std::string(c);
    if (!missing.empty())
        return "the jar " + jar.string() + " lacks " + missing + " (" + expected + ")";
    return {};
}

}  // namespace Engine::Java::Jni
