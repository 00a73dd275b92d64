#pragma once

#include <cstdint>
#include <string>

namespace fakeserver {

// The game-server frame, written independently of the client: a little-endian uint32 length
// (4 + payload), a little-endian uint32 code, then the payload.
std::string EncodeFrame(std::uint32_t code, const std::string& payload);
void PutLittleEndian32(std::string& out, std::uint32_t value);

// Collects bytes from the client and yields whole frames.
class FrameReader {
public:
    enum class Status { Frame, NeedMore, Bad };

    void Append(const char* data, std::size_t size) { buffer_.append(data, size); }
    // Takes the next whole frame; Bad when the length word is below 4 or absurdly large.
    Status Next(std::uint32_t& code, std::string& payload);

private:
    std::string buffer_;
};

}  // namespace fakeserver
