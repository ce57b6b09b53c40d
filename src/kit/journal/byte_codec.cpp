/*
 * Turns numbers and text into a flat run of bytes and back. The writer only appends; the reader
 * walks a buffer it does not own, with one position that moves forward after a successful check.
 * Take makes that check but leaves the move to its caller. A failure sticks, so a caller can read
 * many fields and ask Ok() once at the end.
 */
#include "kit/journal/byte_codec.h"

void ByteWriter::U16(std::uint16_t value) {
    for (int i = 0; i < 2; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteWriter::U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteWriter::U64(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// 300 becomes 0xAC 0x02: the low seven bits with the top bit set for "more follows", then 300 >> 7
// = 2. Zero still takes one byte.
void ByteWriter::Varint(std::uint64_t value) {
    while (value >= 0x80) {
        bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(value));
}

void ByteWriter::SignedVarint(std::int64_t value) {
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    // The sign moves to the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3.
    Varint((bits << 1) ^ (value < 0 ? ~std::uint64_t{0} : 0));
}

void ByteWriter::String(std::string_view text) {
    Varint(text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ByteWriter::Bytes(const std::vector<std::uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteReader::Fail(const std::string& problem) {
    // The first problem is kept, since later ones merely follow from it.
    if (!ok_) return;
    ok_ = false;
    problem_ = problem;
}

bool ByteReader::Take(std::size_t count) {
    if (!ok_) return false;
    // Subtracting cannot wrap, as the position never passes the size; adding a huge count to the
    // position could.
    if (size_ - position_ < count) {
        Fail("it ends in the middle of a field");
        return false;
    }
    return true;
}

std::uint8_t ByteReader::U8() {
    if (!Take(1)) return 0;
    return data_[position_++];
}

std::uint16_t ByteReader::U16() {
    if (!Take(2)) return 0;
    std::uint16_t value =
        static_cast<std::uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
    position_ += 2;
    return value;
}

std::uint32_t ByteReader::U32() {
    if (!Take(4)) return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{data_[position_ + i]} << (8 * i);
    position_ += 4;
    return value;
}

std::uint64_t ByteReader::U64() {
    if (!Take(8)) return 0;
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= std::uint64_t{data_[position_ + i]} << (8 * i);
    position_ += 8;
    return value;
}

std::uint64_t ByteReader::Varint() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (!Take(1)) return 0;
        const std::uint8_t byte = data_[position_++];
        // The tenth byte has room for bit 63 alone, so a larger value, or one with the top bit
        // set, does not fit in 64 bits.
        if (shift == 63 && byte > 1) break;
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0) return value;
    }
    Fail("a number is too long");
    return 0;
}

std::int64_t ByteReader::SignedVarint() {
    const std::uint64_t bits = Varint();
    // Undoes the zigzag: the second part is 0 for even bits and all ones for odd, so 5 gives 2
    // with every bit flipped, which is -3.
    return static_cast<std::int64_t>((bits >> 1) ^ (~(bits & 1) + 1));
}

std::string ByteReader::String(std::size_t maxLength) {
    const std::uint64_t length = Varint();
    if (!ok_) return {};
    // Tested before the casts below, so the length is known to fit in size_t.
    if (length > maxLength) {
        Fail("a text field is too long");
        return {};
    }
    if (!Take(static_cast<std::size_t>(length))) return {};
    std::string text(reinterpret_cast<const char*>(data_ + position_),
                     static_cast<std::size_t>(length));
    position_ += static_cast<std::size_t>(length);
    return text;
}

std::uint64_t ByteReader::Count(std::size_t minItemBytes) {
    const std::uint64_t count = Varint();
    if (!ok_) return 0;
    // Dividing avoids an overflow in count times size: with 10 bytes left and 4 an item, 2 passes
    // and 3 fails. A minimum of 0 turns the test off.
    if (minItemBytes > 0 && count > Remaining() / minItemBytes) {
        Fail("a count is larger than the data that follows");
        return 0;
    }
    return count;
}
