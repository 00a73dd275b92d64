#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogType type;
    std::string message;
};

// The engine log. Lines go to stderr unless a capture is installed (tests read them).
struct LogSink;

class Debug {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void LogException(const std::string& message);

    // Extra listener for every line (the run command prints through it); empty removes it.
    static void SetListener(std::function<void(const LogEntry&)> listener);
};

// Captures the engine log for as long as it lives; lines are not printed meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(const std::string& fragment) const;
    void Clear() { entries_.clear(); }

private:
    friend struct LogSink;
    std::vector<LogEntry> entries_;
    LogCapture* previous_ = nullptr;
};

}  // namespace engine
