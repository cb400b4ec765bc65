#pragma once
// Bytes read from a stream, read again from memory at the positions they
// had in that stream: every tell and seek gives the stream's position, so
// that records whose directories store positions read as they did from the
// stream. For many small records read on several threads at once, each
// thread through a reader of its own over the same bytes.
#include <cstddef>
#include <ios>
#include <streambuf>

class BytesAtOffset : public std::streambuf {
public:
  // The size bytes at data (not copied; they outlive the reader) stood at
  // base in their stream; the reader starts at base + from.
  BytesAtOffset(const char* data, std::size_t size, std::streamoff base, std::size_t from = 0);

protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
  pos_type Seek(off_type relative, std::ios_base::openmode which);
  char* m_begin;
  std::size_t m_size;
  std::streamoff m_base;
};
