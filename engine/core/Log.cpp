/*
 * Sends each log line to the terminal, an optional file and the live captures, all held in one
 * shared state behind one mutex. The typed functions and the exception overloads end in Write,
 * while Diagnostic takes its own path past the terminal. Captures add and remove themselves in
 * that state, and each guards its entries with a second mutex. Where both locks are needed, the
 * state's is taken first.
 */
#include "engine/core/Log.h"

#include "engine/core/Exceptions.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace Engine {

namespace {

spdlog::level::level_enum ToSpdlog(LogType type)
{
    switch (type) {
    case LogType::Message: return spdlog::level::info;
    case LogType::Warning: return spdlog::level::warn;
    case LogType::Error: return spdlog::level::err;
    case LogType::Exception: return spdlog::level::critical;
    }
    // Reached only by a value outside the enumerators.
    return spdlog::level::info;
}

// Holds the spdlog loggers and the live captures; created on first use.
struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    // Not owned: a capture enters in its constructor and leaves in its destructor.
    std::vector<LogCapture*> captures;
    bool consoleEnabled = true;

    LogState()
    {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console = std::make_shared<spdlog::logger>("lanternfall", sink);
        console->set_pattern("%^[%H:%M:%S.%e] [%l]%$ %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& State()
{
    static LogState state;
    return state;
}

// Recurses along the chain of nested causes, outermost first, one indented line per cause. It ends
// at an exception with nothing nested, for which rethrow_if_nested simply returns.
void DescribeNested(const std::exception& e, std::string& out)
{
    out += DescribeException(e);
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        out += "\n  ---> ";
        DescribeNested(inner, out);
    } catch (...) {
        out += "\n  ---> unknown exception";
    }
}

} // namespace

void Log::Write(LogType type, std::string_view text)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.consoleEnabled) {
        // The text is an argument rather than the format, so braces in it are printed as they are.
        state.console->log(ToSpdlog(type), "{}", text);
    }
    if (state.file) {
        state.file->log(ToSpdlog(type), "{}", text);
        state.file->flush();
    }
    // The state's lock is still held, so no capture can be destroyed during the loop. Append must
    // not log, as that would lock the same mutex again.
    for (LogCapture* capture : state.captures) {
        capture->Append(type, text);
    }
}

void Log::Diagnostic(std::string_view text)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) {
        // Debug is below every level Write uses, but it passes because SetFile sets the file
        // logger to trace.
        state.file->log(spdlog::level::debug, "{}", text);
        state.file->flush();
    }
    for (LogCapture* capture : state.captures) {
        capture->Append(LogType::Message, text);
    }
}

void Log::Message(std::string_view text) { Write(LogType::Message, text); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text); }
void Log::Error(std::string_view text) { Write(LogType::Error, text); }

void Log::Exception(const std::exception& e)
{
    std::string text;
    DescribeNested(e, text);
    Write(LogType::Exception, text);
}

void Log::Exception(std::exception_ptr e)
{
    // Rethrowing a null exception_ptr is undefined, so it is dropped first.
    if (!e) {
        return;
    }
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Exception(ex);
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

void Log::SetFile(const std::string& path)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        // Reached only once the sink has opened the file, so a failed open leaves an earlier log
        // file in use.
        state.file = std::make_shared<spdlog::logger>("lanternfall-file", sink);
        state.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        state.file->set_level(spdlog::level::trace);
    } catch (const spdlog::spdlog_ex& e) {
        // Goes straight to the console logger: Write would try to take the mutex already held
        // here.
        state.console->warn("Cannot open log file {}: {}", path, e.what());
    }
}

// Levels rise in the order Message, Warning, Error, Exception, so Warning hides only messages.
void Log::SetConsoleLevel(LogType lowest)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console->set_level(ToSpdlog(lowest));
}

void Log::SetConsoleEnabled(bool enabled)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleEnabled = enabled;
}

LogCapture::LogCapture()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

// Waits for a write in progress, so the log never appends to a capture that is gone.
LogCapture::~LogCapture()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

void LogCapture::Append(LogType type, std::string_view text)
{
    std::lock_guard lock(mutex);
    entries.push_back({type, std::string(text)});
}

// Returns a copy made under the lock, so the caller can walk it while other threads keep logging.
std::vector<LogEntry> LogCapture::Entries() const
{
    std::lock_guard lock(mutex);
    return entries;
}

std::vector<std::string> LogCapture::Lines(LogType type) const
{
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const auto& e : entries) {
        if (e.type == type) {
            out.push_back(e.text);
        }
    }
    return out;
}

// Counts lines, not occurrences: a line holding the fragment twice counts once. An empty fragment
// matches every line.
size_t LogCapture::Count(std::string_view fragment) const
{
    std::lock_guard lock(mutex);
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear()
{
    std::lock_guard lock(mutex);
    entries.clear();
}

} // namespace Engine
