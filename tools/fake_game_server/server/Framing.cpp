/*
 * Builds length-prefixed frames and cuts them back out of a byte stream that may arrive in pieces
 * of any size.
 */
#include "tools/fake_game_server/server/Framing.h"

namespace fakeserver {
namespace {

constexpr std::uint32_t kMaxLength = 16u * 1024 * 1024;

std::uint32_t GetLittleEndian32(const std::string& s, std::size_t at) {
    // Going through unsigned char keeps a byte of 0x80 or more from sign-extending over the higher
    // bytes.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24);
}

}  // namespace

void PutLittleEndian32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string EncodeFrame(std::uint32_t code, const std::string& payload) {
    std::string frame;
    frame.reserve(8 + payload.size());
    PutLittleEndian32(frame, static_cast<std::uint32_t>(payload.size() + 4));
    PutLittleEndian32(frame, code);
    frame += payload;
    return frame;
}

FrameReader::Status FrameReader::Next(std::uint32_t& code, std::string& payload) {
    if (buffer_.size() < 4) return Status::NeedMore;
    const std::uint32_t length = GetLittleEndian32(buffer_, 0);
    // Checked before waiting for the body; Bad consumes nothing, so later calls return it again.
    // The lower bound also keeps length - 4 from wrapping.
    if (length < 4 || length > kMaxLength) return Status::Bad;
    if (buffer_.size() < static_cast<std::size_t>(length) + 4) return Status::NeedMore;
    code = GetLittleEndian32(buffer_, 4);
    payload.assign(buffer_, 8, length - 4);
    // A 3-byte payload has length 7, so 11 bytes go and any following frame moves to the front.
    buffer_.erase(0, static_cast<std::size_t>(length) + 4);
    return Status::Frame;
}

}  // namespace fakeserver
