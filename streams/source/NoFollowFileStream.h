#pragma once
// A standard stream over a file opened by descriptor, so that the open can
// refuse a symbolic link in the file's place (O_NOFOLLOW) instead of
// writing through it to wherever it points.
#include <ext/stdio_filebuf.h>

#include <iostream>
#include <memory>

// The file buffer of such a stream. It knows where in the file the bytes it
// has read ahead lie, so that a tell, and a seek to a place among them,
// cost no call to the system and keep what was read: a stored record tells
// and seeks several times for every part it reads.
class KeptPositionFileBuf : public __gnu_cxx::stdio_filebuf<char> {
public:
  KeptPositionFileBuf(int fd, std::ios_base::openmode mode);

protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* s, std::streamsize n) override;
  int_type pbackfail(int_type c) override;
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;
  pos_type seekoff(off_type off, std::ios_base::seekdir way, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
  // The file position of egptr() while the get area is the buffer's read
  // ahead (known); anything else makes it unknown until the next fill.
  off_type m_getEnd = 0;
  bool m_known = false;
};

class NoFollowFileStream : public std::iostream {
public:
  // Takes the descriptor over; it is closed with the stream.
  NoFollowFileStream(int fd, std::ios_base::openmode mode)
      : std::iostream(nullptr), m_buffer(fd, mode | std::ios_base::binary) {
    rdbuf(&m_buffer);
    if (!m_buffer.is_open()) setstate(std::ios_base::badbit);
  }
  ~NoFollowFileStream() override { m_buffer.pubsync(); }

private:
  KeptPositionFileBuf m_buffer;
};

// Opens path with the given open flags plus O_NOFOLLOW and O_CLOEXEC (files
// it creates get mode 0600); null when the open fails, errno telling why.
std::unique_ptr<NoFollowFileStream> OpenNoFollowFile(const char* path, int flags,
                                                     std::ios_base::openmode mode);
