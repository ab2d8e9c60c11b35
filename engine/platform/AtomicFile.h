#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Replaces a file's whole content so that, whenever the process (or the machine) stops, the file holds either
// its old content or the new one, never a mix or a cut: the bytes go to a temporary file beside it
// ("<file>.tmp-<process id>"), are flushed to the disk, renamed over the file, and the folder's entry is flushed
// too. A temporary file left by a process that was killed mid-write is never read, and the next write (or
// RemoveLeftovers) takes it away; one of a process still running is left alone.
class AtomicFile {
public:
    // Writes `bytes` as the content of `path` (mode 0600); the folder must exist. Empty on success, else what
    // failed (the file keeps its old content and no temporary file is left).
    static std::string Write(const std::string& path, std::string_view bytes);

    // Removes the temporary files beside `path` whose writing process no longer runs.
    static void RemoveLeftovers(const std::string& path);

    // "<path>.tmp-": the start of the temporary files' names.
    static std::string TemporaryPrefix(const std::string& path) { return path + ".tmp-"; }
};

} // namespace Engine
