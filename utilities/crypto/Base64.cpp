#include "utilities/crypto/Base64.h"

#include <cctype>
#include <stdexcept>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DecodeChar(unsigned char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '+') return 62;
  if (ch == '/') return 63;
  return -1;
}

[[noreturn]] void Fail() { throw std::runtime_error("Base64::Decode - Internal error"); }

}  // namespace

namespace Base64 {

std::string Encode(const std::string& data, std::uint32_t lineLength, const std::string& separator) {
  std::string out;
  out.reserve(data.size() / 3 * 4 + 4);
  std::uint32_t column = 0;
  auto put = [&](char ch) {
    out += ch;
    if (++column >= lineLength) {
      out += separator;
      column = 0;
    }
  };
  const std::size_t n = data.size();
  std::size_t i = 0;
  for (; i + 2 < n; i += 3) {
    unsigned b0 = static_cast<unsigned char>(data[i]);
    unsigned b1 = static_cast<unsigned char>(data[i + 1]);
    unsigned b2 = static_cast<unsigned char>(data[i + 2]);
    put(kAlphabet[b0 >> 2]);
    put(kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)]);
    put(kAlphabet[((b1 & 0x0F) << 2) | (b2 >> 6)]);
    put(kAlphabet[b2 & 0x3F]);
  }
  if (n - i == 1) {
    unsigned b0 = static_cast<unsigned char>(data[i]);
    put(kAlphabet[b0 >> 2]);
    put(kAlphabet[(b0 & 0x03) << 4]);
    put('=');
    put('=');
  } else if (n - i == 2) {
    unsigned b0 = static_cast<unsigned char>(data[i]);
    unsigned b1 = static_cast<unsigned char>(data[i + 1]);
    put(kAlphabet[b0 >> 2]);
    put(kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)]);
    put(kAlphabet[(b1 & 0x0F) << 2]);
    put('=');
  }
  return out;
}

std::string Decode(const std::string& text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned group[4];
  int data = 0;     // data characters in the current group
  int pads = 0;     // "=" in the current group
  int allPads = 0;  // "=" seen in the whole text
  for (char c : text) {
    unsigned char ch = static_cast<unsigned char>(c);
    if (std::isspace(ch)) continue;
    if (ch == '=') {
      if (++allPads > 2) Fail();
      ++pads;
    } else {
      int v = DecodeChar(ch);
      if (v < 0 || allPads > 0) Fail();
      group[data++] = static_cast<unsigned>(v);
    }
    if (data + pads == 4) {
      // A group of "=" alone trails a complete group and adds nothing.
      if (data == 1) Fail();
      if (data >= 2) out += static_cast<char>((group[0] << 2) | (group[1] >> 4));
      if (data >= 3) out += static_cast<char>(((group[1] & 0x0F) << 4) | (group[2] >> 2));
      if (data == 4) out += static_cast<char>(((group[2] & 0x03) << 6) | group[3]);
      data = pads = 0;
    }
  }
  if (data != 0) Fail();
  return out;
}

}  // namespace Base64
