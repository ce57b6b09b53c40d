#include "game/json_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "game/state_dump.h"

namespace {

// Formatting a float exactly costs more than the rest of a line, yet a dump
// repeats the same few values (the speed table every line, resting positions):
// the last text of each of a few hundred bit patterns is kept.
struct FloatText {
    std::uint32_t bits = 0;
    std::uint8_t length = 0;  // 0: empty slot
    char text[27] = {};
};
constexpr std::size_t kFloatTextSlots = 1024;  // the top 10 bits of a 32-bit hash

// The float's text into `buffer` (at least 64 bytes); its length.
std::size_t FormatFloat(float value, char* buffer) {
    thread_local std::array<FloatText, kFloatTextSlots> cache;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Fibonacci hashing: x and 2x differ only in the exponent, which must count.
    FloatText& slot = cache[(bits * 2654435761u) >> 22];
    if (slot.length != 0 && slot.bits == bits) {
        std::memcpy(buffer, slot.text, slot.length);
        return slot.length;
    }
    // dump() itself, so a line reads the same as the tree it replaces, byte for
    // byte. A json typed with float numbers would format the float directly, but
    // its shortest forms differ from these in about one value in eight.
    const std::string text = nlohmann::json(FloatForJson(value)).dump();
    const std::size_t length = std::min(text.size(), std::size_t{64});
    std::memcpy(buffer, text.data(), length);
    if (length <= sizeof slot.text) {  // always, for a float
        slot.bits = bits;
        slot.length = static_cast<std::uint8_t>(length);
        std::memcpy(slot.text, buffer, length);
    }
    return length;
}

}  // namespace

void JsonLine::Value(const char* text, std::size_t length) {
    // One append per token: a line is a hundred of them.
    char buffer[72];
    std::size_t at = 0;
    if (needComma_) buffer[at++] = ',';
    std::memcpy(buffer + at, text, length);
    out_.append(buffer, at + length);
    needComma_ = true;
}

void JsonLine::BeginObject() {
    Value("{", 1);
    needComma_ = false;
}

void JsonLine::EndObject() {
    out_.push_back('}');
    needComma_ = true;
}

void JsonLine::BeginArray() {
    Value("[", 1);
    needComma_ = false;
}

void JsonLine::EndArray() {
    out_.push_back(']');
    needComma_ = true;
}

void JsonLine::Key(std::string_view name) {
    char buffer[64];
    const std::size_t length = std::min(name.size(), sizeof buffer - 3);
    buffer[0] = '"';
    std::memcpy(buffer + 1, name.data(), length);
    buffer[length + 1] = '"';
    buffer[length + 2] = ':';
    Value(buffer, length + 3);
    needComma_ = false;
}

void JsonLine::Int(long long value) {
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    Value(buffer, static_cast<std::size_t>(end - buffer));
}

void JsonLine::Unsigned(unsigned long long value) {
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    Value(buffer, static_cast<std::size_t>(end - buffer));
}

void JsonLine::Bool(bool value) {
    if (value) {
        Value("true", 4);
    } else {
        Value("false", 5);
    }
}

void JsonLine::Null() {
    Value("null", 4);
}

void JsonLine::Float(float value) {
    if (!std::isfinite(value)) return Null();
    char buffer[64];
    Value(buffer, FormatFloat(value, buffer));
}
