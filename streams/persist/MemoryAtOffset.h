#pragma once
// Memory standing in for a stream from a position on: bytes written to it
// are kept in memory, and every tell and seek gives the position the bytes
// would have in the stream (a stream directory goes back to fill in its
// header), so that what it holds is what a direct write from that position
// gives, and can be written to the stream in one write. For records of many
// small parts, where each tell and seek of a stored stream costs, and for
// records formed on other threads for positions further on.
#include <cstddef>
#include <cstdint>
#include <ios>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

class MemoryAtOffset final : public std::streambuf {
public:
  explicit MemoryAtOffset(std::streamoff base) : m_base(base) {}
  // Empties the memory (keeping what it took) for a record at base; a
  // movable one has its bytes moved to another base later (Rebase).
  void Restart(std::streamoff base, bool movable = false);
  const char* Data() const { return m_bytes.data(); }
  std::size_t Size() const { return m_bytes.size(); }

  // Where the stream directories formed in movable memory keep positions:
  // the directory's header from the stream position at on (see
  // StreamDirectory.h), with the tells of this memory it made to know them.
  bool Movable() const { return m_movable; }
  void NoteDirectory(std::streamoff at, unsigned short capacity, unsigned short count, unsigned tells);
  // The bytes as formed at base: the directories' positions moved by the
  // distance. False, the bytes then to be formed again, where the memory is
  // not movable, the bytes may hold a position no directory noted (a tell
  // made by other than the directories) or a moved position goes beyond
  // what 32 bits hold.
  bool Rebase(std::streamoff base);

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
  // Positions before base belong to the stream, not to the record.
  pos_type Seek(off_type relative, std::ios_base::openmode which);
  std::streamoff m_base;
  struct Directory {
    std::uint32_t at;  // the header's place in the bytes
    unsigned short capacity;
    unsigned short count;
  };
  std::string m_bytes;
  std::size_t m_at = 0;
  bool m_movable = false;
  std::vector<Directory> m_directories;
  std::size_t m_tells = 0;
  std::size_t m_notedTells = 0;
};

// Empties memory for a record at base and forms it there with write(out),
// out a stream over memory; whether out stayed good.
template <typename Write>
bool FormAtOffset(MemoryAtOffset& memory, std::streamoff base, Write write, bool movable = false) {
  memory.Restart(base, movable);
  std::ostream out(&memory);
  write(out);
  return out.good();
}

// What write(out) writes, written to s through memory in one write; directly
// (write(s)) where s cannot tell its position. A failed write leaves s bad
// and writes nothing.
template <typename Write>
void WriteThroughMemory(std::ostream& s, Write write) {
  const std::streampos here = s.tellp();
  if (here == std::streampos(-1)) {
    write(s);
    return;
  }
  MemoryAtOffset memory(static_cast<std::streamoff>(here));
  if (!FormAtOffset(memory, static_cast<std::streamoff>(here), write)) {
    s.setstate(std::ios::badbit);
    return;
  }
  s.write(memory.Data(), static_cast<std::streamsize>(memory.Size()));
}
