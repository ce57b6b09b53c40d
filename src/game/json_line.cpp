#include "game/json_line.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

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

void AppendFloat(std::string& out, float value) {
    thread_local std::array<FloatText, kFloatTextSlots> cache;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Fibonacci hashing: x and 2x differ only in the exponent, which must count.
    FloatText& slot = cache[(bits * 2654435761u) >> 22];
    if (slot.length == 0 || slot.bits != bits) {
        // The very routine dump() formats its doubles with, so a line reads the
        // same as the tree it replaces, byte for byte.
        char buffer[64];
        char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, FloatForJson(value));
        const auto length = static_cast<std::size_t>(end - buffer);
        if (length > sizeof slot.text) {  // longer than any float needs; not kept
            out.append(buffer, length);
            return;
        }
        slot.bits = bits;
        slot.length = static_cast<std::uint8_t>(length);
        std::memcpy(slot.text, buffer, length);
    }
    out.append(slot.text, slot.length);
}

}  // namespace

void JsonLine::Separate() {
    if (needComma_) out_.push_back(',');
}

void JsonLine::BeginObject() {
    Separate();
    out_.push_back('{');
    needComma_ = false;
}

void JsonLine::EndObject() {
    out_.push_back('}');
    needComma_ = true;
}

void JsonLine::BeginArray() {
    Separate();
    out_.push_back('[');
    needComma_ = false;
}

void JsonLine::EndArray() {
    out_.push_back(']');
    needComma_ = true;
}

void JsonLine::Key(std::string_view name) {
    Separate();
    out_.push_back('"');
    out_.append(name);
    out_.append("\":");
    needComma_ = false;
}

void JsonLine::Int(long long value) {
    Separate();
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, end);
    needComma_ = true;
}

void JsonLine::Unsigned(unsigned long long value) {
    Separate();
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, end);
    needComma_ = true;
}

void JsonLine::Bool(bool value) {
    Separate();
    out_.append(value ? "true" : "false");
    needComma_ = true;
}

void JsonLine::Null() {
    Separate();
    out_.append("null");
    needComma_ = true;
}

void JsonLine::Float(float value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    Separate();
    AppendFloat(out_, value);
    needComma_ = true;
}
