#pragma once
// A standard iostream over one named stream of a compound file, with a
// stream buffer of 10,240 bytes. Only binary streams on a file in good order
// are usable: any other stream is bad from the start.
#include <boost/iostreams/stream.hpp>

#include "streams/compound/OvIOStreamDevice.h"

class OvIOStream : public boost::iostreams::stream<OvIOStreamDevice> {
public:
  static constexpr std::streamsize BufferSize = 10240;

  OvIOStream(CompoundFileServer* server, DirEntry* entry, int mode, std::vector<std::uint32_t> chain = {});
  ~OvIOStream() override;
};
