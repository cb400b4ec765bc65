#include "utilities/crypto/MD5.h"

#include <cstring>
#include <istream>

struct MD5::Work {
  std::uint32_t state[4];
  std::uint32_t count[2];  // bit count, low word first
  unsigned char buffer[64];
};

namespace {

const std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

const int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

inline std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

const std::uint32_t kFileChunk = 1024;

}  // namespace

MD5::MD5() : m_work(new Work) {
  m_work->state[0] = 0x67452301;
  m_work->state[1] = 0xefcdab89;
  m_work->state[2] = 0x98badcfe;
  m_work->state[3] = 0x10325476;
  m_work->count[0] = m_work->count[1] = 0;
  std::memset(m_work->buffer, 0, sizeof m_work->buffer);
}

MD5::MD5(const unsigned char* data, std::uint32_t length) : MD5() {
  Update(data, length);
  Finalize();
}

MD5::MD5(const char* data, std::uint32_t length) : MD5() {
  Update(data, length);
  Finalize();
}

MD5::MD5(const char* text) : MD5() {
  Update(text);
  Finalize();
}

MD5::MD5(FILE* file) : MD5() {
  Update(file);
  Finalize();
}

MD5::MD5(std::istream& stream) : MD5() {
  Update(stream);
  Finalize();
}

MD5::MD5(const MD5& other)
    : m_finalized(other.m_finalized), m_work(other.m_work ? new Work(*other.m_work) : nullptr) {
  std::memcpy(m_raw, other.m_raw, sizeof m_raw);
  std::memcpy(m_text, other.m_text, sizeof m_text);
}

MD5& MD5::operator=(const MD5& other) {
  if (this != &other) {
    m_finalized = other.m_finalized;
    m_work.reset(other.m_work ? new Work(*other.m_work) : nullptr);
    std::memcpy(m_raw, other.m_raw, sizeof m_raw);
    std::memcpy(m_text, other.m_text, sizeof m_text);
  }
  return *this;
}

MD5::~MD5() = default;

void MD5::Update(const unsigned char* data, std::uint32_t length) {
  if (m_finalized || !m_work || (data == nullptr && length != 0)) return;
  Work& w = *m_work;
  std::uint32_t index = (w.count[0] >> 3) & 0x3F;
  // The bit count is 64 bits kept in two words; carry into the high word.
  std::uint32_t low = w.count[0] + (length << 3);
  if (low < w.count[0]) ++w.count[1];
  w.count[0] = low;
  w.count[1] += length >> 29;

  std::uint32_t partLength = 64 - index;
  std::uint32_t i = 0;
  if (length >= partLength) {
    std::memcpy(w.buffer + index, data, partLength);
    Transform(w.buffer);
    for (i = partLength; i + 63 < length; i += 64) Transform(data + i);
    index = 0;
  }
  if (length > i) std::memcpy(w.buffer + index, data + i, length - i);
}

void MD5::Update(const char* data, std::uint32_t length) {
  Update(reinterpret_cast<const unsigned char*>(data), length);
}

void MD5::Update(const char* text) {
  if (text == nullptr) return;
  Update(text, static_cast<std::uint32_t>(std::strlen(text)));
}

void MD5::Update(FILE* file) {
  if (m_finalized || file == nullptr) return;
  unsigned char chunk[kFileChunk];
  std::size_t n;
  while ((n = std::fread(chunk, 1, kFileChunk, file)) > 0)
    Update(chunk, static_cast<std::uint32_t>(n));
}

void MD5::Update(std::istream& stream) {
  if (m_finalized) return;
  char chunk[kFileChunk];
  while (stream.good()) {
    stream.read(chunk, kFileChunk);
    std::streamsize n = stream.gcount();
    if (n > 0) Update(chunk, static_cast<std::uint32_t>(n));
  }
}

void MD5::Finalize() {
  if (m_finalized || !m_work) return;
  Work& w = *m_work;
  unsigned char bits[8];
  for (int i = 0; i < 8; ++i)
    bits[i] = static_cast<unsigned char>(w.count[i / 4] >> (8 * (i % 4)));
  std::uint32_t index = (w.count[0] >> 3) & 0x3F;
  std::uint32_t padLength = (index < 56) ? (56 - index) : (120 - index);
  static const unsigned char padding[64] = {0x80};
  Update(padding, padLength);
  Update(bits, 8);
  for (int i = 0; i < 16; ++i)
    m_raw[i] = static_cast<unsigned char>(w.state[i / 4] >> (8 * (i % 4)));
  static const char hex[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) {
    m_text[2 * i] = hex[m_raw[i] >> 4];
    m_text[2 * i + 1] = hex[m_raw[i] & 0x0F];
  }
  m_text[32] = '\0';
  m_work.reset();
  m_finalized = true;
}

const unsigned char* MD5::GetRawDigest() const { return m_finalized ? m_raw : nullptr; }

const char* MD5::GetDigest() const { return m_finalized ? m_text : nullptr; }

void MD5::Transform(const unsigned char block[64]) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i)
    x[i] = std::uint32_t(block[4 * i]) | (std::uint32_t(block[4 * i + 1]) << 8) |
           (std::uint32_t(block[4 * i + 2]) << 16) | (std::uint32_t(block[4 * i + 3]) << 24);
  std::uint32_t a = m_work->state[0], b = m_work->state[1], c = m_work->state[2],
                d = m_work->state[3];
  for (int step = 0; step < 64; ++step) {
    int round = step / 16;
    std::uint32_t f;
    int k;
    switch (round) {
      case 0: f = (b & c) | (~b & d); k = step; break;
      case 1: f = (b & d) | (c & ~d); k = (5 * step + 1) % 16; break;
      case 2: f = b ^ c ^ d; k = (3 * step + 5) % 16; break;
      default: f = c ^ (b | ~d); k = (7 * step) % 16; break;
    }
    std::uint32_t next = b + RotateLeft(a + f + x[k] + kSine[step], kShift[round][step % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  m_work->state[0] += a;
  m_work->state[1] += b;
  m_work->state[2] += c;
  m_work->state[3] += d;
}
