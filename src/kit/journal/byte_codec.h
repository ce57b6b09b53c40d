// Little-endian fields and variable-length integers for the replay file:
// values are written one field at a time, never as a struct, so the layout
// does not depend on the compiler or the machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ByteWriter {
  public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void U64(std::uint64_t value);
    // Unsigned LEB128: 7 bits a byte, low bits first.
    void Varint(std::uint64_t value);
    // Zigzag, then a varint: small negative numbers stay short.
    void SignedVarint(std::int64_t value);
    // Length as a varint, then the bytes.
    void String(std::string_view text);
    void Bytes(const std::vector<std::uint8_t>& bytes);

    std::vector<std::uint8_t>& Data() { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Reads fields back; every read is bounds-checked. After the first failed
// read, Ok() is false and every later read gives zero.
class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::uint64_t U64();
    std::uint64_t Varint();
    std::int64_t SignedVarint();
    // A length-prefixed string of at most maxLength bytes.
    std::string String(std::size_t maxLength);
    // A count that must fit in what is left (each item taking at least minItemBytes).
    std::uint64_t Count(std::size_t minItemBytes = 1);

    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && position_ == size_; }
    std::size_t Remaining() const { return ok_ ? size_ - position_ : 0; }
    // The first thing that went wrong, for the error message.
    const std::string& Problem() const { return problem_; }
    void Fail(const std::string& problem);

  private:
    bool Take(std::size_t count);

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool ok_ = true;
    std::string problem_;
};
