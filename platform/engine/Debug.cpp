#include "platform/engine/Debug.h"

#include <cstdio>
#include <mutex>

#include "platform/engine/Misses.h"

namespace engine {
namespace {

std::mutex& LogLock() {
    static std::mutex m;
    return m;
}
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

struct LogSink {
    static void Add(LogCapture* c, LogEntry e) { c->entries_.push_back(std::move(e)); }
};

namespace {

void Write(LogType type, const std::string& message) {
    // Sockets log from worker threads, so the log is guarded.
    std::lock_guard<std::mutex> guard(LogLock());
    LogEntry entry{type, message};
    if (Listener()) Listener()(entry);
    if (g_capture) {
        LogSink::Add(g_capture, std::move(entry));
        return;
    }
    if (!Listener()) std::fprintf(stderr, "%s%s\n", Prefix(type), message.c_str());
}

}  // namespace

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
