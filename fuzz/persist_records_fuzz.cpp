// Reads arbitrary bytes as stored records: a polymorphic object, a numbered
// and a named stream directory (with every entry they list) and binary
// strings. None of it may crash, hang or allocate what a corrupt count claims.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "platform/classlib/CString.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/OldStreamDirectory.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamBase.h"
#include "streams/persist/UStreamLight.h"
#include "utilities/bytestream/ByteStream.h"
#include "fuzz/record_fuzz_support.h"

namespace {

// A minimal streamable class, so that reading a polymorphic object reaches a stream directory
// nested inside a record.
class FuzzRecord : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

protected:
  bool UStreamableStartWrite(std::ostream& os) override {
    return MyStreamableData.Write(os) && UStreamBase::UStreamableStartWrite(os);
  }
  bool UStreamableStartRead(std::istream& is) override {
    // The header and the base part are read in the order UStreamableStartWrite stores them; if
    // either fails, no directory is opened on the stream.
    if (!MyStreamableData.Check(is) || !UStreamBase::UStreamableStartRead(is)) return false;
    InputStreamDirectory dir(is);
    for (unsigned short id = 0; id < 4; ++id) {
      if (std::istream* in = dir.GetInput(id)) {
        CString text;
        ReadBinaryString(text, *in);
      }
    }
    dir.Close();
    // good() is also false once the end-of-file bit is set, so this is stricter than testing
    // fail() alone.
    return is.good();
  }
};
OV_DEFINE_USTREAMABLE_DATA(FuzzRecord, 1, "FZ")

UStreamBase* CreateFuzzRecord() { return new FuzzRecord; }
// Ties the stored class name to its creator, so that ReadObjectFromStream can build a FuzzRecord
// from the bytes.
const ClassCreatorRegistrator s_fuzzRecord(typeid(FuzzRecord).name(), "FuzzRecord", &CreateFuzzRecord);

std::istringstream Input(const std::uint8_t* data, std::size_t size) {
  return std::istringstream(std::string(reinterpret_cast<const char*>(data), size),
                            std::ios::in | std::ios::binary);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    FuzzRecord record;
    std::ostringstream object(std::ios::binary);
    WriteObjectToStream(&record, object);
    std::ostringstream directory(std::ios::binary);
    {
      OutputStreamDirectory dir(directory, 4);
      // Only ids 0 and 2 of the 4 are given a string; 1 and 3 get none.
      WriteBinaryString("first", dir.GetOutput(0));
      WriteBinaryString("second", dir.GetOutput(2));
      dir.Close();
    }
    return std::vector<std::string>{object.str(), directory.str()};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    // Each block takes a fresh stream over the same bytes, so no position or error state carries
    // over from one reader to the next.
    auto is = Input(data, size);
    std::unique_ptr<UStreamBase> object(ReadObjectFromStream(is));
  }
  {
    auto is = Input(data, size);
    InputStreamDirectory dir(is);
    // The step 257 is 0x0101, so 256 ids are tried: 0, 257, 514 and so on up to exactly 65535. The
    // counter must be wider than 16 bits: an unsigned short could never exceed 0xFFFF and the loop
    // would not end.
    for (unsigned id = 0; id <= 0xFFFF; id += 257) {
      if (std::istream* in = dir.GetInput(static_cast<unsigned short>(id))) {
        std::string text;
        ReadBinaryString(text, *in);
      }
    }
  }
  {
    auto is = Input(data, size);
    if (OldInputStreamDirectory::IsStreamDirectory(is)) {
      OldInputStreamDirectory dir(is);
      for (const char* name : {"", "a", "Options", "ExtraordinaryLongName"}) {
        if (std::istream* in = dir.GetInput(name)) {
          // Starts null for each name, so delete[] is harmless if the read allocates nothing.
          char* text = nullptr;
          ReadBinaryString(&text, *in);
          delete[] text;
        }
      }
    }
  }
  {
    auto is = Input(data, size);
    std::uint16_t version = 0;
    // The result is ignored, so the strings below are tried whether or not the tag matches.
    UStreamLight::CheckMagicStringAndVersionNumber(is, version, "NCDM");
    char* buffer = nullptr;
    int capacity = 0;
    // Buffer and capacity persist across calls, and the buffer is freed once, after the first read
    // that fails.
    while (ReadBinaryString(&buffer, &capacity, is)) {
    }
    delete[] buffer;
  }
  return 0;
}
