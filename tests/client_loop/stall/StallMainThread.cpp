// Interposes nanosleep and clock_nanosleep: the main thread's sleep number STALL_AFTER_SLEEPS and
// every later one never return (signals included), after "stall: the main thread is stuck" on
// stderr. Other threads sleep as usual.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<long> g_sleeps{0};

bool StallHere() {
    if (::syscall(SYS_gettid) != ::getpid()) return false;
    static const long after = [] {
        const char* text = std::getenv("STALL_AFTER_SLEEPS");
        return text != nullptr ? std::atol(text) : -1L;
    }();
    return after >= 0 && g_sleeps.fetch_add(1) + 1 >= after;
}

[[noreturn]] void Stall() {
    static const char kLine[] = "stall: the main thread is stuck\n";
    (void)!::write(2, kLine, sizeof kLine - 1);
    for (;;) ::pause();
}

}  // namespace

extern "C" int nanosleep(const struct timespec* request, struct timespec* remaining) {
    if (StallHere()) Stall();
    using Real = int (*)(const struct timespec*, struct timespec*);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "nanosleep"));
    return real(request, remaining);
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request, struct timespec* remaining) {
    if (StallHere()) Stall();
    using Real = int (*)(clockid_t, int, const struct timespec*, struct timespec*);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "clock_nanosleep"));
    return real(clock, flags, request, remaining);
}
