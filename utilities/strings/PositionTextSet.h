#pragma once
// A set of texts that the caller keeps: each member is known by a position
// (from 1) at which the caller can give its text again. The set holds only
// a hash tag and the position per member, in an open-addressed table at
// most half full, so a look-up is one hash and mostly one probe and a
// column of a million identifiers is checked in linear time in a few
// megabytes; the caller's text is asked for only when two tags agree.
// Texts compare byte by byte, or with each byte folded by std::tolower.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

template <typename TextOf>  // TextOf(std::size_t position) gives a text (string, string_view, const char*)
class PositionTextSet {
public:
  // expected: the most members there will be.
  PositionTextSet(std::size_t expected, bool foldCase, TextOf textOf) : m_textOf(std::move(textOf)) {
    for (int c = 0; c < 256; ++c) m_fold[c] = static_cast<unsigned char>(foldCase ? std::tolower(c) : c);
    std::size_t size = 16;
    while (size < 2 * expected + 2) size *= 2;
    m_slots.assign(size, 0);
  }

  bool Contains(std::string_view text) const { return Find(text, Hash(text)) != kNone; }

  // A hint that text is looked up soon: its first slot is brought into the
  // cache meanwhile (a set of millions lies far beyond it).
  void Prefetch(std::string_view text) const {
    const std::uint64_t* slot = &m_slots[Hash(text) & (m_slots.size() - 1)];
#if defined(__x86_64__)
    // The compiler drops a prefetch whose address only a loop computes (the
    // hash here) as work without effect: the instruction is written out.
    asm volatile("prefetcht0 %0" : : "m"(*slot));
#else
    __builtin_prefetch(slot);
#endif
  }

  // Adds the text at position unless an equal one is in; false when it is.
  bool Insert(std::string_view text, std::size_t position) {
    const std::uint64_t hash = Hash(text);
    const std::size_t slot = Find(text, hash);
    if (slot != kNone) return false;
    if (2 * (m_count + 1) > m_slots.size()) Grow();
    Place(hash, position);
    ++m_count;
    return true;
  }

private:
  static constexpr std::size_t kNone = ~std::size_t{0};

  std::uint64_t Hash(std::string_view text) const {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : text) h = (h ^ m_fold[static_cast<unsigned char>(c)]) * 0x100000001b3ULL;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h | 1;  // a slot of zero is free
  }

  bool Same(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (m_fold[static_cast<unsigned char>(a[i])] != m_fold[static_cast<unsigned char>(b[i])]) return false;
    return true;
  }

  std::size_t Find(std::string_view text, std::uint64_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
      const std::uint64_t slot = m_slots[k];
      if (slot == 0) return kNone;
      if ((slot >> 32) == (hash >> 32)) {
        const auto member = m_textOf(static_cast<std::size_t>(slot & 0xFFFFFFFFu));
        if (Same(text, std::string_view(member))) return k;
      }
    }
  }

  void Place(std::uint64_t hash, std::size_t position) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t k = hash & mask;
    while (m_slots[k] != 0) k = (k + 1) & mask;
    m_slots[k] = (hash >> 32) << 32 | static_cast<std::uint64_t>(position);
  }

  // More members than expected: the table doubles, each member hashed again
  // from the caller's text.
  void Grow() {
    std::vector<std::uint64_t> old(m_slots.size() * 2, 0);
    old.swap(m_slots);
    for (const std::uint64_t slot : old) {
      if (slot == 0) continue;
      const std::size_t position = static_cast<std::size_t>(slot & 0xFFFFFFFFu);
      const auto member = m_textOf(position);
      Place(Hash(std::string_view(member)), position);
    }
  }

  TextOf m_textOf;
  unsigned char m_fold[256];
  std::vector<std::uint64_t> m_slots;
  std::size_t m_count = 0;
};
