/*
 * Replaces a file by writing a temporary neighbour and renaming it over the target. The order is
 * fixed: clear leftovers, create, write, flush, close, rename, sync the folder. The first step up
 * to the rename that fails supplies the returned text, and the target is then untouched. The
 * process id that ends the temporary name lets the cleanup tell whether its writer still runs.
 */
#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

// Flushes the folder's entries (a rename is durable only once its folder is); a file system that cannot sync a
// folder is no reason to fail the write.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// write() may take fewer bytes than offered, so the rest is offered again: 4096 taken of 10000
// leaves 5904. On false, errno holds the reason for the caller's message.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                // A return of 0 sets no errno, so one is supplied for the message.
                errno = EIO;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

std::string AtomicFile::Write(const std::string& path, std::string_view bytes)
{
    RemoveLeftovers(path);
    const std::string temporary = TemporaryPrefix(path) + std::to_string(::getpid());
    // O_NOFOLLOW makes a symbolic link at this name an error instead of writing through it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return "cannot create " + temporary + ": " + ErrnoText(errno);
    }
    std::string failure;
    // The bytes must reach the disk before the rename; otherwise a crash could leave the final
    // name on incomplete content.
    if (!WriteAll(fd, bytes)) {
        failure = "cannot write " + temporary + ": " + ErrnoText(errno);
    } else if (::fsync(fd) != 0) {
        failure = "cannot flush " + temporary + ": " + ErrnoText(errno);
    }
    // Closes after a failed write too, but an earlier failure keeps its message.
    if (::close(fd) != 0 && failure.empty()) {
        failure = "cannot close " + temporary + ": " + ErrnoText(errno);
    }
    if (failure.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = "cannot rename " + temporary + " to " + path + ": " + ErrnoText(errno);
    }
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        return failure;
    }
    SyncFolder(std::filesystem::path(path).parent_path());
    return {};
}

void AtomicFile::RemoveLeftovers(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code error;
    // A folder that cannot be listed ends the cleanup silently.
    std::filesystem::directory_iterator entries(file.parent_path().empty() ? "." : file.parent_path(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // "save.tmp-4242" yields 4242, while "save.tmp-42x" is skipped. Zero and negative numbers
        // must not reach kill(), where they mean process groups. Signal 0 below only asks whether
        // the process exists.
        if (end == nullptr || *end != '\0' || pid <= 0) {
            continue;
        }
        // This process's own name is free for its next write; another process still running keeps its file.
        if (pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
            ::unlink(entries->path().c_str());
        }
    }
}

} // namespace Engine
