/*
 * Passes every log line, under one lock, to the listener if there is one and then to the newest
 * capture; stderr gets it only when neither is set. Lines that may flood go through per-kind
 * counters first, which write a few and count the rest. The frame loop moves the counters' clock
 * through Tick, which also writes the summaries that are due.
 */
#include "platform/engine/Debug.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/engine/Misses.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

std::mutex& LogLock() {
    static std::mutex m;
    return m;
}
// Top of a stack of captures linked through previous_; read and changed only under LogLock().
LogCapture* g_capture = nullptr;
std::function<void(const LogEntry&)>& Listener() {
    static std::function<void(const LogEntry&)> l;
    return l;
}

const char* Prefix(LogType t) {
    switch (t) {
        case LogType::Log: return "";
        case LogType::Warning: return "[warning] ";
        case LogType::Error: return "[error] ";
        case LogType::Exception: return "[exception] ";
    }
    return "";
}

}  // namespace

// Declared outside the unnamed namespace because LogCapture befriends engine::LogSink, and
// entries_ is private.
struct LogSink {
    static void Add(LogCapture* c, LogEntry e) { c->entries_.push_back(std::move(e)); }
};

namespace {

// Called with the log lock held.
void WriteHeld(LogType type, const std::string& message) {
    LogEntry entry{type, message};
    // The listener runs with the lock held and the mutex is not recursive, so a listener must not
    // log or replace itself.
    if (Listener()) Listener()(entry);
    if (g_capture) {
        LogSink::Add(g_capture, std::move(entry));
        return;
    }
    if (!Listener()) std::fprintf(stderr, "%s%s\n", Prefix(type), message.c_str());
}

void Write(LogType type, const std::string& message) {
    // Sockets log from worker threads, so the log is guarded.
    std::lock_guard<std::mutex> guard(LogLock());
    WriteHeld(type, message);
}

struct Repeats {
    struct Kind {
        LogType type = LogType::Log;
        double since = 0.0;      // start of the kind's interval
        std::size_t written = 0;  // lines written in it
        std::size_t left = 0;     // lines only counted in it
    };
    // The transparent comparator lets find() take a string_view, so a kind already known costs no
    // string allocation.
    std::map<std::string, Kind, std::less<>> kinds;
};

// The log's clock, and whether any kind has lines counted: a frame with nothing to sum up takes
// no lock.
std::atomic<double> g_now{0.0};
std::atomic<bool> g_pending{false};

Repeats& RepeatState() {
    static Repeats r;
    return r;
}

// Call with the log lock held. With left = 5, since = 12.0 and now = 22.4, the line reads "5 more
// lines of this kind in the last 10 s" (10.4 + 0.5, truncated). With nothing left out it only
// opens a new interval.
void Summarise(const std::string& kind, Repeats::Kind& k, double now) {
    if (k.left > 0) {
        WriteHeld(k.type, kind + ": " + std::to_string(k.left) + (k.left == 1 ? " more line" : " more lines") + " of this kind in the last " +
                              std::to_string(static_cast<long long>(now - k.since + 0.5)) + " s");
    }
    k.since = now;
    k.written = 0;
    k.left = 0;
}

}  // namespace

void Debug::LogRepeated(LogType type, std::string_view kind, const std::string& message) {
    static const bool registered =
        (platform::StateRegistry::Register("engine.DebugRepeats", [] { Debug::ResetRepeats(); }), true);
    (void)registered;
    std::lock_guard<std::mutex> guard(LogLock());
    Repeats& r = RepeatState();
    const double now = g_now.load(std::memory_order_relaxed);
    auto found = r.kinds.find(kind);
    if (found == r.kinds.end()) {
        // Kinds leave the table only through ResetRepeats, so once it is full a new kind is
        // written without any limit.
        if (r.kinds.size() >= kRepeatKinds) {
            WriteHeld(type, message);
            return;
        }
        found = r.kinds.emplace(std::string(kind), Repeats::Kind{type, now, 0, 0}).first;
    }
    Repeats::Kind& k = found->second;
    // A line can arrive before Tick closes the interval. The summary must come before the type is
    // updated and the line counted, as it reports the old interval under its old type.
    if (now - k.since >= kRepeatSeconds) Summarise(found->first, k, now);
    k.type = type;
    // Six lines of one kind within an interval: three are written, three raise left.
    if (k.written < static_cast<std::size_t>(kRepeatLines)) {
        ++k.written;
        WriteHeld(type, message);
    } else {
        ++k.left;
        g_pending.store(true, std::memory_order_relaxed);
    }
}

void Debug::Tick(double realSeconds) {
    g_now.store(realSeconds, std::memory_order_relaxed);
    if (!g_pending.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> guard(LogLock());
    bool pending = false;
    for (auto& [kind, k] : RepeatState().kinds) {
        if (k.left > 0 && realSeconds - k.since >= kRepeatSeconds) Summarise(kind, k, realSeconds);
        // A kind still inside its interval keeps the flag set, so later ticks come back for it.
        pending = pending || k.left > 0;
    }
    g_pending.store(pending, std::memory_order_relaxed);
}

void Debug::ResetRepeats() {
    std::lock_guard<std::mutex> guard(LogLock());
    // Lines counted but not yet summed up are dropped without a summary.
    RepeatState() = Repeats{};
    g_now.store(0.0, std::memory_order_relaxed);
    g_pending.store(false, std::memory_order_relaxed);
}

void Debug::Log(const std::string& message) { Write(LogType::Log, message); }
void Debug::LogWarning(const std::string& message) { Write(LogType::Warning, message); }
void Debug::LogError(const std::string& message) { Write(LogType::Error, message); }
void Debug::LogException(const std::string& message) {
    Misses::Record(MissKind::Exception, message);
    Write(LogType::Exception, message);
}

void Debug::SetListener(std::function<void(const LogEntry&)> listener) {
    std::lock_guard<std::mutex> guard(LogLock());
    Listener() = std::move(listener);
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> guard(LogLock());
    // Captures nest: the inner one takes the lines until it ends. They must end in reverse order
    // of creation, since each puts back the one it found.
    previous_ = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> guard(LogLock());
    g_capture = previous_;
}

bool LogCapture::Contains(const std::string& fragment) const {
    std::lock_guard<std::mutex> guard(LogLock());
    for (const auto& e : entries_) {
        if (e.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
