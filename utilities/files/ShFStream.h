#pragma once
// A byte file stream whose open also says how other openers may share the
// file while it is open, and which creates a missing file first. Everything
// else is the standard stream's.
#include <fstream>
#include <memory>

class OvShareLock;

class ShFStream : public std::fstream {
public:
  // What others may do while this stream holds the file.
  enum Share : unsigned int {
    ShareWriteOnly = 1,  // others may write, not read
    ShareReadOnly = 2,   // others may read, not write
    ShareReadWrite = 3,  // others may read and write
    ShareNone = 4,       // others may neither read nor write
  };

  ShFStream();
  ShFStream(const ShFStream&) = delete;
  ShFStream& operator=(const ShFStream&) = delete;
  ~ShFStream() override;

  // mode: standard open-mode bits; share: one of the values above. Failure
  // (no file, a conflicting holder, a bad share value) sets the fail flag.
  // "/" and "\" are both taken as separators.
  void open(const char* path, int mode, unsigned int share);
  // Closes the file and gives up its share mode.
  void close();
  // True when the last open failed because another holder's share mode
  // conflicts with this one: another program has the file.
  bool IsShareRefused() const { return m_shareRefused; }

  // The bytes a project's file streams read and write at a time: a file of
  // many small blocks goes by 64 KiB instead of by the standard 8 KiB.
  static constexpr std::streamsize kBufferBytes = std::streamsize{1} << 16;

private:
  std::unique_ptr<OvShareLock> m_lock;
  bool m_shareRefused = false;
  // The file buffer's storage, kBufferBytes; closed before it goes.
  std::unique_ptr<char[]> m_buffer;
};
