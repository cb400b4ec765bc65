#pragma once
// Blowfish block cipher (64-bit blocks, 16 rounds) in electronic-codebook
// mode. Each 8-byte block is read as two big-endian 32-bit halves. There is
// no padding: the caller pads its data to a multiple of 8 bytes.
#include <cstdint>

namespace BlowFish {

class Context {
public:
  // The standard key schedule; only the first 72 key bytes can matter, and
  // a key length of 0 mixes in no key bytes.
  Context(const unsigned char* key, std::uint32_t keyLength);
  Context(const Context& other) = default;
  Context& operator=(const Context& other) = default;

  // In place, block by block. Trailing bytes beyond the last whole block
  // are left unchanged.
  void Encrypt(unsigned char* data, std::uint32_t length) const;
  void Decrypt(unsigned char* data, std::uint32_t length) const;

private:
  std::uint32_t F(std::uint32_t x) const;
  void Encipher(std::uint32_t& left, std::uint32_t& right) const;
  void Decipher(std::uint32_t& left, std::uint32_t& right) const;

  std::uint32_t m_p[18];
  std::uint32_t m_s[4][256];
};

// One key schedule, then the data enciphered or deciphered in place.
void Encrypt(const unsigned char* key, std::uint32_t keyLength, unsigned char* data,
             std::uint32_t length);
void Decrypt(const unsigned char* key, std::uint32_t keyLength, unsigned char* data,
             std::uint32_t length);

}  // namespace BlowFish
