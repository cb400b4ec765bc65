#pragma once
// MD5 message digest (RFC 1321) with a hexadecimal text form. Feed with
// Update, close with Finalize; the constructors that take input digest it
// at once and finalize.
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>

class MD5 {
public:
  typedef unsigned char RawDigest[16];

  MD5();
  MD5(const unsigned char* data, std::uint32_t length);
  MD5(const char* data, std::uint32_t length);
  explicit MD5(const char* text);     // zero-terminated; null digests nothing
  explicit MD5(FILE* file);           // read to its end, not closed
  explicit MD5(std::istream& stream); // read while the stream is good
  MD5(const MD5& other);
  MD5& operator=(const MD5& other);
  ~MD5();

  // Ignored once the digest is finalized.
  void Update(const unsigned char* data, std::uint32_t length);
  void Update(const char* data, std::uint32_t length);
  void Update(const char* text);
  void Update(FILE* file);
  void Update(std::istream& stream);

  // Pads, stores the digest and frees the working state; a second call does
  // nothing.
  void Finalize();
  bool IsFinalized() const { return m_finalized; }

  // Null before Finalize.
  const unsigned char* GetRawDigest() const;
  // 32 lower-case hexadecimal digits; null before Finalize.
  const char* GetDigest() const;

private:
  struct Work;
  void Transform(const unsigned char block[64]);

  bool m_finalized = false;
  std::unique_ptr<Work> m_work;
  RawDigest m_raw = {};
  char m_text[33] = {};
};
