#pragma once
// Base64 with the standard alphabet and "=" padding; the caller chooses the
// line length and the line separator.
#include <cstdint>
#include <string>

namespace Base64 {

// After every output character, when the line holds lineLength characters,
// the separator is appended and a new line begins (a line length of 0 puts
// the separator after every character).
std::string Encode(const std::string& data, std::uint32_t lineLength, const std::string& separator);

// White space is skipped. Throws std::runtime_error with the message
// "Base64::Decode - Internal error" for text that is not Base64.
std::string Decode(const std::string& text);

}  // namespace Base64
