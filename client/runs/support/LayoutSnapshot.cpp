/*
 * Draws a screen's object tree as an SVG picture and saves such pictures from a background thread.
 * Svg walks the tree into a flat list of elements, parents before children, then turns that list
 * into markup, with names and texts passed through Escape. The writer knows nothing of screens: it
 * takes a file name and finished contents. Prepare has to succeed before Write accepts anything,
 * and Finish waits for the queue to drain and reports the failures so far. The caller and the
 * worker share the queue, its byte count and the flags under one mutex.
 */
#include "client/runs/support/LayoutSnapshot.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace client {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t Utf8Length(std::string_view s) {
    // The cast keeps bytes from 0x80 up positive where char is signed, so the range tests below
    // work. The caller must pass a non-empty view, since the first byte is read unchecked.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) return 1;
    // Starting at 0xC2 shuts out 0xC0 and 0xC1, which could only encode values below 0x80. That is
    // why the overlong test further down has no two-byte case.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Overlong forms, surrogates, past U+10FFFF and the two non-characters XML refuses.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF) ||
        cp == 0xFFFE || cp == 0xFFFF) {
        return 0;
    }
    return n;
}

// One box of the picture, copied out of the tree. An empty text or image means that no caption of
// that kind is drawn.
struct Element {
    engine::Rect rect;
    std::string name;
    std::string text;
    std::string image;
};

// Collect stops at a hidden object, so an enabled group with zero alpha removes its whole subtree
// from the picture.
bool Hidden(const engine::GameObject& go) {
    if (!go.activeInHierarchy()) return true;
    auto group = go.GetComponent<engine::CanvasGroup>();
    return group && group->enabled() && group->alpha() <= 0.0f;
}

// Depth first, siblings in index order, so later elements are painted over earlier ones in the
// SVG. An object without a rectangle, or with an empty one, adds nothing itself but its children
// are still visited.
void Collect(const engine::GameObject& go, std::vector<Element>& out, std::size_t& skipped) {
    if (Hidden(go)) return;
    if (auto rect = go.GetComponent<engine::RectTransform>()) {
        if (const auto screen = engine::UIHitTest::ScreenRect(*rect); screen && screen->width != 0 && screen->height != 0) {
            Element e;
            e.rect = *screen;
            e.name = go.GetName();
            // A clear text (the dialogue's measuring copy) is not seen, so not drawn.
            if (auto text = go.GetComponent<engine::Text>(); text && text->enabled() && text->color().a > 0.0f) e.text = text->text();
            // An enabled Image wins; a RawImage is asked only when there is none.
            if (auto image = go.GetComponent<engine::Image>(); image && image->enabled()) {
                e.image = image->sprite();
            } else if (auto raw = go.GetComponent<engine::RawImage>(); raw && raw->enabled()) {
                e.image = raw->texture();
            }
            if (out.size() < LayoutSnapshot::kMaxElements) {
                out.push_back(std::move(e));
            } else {
                // The walk goes on past the limit, so the note at the end of the picture gives the
                // full number left out.
                ++skipped;
            }
        }
    }
    const auto& t = go.transform();
    if (!t) return;
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i);
        if (child && child->gameObject()) Collect(*child->gameObject(), out, skipped);
    }
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

}  // namespace

// Used for attribute values as well as element text, hence the quotes are escaped too.
std::string LayoutSnapshot::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = Utf8Length(text);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            // Only one byte is dropped, so decoding picks up again at the next valid character: E2
            // 82 followed by "A" gives two replacement characters and then "A".
            text.remove_prefix(1);
            continue;
        }
        const char c = text[0];
        if (n == 1) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\'': out += "&apos;"; break;
                default:
                    // XML 1.0 allows tab, line feed and carriage return among the control characters.
                    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                        out += "\xEF\xBF\xBD";
                    } else {
                        out += c;
                    }
            }
        } else {
            out.append(text.substr(0, n));
        }
        text.remove_prefix(n);
    }
    return out;
}

// Works byte by byte: "Shop/Main 2" becomes "Shop_Main_2", and a two-byte UTF-8 letter becomes two
// underscores. Different screens can therefore end up with the same name. Dots are replaced as
// well, so an extension has to be added afterwards.
std::string LayoutSnapshot::FileName(std::string_view screen) {
    std::string out;
    for (char c : screen) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        out += keep ? c : '_';
    }
    if (out.empty()) out = "_";
    return out;
}

std::string LayoutSnapshot::Svg(const engine::GameObject& screen, int screenWidth, int screenHeight) {
    std::vector<Element> elements;
    std::size_t skipped = 0;
    Collect(screen, elements, skipped);
    const float h = static_cast<float>(screenHeight);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(screenWidth) + "\" height=\"" + std::to_string(screenHeight) + "\" viewBox=\"0 0 " +
                      std::to_string(screenWidth) + " " + std::to_string(screenHeight) + "\">\n";
    svg += "<title>" + Escape(screen.GetName()) + "</title>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#202428\"/>\n";
    for (const auto& e : elements) {
        // Screen pixels count from the bottom left; SVG from the top left.
        const float x = e.rect.xMin();
        // The top edge becomes y: with a height of 720 and yMax of 700, the box starts at 20.
        const float y = h - e.rect.yMax();
        const float w = e.rect.xMax() - e.rect.xMin();
        const float rh = e.rect.yMax() - e.rect.yMin();
        svg += "<g data-name=\"" + Escape(e.name) + "\">";
        svg += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(w) + "\" height=\"" + Number(rh) +
               "\" fill=\"" + (e.image.empty() ? "none" : "#3a4654") + "\" fill-opacity=\"0.5\" stroke=\"#8fa3b8\" stroke-width=\"1\"/>";
        if (!e.image.empty()) {
            svg += "<text x=\"" + Number(x + 2) + "\" y=\"" + Number(y + 10) +
                   "\" font-size=\"9\" fill=\"#9fb6cc\" font-family=\"monospace\">" + Escape(e.image) + "</text>";
        }
        if (!e.text.empty()) {
            svg += "<text x=\"" + Number(x + w / 2) + "\" y=\"" + Number(y + rh / 2) +
                   "\" font-size=\"14\" fill=\"#ffffff\" text-anchor=\"middle\" dominant-baseline=\"middle\">" +
                   Escape(e.text) + "</text>";
        }
        svg += "</g>\n";
    }
    if (skipped != 0) svg += "<!-- " + std::to_string(skipped) + " more elements left out -->\n";
    svg += "</svg>\n";
    return svg;
}

SnapshotWriter::SnapshotWriter(std::filesystem::path dir) : dir_(std::move(dir)) {}

SnapshotWriter::~SnapshotWriter() {
    // Waits for queued pictures first. If the worker was never started the queue is empty, because
    // Write refuses, and this returns at once.
    Finish();
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between testing its condition and
        // going to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool SnapshotWriter::Prepare(std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec || !std::filesystem::is_directory(dir_, ec)) {
        if (error) *error = ec ? ec.message() : "not a folder";
        return false;
    }
    // A repeated call keeps the running worker.
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    return true;
}

void SnapshotWriter::Write(const std::string& fileName, std::string contents) {
    std::lock_guard lock(mutex_);
    // The limit covers the picture being written as well as those waiting. A refused picture is
    // dropped and counted, so the caller is never held up by the disk.
    if (!worker_.joinable() || queuedBytes_ + contents.size() > kMaxQueuedBytes) {
        ++failed_;
        return;
    }
    // Counted before the move below, which leaves the size of contents unspecified.
    queuedBytes_ += contents.size();
    queue_.emplace_back(fileName, std::move(contents));
    wake_.notify_one();
}

// The count runs over the writer's whole life and is not reset. The worker stays alive, so more
// pictures may be written afterwards.
std::size_t SnapshotWriter::Finish() {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return queue_.empty() && !busy_; });
    return failed_;
}

void SnapshotWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // An empty queue here means that stop was requested; anything still queued is written
        // before the thread ends.
        if (queue_.empty()) return;
        auto [name, contents] = std::move(queue_.front());
        queue_.pop_front();
        // The entry has already left the queue, so without this flag Finish could return while its
        // file is still being written.
        busy_ = true;
        // The disk work runs unlocked so that Write can go on queueing meanwhile.
        lock.unlock();
        // Written beside, then renamed: a picture is whole or absent.
        const auto path = dir_ / name;
        auto part = path;
        part += ".part";
        bool ok = false;
        {
            std::ofstream file(part, std::ios::binary | std::ios::trunc);
            file << contents;
            ok = static_cast<bool>(file);
        }
        std::error_code ec;
        if (ok) std::filesystem::rename(part, path, ec);
        // Kept in its own variable because the remove below overwrites ec.
        const bool written = ok && !ec;
        if (!written) std::filesystem::remove(part, ec);
        lock.lock();
        if (!written) ++failed_;
        // The bytes are released only now, once the contents are no longer needed for writing.
        queuedBytes_ -= contents.size();
        busy_ = false;
        if (queue_.empty()) drained_.notify_all();
    }
}

}  // namespace client
