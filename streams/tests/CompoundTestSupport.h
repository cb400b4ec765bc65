#pragma once
// Shared pieces of the compound-file tests: a temporary folder per test,
// raw access to the bytes of a file, and writing and reading whole streams.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "streams/compound/CompoundFile.h"
#include "utilities/tests/FileTestSupport.h"

namespace compoundtest {

class TempDir {
public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/oz-compound-XXXXXX";
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  const std::string& Path() const { return m_path; }
  // Names in the folder, hidden ones included.
  int CountFiles() const {
    int n = 0;
    for (const auto& item : std::filesystem::directory_iterator(m_path)) {
      (void)item;
      ++n;
    }
    return n;
  }

private:
  std::string m_path;
};

using filetest::ReadAll;

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A stream a stream source handed out, read to its end or written whole, and
// deleted; a source that handed out none gives "<null>" or false.
inline std::string ReadAllFrom(std::istream* s) {
  if (s == nullptr) return "<null>";
  std::unique_ptr<std::istream> owned(s);
  return std::string((std::istreambuf_iterator<char>(*owned)), std::istreambuf_iterator<char>());
}

inline bool WriteTo(std::ostream* s, const std::string& bytes) {
  if (s == nullptr) return false;
  std::unique_ptr<std::ostream> owned(s);
  owned->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  owned->flush();
  return owned->good();
}

inline std::uint32_t U32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return v;
}

inline std::uint16_t U16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                    (static_cast<unsigned char>(bytes.at(at + 1)) << 8));
}

inline void PutU32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Offset of block n in the file.
inline std::size_t BlockAt(std::uint32_t n) { return static_cast<std::size_t>(n - 1) * 1024; }
// Offset of directory slot s (0 to 2) of the directory block at offset dir.
inline std::size_t SlotAt(std::size_t dir, int s) { return dir + 19 + static_cast<std::size_t>(s) * 317; }

// A deterministic run of choices (xorshift), for test bytes and for the
// tests that make long runs of random steps.
class Choices {
public:
  explicit Choices(std::uint32_t seed) : m_x(seed) {}
  // The next choice, from 0 to below - 1.
  std::uint32_t Below(std::uint32_t below) {
    m_x ^= m_x << 13;
    m_x ^= m_x >> 17;
    m_x ^= m_x << 5;
    return m_x % below;
  }
  // Where the run stands, as a seed for further bytes.
  std::uint32_t Seed() const { return m_x; }

private:
  std::uint32_t m_x;
};

// Deterministic test bytes.
inline std::string Pattern(std::size_t size, unsigned seed = 1) {
  std::string s(size, '\0');
  Choices choices(2463534242u ^ seed);
  for (char& c : s) c = static_cast<char>(choices.Below(256));
  return s;
}

inline bool WriteStream(const CompoundFile& file, const char* name, const std::string& bytes) {
  std::unique_ptr<std::iostream> s(file.GetIOStream(name, "wb"));
  if (!s) return false;
  s->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  s->flush();
  return s->good();
}

// The whole stream, or "<null>" when it cannot be opened, "<bad>" when
// reading fails.
inline std::string ReadStream(const CompoundFile& file, const char* name) {
  std::unique_ptr<std::iostream> s(file.GetIOStream(name, "rb"));
  if (!s) return "<null>";
  if (s->bad()) return "<bad>";
  // Through the stream's own read, which turns the device's errors into the
  // bad state (a stream buffer iterator would let them through).
  std::string out;
  char buffer[4096];
  while (s->read(buffer, sizeof(buffer)) || s->gcount() > 0) {
    out.append(buffer, static_cast<std::size_t>(s->gcount()));
    if (!*s) break;
  }
  if (s->bad()) return "<bad>";
  return out;
}

// The slot of the file's directory whose name is name, following the chain
// of directory blocks in the raw bytes; npos when none.
inline std::size_t FindSlot(const std::string& bytes, const std::string& name) {
  std::uint32_t dir = bytes.empty() ? 0 : 1;
  int guard = 0;
  while (dir != 0 && ++guard < 10000) {
    std::size_t at = BlockAt(dir);
    for (int s = 0; s < 3; ++s) {
      std::size_t slot = SlotAt(at, s);
      if (U32(bytes, slot + 309) != 0 && std::strcmp(bytes.c_str() + slot, name.c_str()) == 0)
        return slot;
    }
    dir = U32(bytes, at + 15);
  }
  return std::string::npos;
}

// The block numbers of a stream's chain in the raw bytes.
inline std::vector<std::uint32_t> Chain(const std::string& bytes, std::uint32_t first) {
  std::vector<std::uint32_t> chain;
  for (std::uint32_t n = first; n != 0 && chain.size() < 100000; n = U32(bytes, BlockAt(n) + 15))
    chain.push_back(n);
  return chain;
}

}  // namespace compoundtest
