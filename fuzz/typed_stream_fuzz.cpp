// Reads arbitrary bytes through the typed reader: a positional directory
// with every entry it lists, strings and vectors. Nothing may crash, hang,
// or allocate what a damaged count claims; failures are StreamException.
#include <cstddef>
#include <cstdint>
#include <new>
#include <sstream>
#include <string>

#include "utilities/typedstream/StreamDirectory.h"
#include "utilities/typedstream/StreamException.h"
#include "utilities/typedstream/StreamReader.h"
#include "utilities/typedstream/StreamReaderProxy.h"
#include "fuzz/record_fuzz_support.h"
#include "utilities/typedstream/StreamWriter.h"

// The seed's first entry carries a string, an integer and a second string in the order the loop in
// LLVMFuzzerTestOneInput reads them, so mutation starts from the layout the reader expects. Keep
// the two orders alike.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    std::ostringstream out(std::ios::binary);
    StreamWriter writer(out);
    {
      StreamDirectoryWriter directory(writer, 2, StreamHelperDirectory::Offset32Bit);
      StreamWriter& first = directory.GetStream(0);
      first.WriteString(CString("name"));
      first.WriteInt32(42);
      first.WriteStdString("text");
      const int values[] = {1, 2, 3};
      directory.GetStream(1).WriteInt32Vector(values, 3);
      // Finish runs before the block closes and out.str() is taken, so the seed holds the
      // completed directory.
      directory.Finish();
    }
    return std::vector<std::string>{out.str()};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  StreamReader reader(in);
  try {
    StreamDirectoryReader directory(reader);
    for (unsigned i = 0; i < directory.GetCount(); ++i) {
      StreamReaderProxy proxy(directory, i);
      // Each entry has its own try, so a damaged one ends only its own reads and the loop goes on
      // to the next.
      try {
        proxy.ReadString(CString());
        proxy.ReadInt32(0);
        proxy.ReadStdString(std::string());
      } catch (const StreamException&) {
      }
    }
  } catch (const StreamException&) {
  }
  try {
    // The same bytes are read again from the start as bare vectors, whether or not the directory
    // pass failed. The counts 3 and 4 match the array sizes.
    reader.Seek(0);
    std::string strings[3];
    reader.ReadStdStringVector(strings, 3);
    double values[4];
    reader.ReadDoubleVector(values, 4);
  } catch (const StreamException&) {
  }
  return 0;
}
