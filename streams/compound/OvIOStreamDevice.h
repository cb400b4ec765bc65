#pragma once
// One named stream of a compound file as a seekable byte device: reading,
// writing and seeking run along the stream's chain of data blocks. Copies of
// the device share one state; the state is closed (current block written,
// directory flushed, file server released) when the last copy goes.
#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>
#include <cstdint>
#include <ios>
#include <memory>
#include <vector>

class CompoundFileServer;
struct DirEntry;

class OvIOStreamDevice {
public:
  typedef char char_type;
  struct category : boost::iostreams::seekable_device_tag, boost::iostreams::flushable_tag {};

  // The mode bits a stream is opened with.
  enum ModeBits { ModeRead = 1, ModeWrite = 2, ModeBinary = 0x20 };

  class OvIOException : public std::ios_base::failure {
  public:
    explicit OvIOException(const char* message);
  };

  // Takes one reference to the server until the last copy goes. chain,
  // when the opener has just followed it, holds the stream's blocks in
  // order from its first: seeks then go straight to their block.
  OvIOStreamDevice(CompoundFileServer* server, DirEntry* entry, int mode, std::vector<std::uint32_t> chain = {});

  // Bytes read, or -1 at the end of the stream.
  std::streamsize read(char* destination, std::streamsize count);
  std::streamsize write(const char* source, std::streamsize count);
  std::streampos seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction);
  bool flush();

  struct Data;

private:
  std::shared_ptr<Data> m_data;
};
