#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace enginetest {

// What may sit at a stored file's name instead of a file: each is laid at the given path; false
// when the system does not allow it there (a socket path too long for its address).
struct SpecialFile {
    const char* name;
    bool (*lay)(const std::filesystem::path& at);
};

inline std::vector<SpecialFile> SpecialFiles() {
    return {
        {"FIFO", [](const std::filesystem::path& at) { return ::mkfifo(at.c_str(), 0600) == 0; }},
        {"folder", [](const std::filesystem::path& at) { return std::filesystem::create_directory(at); }},
        {"socket",
         [](const std::filesystem::path& at) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (at.native().size() >= sizeof address.sun_path) return false;
             std::memcpy(address.sun_path, at.c_str(), at.native().size() + 1);
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             if (fd < 0) return false;
             const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return bound;
         }},
        {"link to /dev/zero", [](const std::filesystem::path& at) {
             std::filesystem::create_symlink("/dev/zero", at);
             return true;
         }},
    };
}

// Runs `read` on a thread of its own and tells whether it came back before a limit far above
// any loaded run. The limit is only a safety net: a read stuck on a FIFO at `at` is then
// released by opening the FIFO for writing and closing it, so a failing case ends instead of
// hanging the suite.
inline bool ReturnsPromptly(const std::filesystem::path& at, const std::function<void()>& read) {
    std::promise<void> done;
    auto finished = done.get_future();
    std::thread reader([&] {
        read();
        done.set_value();
    });
    const bool prompt = finished.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    while (finished.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int fd = ::open(at.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
    reader.join();
    return prompt;
}

}  // namespace enginetest
