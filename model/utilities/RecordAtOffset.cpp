#include "model/utilities/RecordAtOffset.h"

#include <ostream>
#include <streambuf>
#include <string>

#include "streams/persist/UStreamBase.h"

namespace {

// Memory standing in for a stream from the position base on.
class MemoryAtOffset : public std::streambuf {
public:
  explicit MemoryAtOffset(std::streamoff base) : base(base) {}
  const std::string& Bytes() const { return bytes; }

protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t count = static_cast<std::size_t>(n);
    if (at + count > bytes.size()) bytes.resize(at + count);
    bytes.replace(at, count, s, count);
    at += count;
    return n;
  }
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    off_type from = static_cast<off_type>(at);
    if (dir == std::ios_base::beg) from = -static_cast<off_type>(base);
    if (dir == std::ios_base::end) from = static_cast<off_type>(bytes.size());
    return Seek(from + off, which);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return Seek(static_cast<off_type>(position) - static_cast<off_type>(base), which);
  }

private:
  // Positions before base belong to the stream, not to the record.
  pos_type Seek(off_type relative, std::ios_base::openmode which) {
    if ((which & std::ios_base::out) == 0 || relative < 0 || static_cast<std::size_t>(relative) > bytes.size())
      return pos_type(off_type(-1));
    at = static_cast<std::size_t>(relative);
    return pos_type(static_cast<off_type>(base) + relative);
  }
  std::streamoff base;
  std::string bytes;
  std::size_t at = 0;
};

}  // namespace

void WriteRecordAtOffset(std::ostream& s, const UStreamBase& object) {
  const std::streampos here = s.tellp();
  if (here == std::streampos(-1)) {
    s << object;
    return;
  }
  MemoryAtOffset record(static_cast<std::streamoff>(here));
  std::ostream out(&record);
  out << object;
  if (!out.good()) {
    s.setstate(std::ios::badbit);
    return;
  }
  s.write(record.Bytes().data(), static_cast<std::streamsize>(record.Bytes().size()));
}
