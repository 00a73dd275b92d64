#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

// HTTP methods, numbered as the request layer numbers them.
enum class HttpMethod : std::int32_t { Get = 0, Head = 1, Post = 2, Put = 3, Delete = 4, Patch = 5, Merge = 6, Options = 7 };

const char* HttpMethodName(HttpMethod method);

// How a request ended.
enum class HttpState { Finished, Error, Aborted, ConnectionTimedOut, TimedOut, Unknown };

// One request as the HTTP client sends it.
struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::vector<std::pair<std::string, std::string>> headers;
    // UTF-8 form fields, URL-encoded unless one value is longer than kMultipartFieldLength.
    std::vector<std::pair<std::string, std::string>> fields;
    std::optional<std::string> body;
    // The most reply body bytes this request takes (0: only the client's own cap); a longer reply
    // ends the transfer with an error instead of growing without bound.
    std::size_t maxBodyBytes = 0;
    // Files of a multipart form, sent after the fields; any file makes the form multipart.
    struct FilePart {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string data;
    };
    std::vector<FilePart> files;
    // Optional notifications, called on the main thread from the client's poll.
    std::function<void(std::int64_t downloaded, std::int64_t length)> downloadProgress;
    std::function<void(const char* fragment, std::size_t length)> downloadStreaming;
    // Upload progress (bytes sent, bytes to send), called from Poll on the main thread.
    std::function<void(std::int64_t uploaded, std::int64_t length)> uploadProgress;

    static constexpr std::size_t kMultipartFieldLength = 256;

    bool HasHeader(const std::string& name) const;
    // The name of the first header whose name or value holds a control character (CR, LF, NUL and
    // the like would split or end the header line); none when every header is clean.
    std::optional<std::string> UnsafeHeader() const;
    static bool HasControlCharacter(std::string_view text);
    // Adds a value (a second header of the same name may follow).
    void AddHeader(const std::string& name, const std::string& value);
    // Replaces every value of the header by this one.
    void SetHeader(const std::string& name, const std::string& value);
    std::optional<std::string> Header(const std::string& name) const;
    void AddField(const std::string& name, const std::string& value);
    bool UsesMultipart() const;
    // The URL-encoded form of the fields ("a=1&b=x%20y").
    std::string EncodedForm() const;
};

struct HttpResponse {
    HttpState state = HttpState::Unknown;
    int status = 0;
    std::string statusMessage;
    std::string body;
    std::string error;  // the transport's failure text (state Error)
    std::int64_t contentLength = -1;  // the answer's Content-Length header; -1 when absent
};

// The HTTP client under the request layer (libcurl in the game, a scripted one in tests). Send may
// be called from the main thread; completions are called on the main thread from Poll, which the
// request layer runs once per frame. Every request ends in exactly one completion.
class HttpClient {
public:
    using Completion = std::function<void(HttpResponse)>;
    virtual ~HttpClient() = default;
    virtual void Send(HttpRequest request, Completion done) = 0;
    // Advances transfers and calls the completions of finished requests; waits at most waitMs
    // for progress when nothing is ready (0: no wait).
    virtual void Poll(int waitMs = 0) = 0;
    // Requests sent and not yet completed.
    virtual std::size_t Pending() const = 0;
    // Starts at once what was sent and waits for a Poll to start it (the app going to the
    // background, when no frame's Poll follows).
    virtual void StartSent() {}
};

}  // namespace sdk
