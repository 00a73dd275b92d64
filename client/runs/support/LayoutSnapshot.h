#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace engine {
class GameObject;
}

namespace client {

// A picture of what a player would see of one screen: an SVG of the screen's size holding, for each
// visible element under a screen-space canvas, its rectangle, its text and the name of its image.
// Texts come from tables and the server: they are escaped as data, and bytes that are not UTF-8 or
// not allowed in XML are replaced.
class LayoutSnapshot {
public:
    // Elements past this many are left out (with a note in the picture).
    static constexpr std::size_t kMaxElements = 20000;

    static std::string Svg(const engine::GameObject& screen, int screenWidth, int screenHeight);
    // `text` as XML character data or attribute text.
    static std::string Escape(std::string_view text);
    // A screen name as a file name: letters, digits, '_' and '-' kept, anything else '_'.
    static std::string FileName(std::string_view screen);
};

// Writes the pictures off the main thread, in order. Finish waits for the queue to drain; the
// destructor finishes. Writes more than kMaxQueuedBytes behind are dropped (and counted).
class SnapshotWriter {
public:
    static constexpr std::size_t kMaxQueuedBytes = 64u << 20;

    explicit SnapshotWriter(std::filesystem::path dir);
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // Makes the folder; false (with the reason) when it cannot be made.
    bool Prepare(std::string* error);
    void Write(const std::string& fileName, std::string contents);
    // Waits until every queued picture is written; returns how many writes failed or were dropped.
    std::size_t Finish();

private:
    void Run();

    std::filesystem::path dir_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<std::pair<std::string, std::string>> queue_;
    std::size_t queuedBytes_ = 0;
    std::size_t failed_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace client
