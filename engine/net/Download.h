#pragma once

#include "engine/async/Task.h"
#include "engine/net/HttpClient.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

// A streamed GET into a file that never leaves a partial file behind:
// - the body of a success answer goes into a new temporary file beside the target, created at its first
//   fragment; when the request finishes the temporary file replaces the target in one rename;
// - the body of any other answer is kept in the response (up to ErrorBodyLimit bytes) and no file is
//   touched;
// - a transport error, a time-out, an abort or a failing write removes the temporary file and leaves
//   whatever was at the target as it was.
// Main thread only; the file is written as fragments arrive, in the frame loop.
class Download {
public:
    Download() = delete;

    using Progress = std::function<void(int64_t downloaded, int64_t total)>;

    static constexpr std::size_t ErrorBodyLimit = 64 * 1024;

    // Runs `request` (a GET) into `targetPath`. The task ends with the answer whatever its status, or fails
    // as HttpClient::Send does; IOException when the file cannot be written.
    static Task<HttpResponse> ToFile(HttpRequest request, std::string targetPath, Progress onProgress = {});
};

} // namespace Engine
