#pragma once
// A standard stream over a file opened by descriptor, so that the open can
// refuse a symbolic link in the file's place (O_NOFOLLOW) instead of
// writing through it to wherever it points.
#include <ext/stdio_filebuf.h>

#include <iostream>
#include <memory>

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
  __gnu_cxx::stdio_filebuf<char> m_buffer;
};

// Opens path with the given open flags plus O_NOFOLLOW and O_CLOEXEC (files
// it creates get mode 0600); null when the open fails, errno telling why.
std::unique_ptr<NoFollowFileStream> OpenNoFollowFile(const char* path, int flags,
                                                     std::ios_base::openmode mode);
