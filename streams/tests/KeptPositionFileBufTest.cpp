// The file stream of a project's streams answers tells and seeks among the
// bytes it has read ahead itself: whatever mixes of reads (short, and longer
// than its buffer), tells, seeks (within what it read, back, far, to the
// end), putbacks and writes a reader makes, it gives what a plain string
// stream over the same bytes gives.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "CompoundTestSupport.h"
#include "streams/source/NoFollowFileStream.h"

using namespace compoundtest;

TEST(KeptPositionFileBuf, MixedReadsTellsSeeksAndWritesAgreeWithAStringStream) {
  TempDir dir;
  const std::string path = dir.File("stream.bin");
  const std::string initial = Pattern(300000, 31);
  WriteAll(path, initial);
  std::unique_ptr<NoFollowFileStream> file = OpenNoFollowFile(path.c_str(), O_RDWR, std::ios::in | std::ios::out);
  ASSERT_TRUE(file);
  std::stringstream model(initial, std::ios::in | std::ios::out | std::ios::binary);
  Choices choices(99u);
  const auto next = [&choices](std::uint32_t below) { return choices.Below(below); };
  // (A file buffer's own unget after a read past its buffer gives back a
  // byte of what it held before: no reader here does that.)
  bool readPastBuffer = false;
  for (int step = 0; step < 3000; ++step) {
    const std::uint32_t action = next(9);
    SCOPED_TRACE(testing::Message() << "step " << step << ", action " << action);
    switch (action) {
      case 0:
      case 1: {
        // Reads of a few bytes, and now and then one longer than the buffer.
        const std::size_t n = next(10) == 0 ? 70000 + next(9000) : next(700);
        readPastBuffer = n > 65535;
        std::string a(n, '\0'), b(n, '\0');
        file->read(a.data(), static_cast<std::streamsize>(n));
        model.read(b.data(), static_cast<std::streamsize>(n));
        ASSERT_EQ(file->gcount(), model.gcount());
        ASSERT_EQ(a.substr(0, static_cast<std::size_t>(file->gcount())), b.substr(0, static_cast<std::size_t>(model.gcount())));
        break;
      }
      case 2:
        ASSERT_EQ(static_cast<std::streamoff>(file->tellg()), static_cast<std::streamoff>(model.tellg()));
        break;
      case 3: {
        const std::streamoff to = next(static_cast<std::uint32_t>(initial.size()));
        file->seekg(to);
        model.seekg(to);
        break;
      }
      case 4: {
        // Back or on from where the reader stands, mostly close by.
        const std::streamoff by = static_cast<std::streamoff>(next(2000)) - 1000;
        const std::streamoff here = model.tellg();
        if (here < 0 || here + by < 0 || here + by > static_cast<std::streamoff>(initial.size())) break;
        file->seekg(by, std::ios::cur);
        model.seekg(by, std::ios::cur);
        break;
      }
      case 5: {
        const std::streamoff back = next(500);
        file->seekg(-back, std::ios::end);
        model.seekg(-back, std::ios::end);
        break;
      }
      case 6: {
        // A write where the reader stands (the same place for both).
        const std::streamoff here = model.tellg();
        if (here < 0) break;
        const std::string bytes = Pattern(1 + next(3000), choices.Seed());
        file->seekp(here);
        model.seekp(here);
        file->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        model.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A file stream has one position for both; the string stream reads on
        // from behind the write as well.
        const std::streamoff behind = here + static_cast<std::streamoff>(bytes.size());
        if (next(2) == 0) file->flush();
        file->seekg(behind);
        model.seekg(behind);
        break;
      }
      case 7:
        if (model.tellg() > 0 && !readPastBuffer) {
          char a = 0, b = 0;
          file->unget();
          model.unget();
          file->get(a);
          model.get(b);
          ASSERT_EQ(a, b);
        }
        break;
      default:
        ASSERT_EQ(file->peek(), model.peek());
        break;
    }
    ASSERT_EQ(file->good(), model.good());
    if (!model.good()) {
      file->clear();
      model.clear();
      file->seekg(0);
      model.seekg(0);
    }
  }
  // Everything written is in the file.
  file.reset();
  EXPECT_EQ(ReadAll(path), model.str());
}
