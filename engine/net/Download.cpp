/*
 * Streams the body of a GET to disk and moves it over the target only once the request has
 * succeeded. ToFile shares one PartFile between the stream handlers and its own coroutine:
 * onResponse sets accepting from the status, onData routes fragments to the file or to errorBody,
 * and Commit runs after Send has returned. The head must come before the first fragment, because
 * accepting starts out false. If the last shared reference goes without a commit, the destructor
 * removes the temporary file.
 */
#include "engine/net/Download.h"

#include "engine/core/Exceptions.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace Engine {

namespace {

// The temporary file of one download; removed when it goes without having been committed.
class PartFile {
public:
    explicit PartFile(std::string target) : target(std::move(target)) {}
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    ~PartFile() { Discard(); }

    bool accepting = false;
    std::string errorBody;

    void Append(std::string_view bytes)
    {
        if (fd < 0) {
            Open();
        }
        // write may take fewer bytes than it was given, so the loop drops what was taken and
        // offers the rest again.
        while (!bytes.empty()) {
            ssize_t written = ::write(fd, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw IOException("cannot write the download of \"" + target + "\": " + std::strerror(errno));
            }
            bytes.remove_prefix(static_cast<size_t>(written));
        }
    }

    // True when a body arrived and now stands at the target.
    bool Commit()
    {
        // No fragment came, as with a 304, which counts as success but has no body; the target
        // stays as it is.
        if (fd < 0) {
            return false;
        }
        // The data is flushed before the rename, so the target's name does not move to content
        // still waiting to be written. close comes first in its expression so that it runs even
        // after a failed fsync.
        bool closed = ::fsync(fd) == 0;
        closed = ::close(fd) == 0 && closed;
        fd = -1;
        std::error_code error;
        if (closed) {
            std::filesystem::rename(part, target, error);
        }
        if (!closed || error) {
            Discard();
            throw IOException("cannot put the download in place at \"" + target + "\"" +
                              (error ? ": " + error.message() : std::string()));
        }
        part.clear();
        return true;
    }

    void Discard()
    {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        if (!part.empty()) {
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            part.clear();
        }
    }

private:
    void Open()
    {
        static std::atomic<unsigned> counter{0};
        part = target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // The reason is read before other calls can change errno. Clearing part keeps Discard
            // from deleting a file that O_EXCL found already there.
            std::string reason = std::strerror(errno);
            part.clear();
            throw IOException("cannot create the download file beside \"" + target + "\": " + reason);
        }
    }

    std::string target;
    std::string part;
    int fd = -1;
};

} // namespace

Task<HttpResponse> Download::ToFile(HttpRequest request, std::string targetPath, Progress onProgress)
{
    auto file = std::make_shared<PartFile>(targetPath);
    HttpStreamHandler stream;
    stream.onResponse = [file](const HttpResponse& head) { file->accepting = head.IsSuccess(); };
    stream.onData = [file](std::string_view fragment) {
        if (file->accepting) {
            file->Append(fragment);
        } else if (file->errorBody.size() < ErrorBodyLimit) {
            // The fragment is cut to the room left: with 65,000 bytes held, 536 more reach the
            // limit of 65,536.
            file->errorBody.append(fragment.substr(0, ErrorBodyLimit - file->errorBody.size()));
        }
    };
    stream.onProgress = std::move(onProgress);
    request.method = HttpMethod::Get;
    // The handler keeps the file alive until the request ends; an abandoned download (its task canceled or
    // its owner gone) drops the handler, and with it the temporary file.
    HttpResponse response = co_await HttpClient::Main().Send(std::move(request), std::move(stream));
    if (response.IsSuccess()) {
        file->Commit();
    } else {
        response.body = std::move(file->errorBody);
    }
    co_return response;
}

} // namespace Engine
