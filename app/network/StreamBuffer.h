#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace app {

// Received bytes not yet cut into frames: valid bytes from readPosition to writePosition.
// Frames are consumed by moving the read cursor; Compact moves what is left to the front once
// per receive, so a frame costs no shift of the whole buffer.
class StreamBuffer {
public:
    explicit StreamBuffer(std::int32_t maxLength);

    std::int32_t MaxLength() const { return maxLength_; }
    std::int32_t writePosition() const { return writePosition_; }
    std::int32_t readPosition() const { return readPosition_; }
    // Bytes after the read cursor.
    std::int32_t Available() const { return writePosition_ - readPosition_; }
    // Room after the valid bytes.
    std::int32_t FreeSpace() const { return maxLength_ - writePosition_; }

    // Where received bytes go: the free space after the valid bytes.
    std::span<std::uint8_t> WritableTail() { return {buffer_.get() + writePosition_, static_cast<std::size_t>(FreeSpace())}; }
    // Counts `count` bytes written into the writable tail.
    void Commit(std::int32_t count);
    // Copies bytes in after the valid bytes; false (nothing copied) when they do not fit.
    bool Append(std::span<const std::uint8_t> bytes);

    // Little-endian reads at the read cursor, which they advance. They throw
    // ArgumentOutOfRangeException when fewer bytes are available.
    std::int32_t ReadInt();
    std::int16_t ReadShort();
    std::vector<std::uint8_t> ReadBytes(std::int32_t count);
    // A little-endian int32 `offset` bytes after the read cursor, without moving it.
    std::int32_t PeekInt(std::int32_t offset) const;
    const std::uint8_t* ReadPointer() const { return buffer_.get() + readPosition_; }
    void Skip(std::int32_t count);

    // Moves the unread bytes to the front: readPosition becomes 0.
    void Compact();
    // Forgets every byte: both positions 0.
    void ClearBuffer();

private:
    void Require(std::int64_t count) const;

    std::int32_t maxLength_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::int32_t writePosition_ = 0;
    std::int32_t readPosition_ = 0;
};

}  // namespace app
