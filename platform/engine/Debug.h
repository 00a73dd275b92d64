#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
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

    // A line of a kind that a flood can repeat (one per entry of a notice, one per notice of a
    // stream): the first kRepeatLines lines of a kind in each interval of kRepeatSeconds are written,
    // the others only counted, and when the interval ends one line gives how many were left out.
    // `kind` names the call site (a literal); the summary line carries it.
    static void LogRepeated(LogType type, std::string_view kind, const std::string& message);
    // Moves the log's clock to `realSeconds` (the frame loop, once a frame) and writes the summary
    // of each kind whose interval has ended.
    static void Tick(double realSeconds);
    // Forgets the counts and the clock (tests).
    static void ResetRepeats();
    static constexpr int kRepeatLines = 3;
    static constexpr double kRepeatSeconds = 10.0;
    // Kinds counted at once; a line of a further kind is written as it is.
    static constexpr std::size_t kRepeatKinds = 256;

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
