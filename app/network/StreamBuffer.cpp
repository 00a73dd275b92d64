/*
 * Appends incoming bytes at a write cursor and decodes them at a read cursor, both inside one
 * block allocated up front. Commit and Append advance the write cursor, the Read methods and Skip
 * advance the read cursor, and only Compact and ClearBuffer give used room back. Between calls 0
 * <= readPosition_ <= writePosition_ <= maxLength_ holds.
 */
#include "app/network/StreamBuffer.h"

#include <cstring>

#include "platform/runtime/Exceptions.h"

namespace app {

StreamBuffer::StreamBuffer(std::int32_t maxLength) : maxLength_(maxLength) {
    if (maxLength < 1) throw platform::ArgumentOutOfRangeException("a stream buffer needs room");
    // Value-initialised once; later frames never clear it again.
    buffer_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(maxLength));
}

void StreamBuffer::Commit(std::int32_t count) {
    if (count < 0 || count > FreeSpace()) throw platform::ArgumentOutOfRangeException("commit past the buffer");
    writePosition_ += count;
}

bool StreamBuffer::Append(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > static_cast<std::size_t>(FreeSpace())) return false;
    // An empty span may carry a null pointer, which memcpy must not be given.
    if (!bytes.empty()) std::memcpy(buffer_.get() + writePosition_, bytes.data(), bytes.size());
    writePosition_ += static_cast<std::int32_t>(bytes.size());
    return true;
}

void StreamBuffer::Require(std::int64_t count) const {
    if (count < 0 || count > Available()) throw platform::ArgumentOutOfRangeException("read past the valid bytes");
}

std::int32_t StreamBuffer::PeekInt(std::int32_t offset) const {
    // Widened to 64 bits before the addition, so an offset near the int32 maximum fails the check
    // instead of overflowing.
    Require(static_cast<std::int64_t>(offset) + 4);
    const std::uint8_t* p = buffer_.get() + readPosition_ + offset;
    // The lowest byte comes first: 2C 01 00 00 gives 44 + (1 << 8) = 300. The parts are unsigned
    // so that a large top byte is not shifted into a sign bit.
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}

std::int32_t StreamBuffer::ReadInt() {
    const std::int32_t v = PeekInt(0);
    readPosition_ += 4;
    return v;
}

std::int16_t StreamBuffer::ReadShort() {
    Require(2);
    const std::uint8_t* p = buffer_.get() + readPosition_;
    readPosition_ += 2;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

std::vector<std::uint8_t> StreamBuffer::ReadBytes(std::int32_t count) {
    Require(count);
    std::vector<std::uint8_t> out(ReadPointer(), ReadPointer() + count);
    readPosition_ += count;
    return out;
}

void StreamBuffer::Skip(std::int32_t count) {
    Require(count);
    readPosition_ += count;
}

void StreamBuffer::Compact() {
    if (readPosition_ == 0) return;
    const std::int32_t remaining = Available();
    // The two ranges can overlap, which memmove allows and memcpy does not.
    if (remaining > 0) std::memmove(buffer_.get(), buffer_.get() + readPosition_, static_cast<std::size_t>(remaining));
    writePosition_ = remaining;
    readPosition_ = 0;
}

void StreamBuffer::ClearBuffer() {
    writePosition_ = 0;
    readPosition_ = 0;
}

}  // namespace app
