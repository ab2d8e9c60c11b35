#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The console's channels, as the game's code writes to them.
enum class LogType { Message, Warning, Error, Exception };

struct LogEntry {
    LogType type;
    std::string text;
};

// The engine console. Thread-safe; every line also goes to the optional log file
// and to every live LogCapture.
class Log {
public:
    static void Message(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Writes the exception's type, message and, for nested exceptions, their causes.
    static void Exception(const std::exception& e);
    static void Exception(std::exception_ptr e);
    static void Write(LogType type, std::string_view text);
    // A line for the log file and the captures only, never the terminal: other libraries' own diagnostics
    // (SDL's log, the sound library's errors), kept for whoever reads the log. Captured as a message.
    static void Diagnostic(std::string_view text);

    // Also writes every line to `path` (appending). Replaces an earlier file sink.
    static void SetFile(const std::string& path);
    // Lowest type shown on the terminal (captures and the file get everything).
    static void SetConsoleLevel(LogType lowest);
    // Silences the terminal entirely (tests that expect errors).
    static void SetConsoleEnabled(bool enabled);
};

// Records every line written while it lives; tests read `Entries()`.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Lines of one type, in order.
    std::vector<std::string> Lines(LogType type) const;
    // Number of lines (of any type) that contain `fragment`.
    size_t Count(std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    void Clear();

    // Called by the log; not for general use.
    void Append(LogType type, std::string_view text);

private:
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

} // namespace Engine
