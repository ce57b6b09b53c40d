// Appends one JSON value to a string as it goes, without building a tree: a
// state line is written every iteration, and a tree of it costs many times the
// game's own work. The text is what nlohmann::json's dump() writes for the same
// value (no spaces; numbers, floats included, in its own form), so keys must be
// given in the order dump() sorts them (byte order).
#pragma once

#include <string>
#include <string_view>

class JsonLine {
  public:
    explicit JsonLine(std::string& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // An object member's name; its value follows. Names are plain ASCII
    // identifiers here, so nothing needs escaping.
    void Key(std::string_view name);

    void Int(long long value);
    void Unsigned(unsigned long long value);
    void Bool(bool value);
    void Null();
    // A float as FloatForJson's double: the shortest text that reads back as
    // the same float (null when not finite, as dump() writes it).
    void Float(float value);

  private:
    // Appends a value's text, after a comma when one is due.
    void Value(const char* text, std::size_t length);

    std::string& out_;
    bool needComma_ = false;
};
