#pragma once
// Memory standing in for a stream from a position on: bytes written to it
// are kept in memory, and every tell and seek gives the position the bytes
// would have in the stream (a stream directory goes back to fill in its
// header), so that what it holds is what a direct write from that position
// gives, and can be written to the stream in one write. For records of many
// small parts, where each tell and seek of a stored stream costs, and for
// records formed on other threads for positions further on.
#include <cstddef>
#include <ios>
#include <ostream>
#include <streambuf>
#include <string>

class MemoryAtOffset : public std::streambuf {
public:
  explicit MemoryAtOffset(std::streamoff base) : m_base(base) {}
  // Empties the memory (keeping what it took) for a record at base.
  void Restart(std::streamoff base);
  const char* Data() const { return m_bytes.data(); }
  std::size_t Size() const { return m_bytes.size(); }

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
  // Positions before base belong to the stream, not to the record.
  pos_type Seek(off_type relative, std::ios_base::openmode which);
  std::streamoff m_base;
  std::string m_bytes;
  std::size_t m_at = 0;
};

// Empties memory for a record at base and forms it there with write(out),
// out a stream over memory; whether out stayed good.
template <typename Write>
bool FormAtOffset(MemoryAtOffset& memory, std::streamoff base, Write write) {
  memory.Restart(base);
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
