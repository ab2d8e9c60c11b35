#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One entry of a zip archive: its full name as stored (folders included) and its bytes.
struct ZipEntry {
    std::string name;
    std::string data;
};

// Zip archives read into memory. Entry names are data: nothing here, and nothing that uses it, turns an
// entry name into a file path, so a name such as "../x" or "/etc/x" can never write or read outside the
// archive. Entries are inflated with a size cap against archives that expand without bound. Thread-safe
// (each call works on its own archive handle).
class ZipArchive {
public:
    ZipArchive() = delete;

    // Largest entry and largest sum of entries that Read* inflates.
    static constexpr std::size_t MaxEntryBytes = 64u << 20;
    static constexpr std::size_t MaxTotalBytes = 256u << 20;

    using EntryFilter = std::function<bool(std::string_view name)>;

    // The entries of the archive file at `path` whose name `select` accepts (every entry without a filter), in
    // archive order. Throws IOException naming the file when it is missing, not a zip archive, damaged, or
    // holds an entry past the caps.
    static std::vector<ZipEntry> ReadFile(const std::string& path, const EntryFilter& select = {});
    // The same for an archive held in memory; `sourceName` names it in messages.
    static std::vector<ZipEntry> ReadBytes(std::string_view bytes, const std::string& sourceName,
                                           const EntryFilter& select = {});
    // True when `bytes` are a readable zip archive (its directory passes the consistency check).
    static bool IsArchive(std::string_view bytes);

    // Writes a new archive with `entries` (compressed, in the given order) to `path`, replacing a file
    // there. Names are stored as given; every entry carries `modified` (seconds since 1970) as its time, so
    // the same entries always give the same bytes. Throws IOException naming the file.
    static void WriteFile(const std::string& path, const std::vector<ZipEntry>& entries,
                          long long modified = 1609459200);
};

} // namespace Engine
