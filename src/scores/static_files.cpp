/*
 * Reads a fixed set of web files into memory and afterwards answers lookups from that memory
 * alone. Load walks the table and stops at the first failure with its reason in error, so the
 * caller gets a complete set or none. Find works on the loaded map without touching the disk, so a
 * file changed later is not seen until Load runs again.
 */
#include "scores/static_files.h"

#include <array>
#include <fstream>
#include <sstream>

namespace {

struct KnownFile {
    std::string_view name;
    std::string_view contentType;
    // False would let Load pass over an absent file, and Find would then answer null for it; a
    // file that is present but too large or unreadable fails Load either way.
    bool required;
};

// What scripts/web-build.sh lays out (docs/web.md's table of the page's files).
constexpr std::array kKnownFiles{
    KnownFile{"index.html", "text/html; charset=utf-8", true},
    KnownFile{"trishot.js", "text/javascript; charset=utf-8", true},
    KnownFile{"trishot.wasm", "application/wasm", true},
    KnownFile{"trishot-media.js", "text/javascript; charset=utf-8", true},
    KnownFile{"trishot-media.data", "application/octet-stream", true},
    // What installs the page and keeps it offline.
    KnownFile{"sw.js", "text/javascript; charset=utf-8", true},
    KnownFile{"manifest.webmanifest", "application/manifest+json", true},
    KnownFile{"icons/trishot-64.png", "image/png", true},
    KnownFile{"icons/trishot-128.png", "image/png", true},
    KnownFile{"icons/trishot-256.png", "image/png", true},
};

// The media package is the largest file, about 20 MB; ten times that is no build of ours.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

}  // namespace

std::optional<StaticFiles> StaticFiles::Load(const std::filesystem::path& dir, std::string& error) {
    StaticFiles files;
    for (const KnownFile& known : kKnownFiles) {
        const std::filesystem::path path = dir / known.name;
        std::error_code ec;
        const bool regular = std::filesystem::is_regular_file(path, ec);
        if (!regular) {
            if (!known.required) continue;
            error = "--web " + dir.string() + ": " + std::string(known.name) +
                    " is missing (the folder scripts/web-build.sh makes is expected)";
            return std::nullopt;
        }
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec || size > kMaxFileBytes) {
            error = "--web " + dir.string() + ": " + std::string(known.name) +
                    (ec ? ": " + ec.message() : " is larger than 256 MiB");
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream body;
        body << in.rdbuf();
        // A read that breaks off midway marks body rather than in, so the length is compared too;
        // this also catches a file that changed size since file_size.
        if (!in || body.str().size() != size) {
            error = "--web " + dir.string() + ": " + std::string(known.name) + " could not be read";
            return std::nullopt;
        }
        files.files_.emplace(std::string(known.name), StaticFile{known.contentType, body.str()});
    }
    return files;
}

// The pointer leads into the map, so it must not outlive this object.
const StaticFile* StaticFiles::Find(std::string_view name) const {
    if (name.empty()) name = "index.html";
    const auto found = files_.find(name);
    return found == files_.end() ? nullptr : &found->second;
}
