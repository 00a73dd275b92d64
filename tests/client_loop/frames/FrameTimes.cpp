// Interposes __fpending, which the client's frame loop asks once a frame, after the frame's work
// and before its wait: on the main thread each call appends the monotonic time in nanoseconds, one
// line a call, to the file FRAME_TIMES names. With FRAME_SLOW_AT=N and FRAME_SLOW_MS=M the N-th
// call (from 1) first sleeps M ms: a frame that took that long. Other threads are left alone.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long g_calls = 0;

int TimesFile() {
    static const int fd = [] {
        const char* path = std::getenv("FRAME_TIMES");
        return path != nullptr ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return fd;
}

long EnvLong(const char* name) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atol(text) : -1L;
}

void Note() {
    if (::syscall(SYS_gettid) != ::getpid()) return;
    ++g_calls;
    static const long slowAt = EnvLong("FRAME_SLOW_AT");
    static const long slowMs = EnvLong("FRAME_SLOW_MS");
    if (g_calls == slowAt && slowMs > 0) {
        timespec wait{slowMs / 1000, (slowMs % 1000) * 1000000L};
        while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &wait, &wait) != 0) {
        }
    }
    const int fd = TimesFile();
    if (fd < 0) return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (n > 0) (void)!::write(fd, line, static_cast<size_t>(n));
}

}  // namespace

extern "C" size_t __fpending(FILE* stream) {
    Note();
    using Real = size_t (*)(FILE*);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "__fpending"));
    return real(stream);
}
