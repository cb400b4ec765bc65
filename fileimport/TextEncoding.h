#pragma once
// The encodings of text tables: UTF-8, and Latin-1 for a file that is not
// UTF-8 (the single-byte code page spreadsheet programs write, in its
// Windows-1252 form). Cells reach the sink as UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace textencoding {

// Length of the valid UTF-8 sequence at p (at most end), 0 when invalid.
std::size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end);
// Whether the bytes are UTF-8 text: ASCII, or valid sequences.
bool IsUtf8(const unsigned char* p, const unsigned char* end);
inline bool IsUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  return IsUtf8(p, p + text.size());
}
// Latin-1 bytes (0x80 to 0x9F as Windows-1252 has them) as UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);

// What the user is told of a table that was read as Latin-1.
extern const char* const kReadAsLatin1;

}  // namespace textencoding
