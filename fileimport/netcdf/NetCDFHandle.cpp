/*
 * Opens a netCDF file only after its signature and whole header have been checked, then wraps the
 * library's inquiry and read calls so that each reports failure by its return value. The header
 * walk runs on a separate stream before the library sees the file. Later reads compare the
 * requested start and count with the variable's shape before calling the library. The library id
 * is the shared state: it is -1 unless the file is open, and the methods test it directly or
 * through one another.
 */
#include "fileimport/netcdf/NetCDFHandle.h"

#include <netcdf.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

NetCDFHandle::NetCDFHandle(const char* path) {
  std::error_code error;
  // The error_code form keeps a bad path from throwing. Only this case sets the missing flag,
  // which lets callers tell an absent file from an unsuitable one.
  if (!path || !std::filesystem::is_regular_file(path, error)) {
    m_bMissingFile = true;
    return;
  }
  if (!HasClassicSignature(path) || !HeaderIsSound(path)) return;
  int id = -1;
  if (nc_open(path, NC_NOWRITE, &id) != NC_NOERR) return;
  int format = 0;
  if (nc_inq_format(id, &format) != NC_NOERR || (format != NC_FORMAT_CLASSIC && format != NC_FORMAT_64BIT_OFFSET)) {
    // m_id is not set yet, so the destructor would not release this id; it has to be closed here.
    nc_close(id);
    return;
  }
  m_id = id;
  m_fileSize = std::filesystem::file_size(path, error);
}

NetCDFHandle::~NetCDFHandle() { Close(); }

void NetCDFHandle::Close() {
  if (m_id >= 0) nc_close(m_id);
  // Resetting the id makes a second Close, or the destructor after Close, do nothing.
  m_id = -1;
}

bool NetCDFHandle::HasClassicSignature(const char* path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4];
  if (!in.read(magic, 4)) return false;
  return magic[0] == 'C' && magic[1] == 'D' && magic[2] == 'F' && (magic[3] == 1 || magic[3] == 2);
}

namespace {

// Walks the header of a classic or 64-bit-offset file without trusting any
// count: each list must fit the bytes left in the file before the library
// sizes anything by it.
class NetCDFHeaderWalk {
public:
  // The stream is held by reference and must outlive the walk. It has to stand at byte 0, since
  // position_ starts there and is counted by hand.
  NetCDFHeaderWalk(std::ifstream& in, std::uint64_t size) : in_(in), size_(size) {}

  bool Walk() {
    unsigned char magic[4];
    if (!Bytes(magic, 4)) return false;
    const bool offset64 = magic[3] == 2;
    // The record count is read only to move past it; its value is not checked.
    std::uint32_t records;
    if (!Word(records)) return false;
    std::uint32_t dimensions = 0;
    // Each dimension takes at least 8 bytes: a name length word and the dimension's own length.
    if (!List(0x0A, 8, dimensions)) return false;
    for (std::uint32_t d = 0; d < dimensions; ++d) {
      std::uint32_t length;
      if (!Name() || !Word(length)) return false;
    }
    if (!Attributes()) return false;
    std::uint32_t variables = 0;
    if (!List(0x0B, 24, variables)) return false;
    for (std::uint32_t v = 0; v < variables; ++v) {
      std::uint32_t count, type, vsize, begin;
      // Each dimension id takes 4 bytes, so with 100 bytes left at most 25 are accepted. Dividing
      // the rest avoids a product that could overflow.
      if (!Name() || !Word(count) || count > Left() / 4) return false;
      for (std::uint32_t k = 0; k < count; ++k) {
        std::uint32_t id;
        // Ids index the dimension list, which is why that list must be read before the variables.
        if (!Word(id) || id >= dimensions) return false;
      }
      if (!Attributes() || !Word(type) || type < 1 || type > 6 || !Word(vsize) || !Word(begin)) return false;
      // Version 2 files store the data offset in 8 bytes. The second word is read just to keep the
      // position right for the next variable.
      if (offset64 && !Word(begin)) return false;
    }
    return true;
  }

private:
  // Cannot wrap below zero, because Bytes and Skip compare their count with it before position_
  // moves.
  std::uint64_t Left() const { return size_ - position_; }
  bool Bytes(unsigned char* bytes, std::uint64_t count) {
    if (count > Left()) return false;
    if (!in_.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count))) return false;
    position_ += count;
    return true;
  }
  bool Skip(std::uint64_t count) {
    // Seeking past the end of a file need not fail, so this comparison is what detects a truncated
    // one.
    if (count > Left()) return false;
    position_ += count;
    in_.seekg(static_cast<std::streamoff>(position_));
    return static_cast<bool>(in_);
  }
  bool Word(std::uint32_t& value) {
    unsigned char b[4];
    if (!Bytes(b, 4)) return false;
    // Header words are stored high byte first: 00 00 01 02 gives 258 on any host.
    value = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    return true;
  }
  bool Name() {
    std::uint32_t length;
    // Names are padded to 4 bytes, so length 5 skips 8. Widening first keeps a length near the
    // 32-bit limit from wrapping to a small skip.
    return Word(length) && Skip((std::uint64_t(length) + 3) / 4 * 4);
  }
  // A tag and a count of elements of at least minimum bytes each, or the
  // two zero words of an absent list.
  bool List(std::uint32_t tag, std::uint64_t minimum, std::uint32_t& count) {
    std::uint32_t found;
    if (!Word(found) || !Word(count)) return false;
    if (found == 0) return count == 0;
    return found == tag && count <= Left() / minimum;
  }
  bool Attributes() {
    std::uint32_t attributes = 0;
    if (!List(0x0C, 12, attributes)) return false;
    for (std::uint32_t a = 0; a < attributes; ++a) {
      std::uint32_t type, count;
      if (!Name() || !Word(type) || !Word(count)) return false;
      // Bytes per element, indexed by type code; entry 0 is a placeholder. Three 2-byte values
      // take 6 bytes and are skipped as 8.
      static const std::uint64_t sizes[] = {0, 1, 1, 2, 4, 4, 8};
      if (type < 1 || type > 6) return false;
      if (!Skip((std::uint64_t(count) * sizes[type] + 3) / 4 * 4)) return false;
    }
    return true;
  }

  std::ifstream& in_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

}  // namespace

bool NetCDFHandle::HeaderIsSound(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(path, error);
  // Walk runs only if the stream opened and the size is known. It covers the header alone, not
  // whether the data it points to is present.
  return in && !error && NetCDFHeaderWalk(in, size).Walk();
}

int NetCDFHandle::DimensionId(const char* name) const {
  int id = -1;
  if (m_id < 0 || nc_inq_dimid(m_id, name, &id) != NC_NOERR) return -1;
  return id;
}

int NetCDFHandle::VariableId(const char* name) const {
  int id = -1;
  if (m_id < 0 || nc_inq_varid(m_id, name, &id) != NC_NOERR) return -1;
  return id;
}

bool NetCDFHandle::DimensionLength(const char* name, std::size_t& length) const {
  const int id = DimensionId(name);
  return id >= 0 && nc_inq_dimlen(m_id, id, &length) == NC_NOERR;
}

bool NetCDFHandle::HasAttribute(int variable, const char* name) const {
  // Asking for the length proves existence whatever the attribute's type, so a numeric attribute
  // counts too.
  std::size_t length = 0;
  return m_id >= 0 && nc_inq_attlen(m_id, variable < 0 ? NC_GLOBAL : variable, name, &length) == NC_NOERR;
}

bool NetCDFHandle::TextAttribute(int variable, const char* name, std::string& text) const {
  if (m_id < 0) return false;
  const int owner = variable < 0 ? NC_GLOBAL : variable;
  nc_type type = NC_NAT;
  std::size_t length = 0;
  if (nc_inq_att(m_id, owner, name, &type, &length) != NC_NOERR || type != NC_CHAR) return false;
  std::string value(length, '\0');
  if (length && nc_get_att_text(m_id, owner, name, value.data()) != NC_NOERR) return false;
  // Stored text may carry padding zeros or no terminator at all; the string supplies its own. Five
  // bytes holding "min" and two zeros become "min". The caller's text changes only on success.
  value.resize(std::strlen(value.c_str()));
  text = value;
  return true;
}

bool NetCDFHandle::VariableShape(int variable, std::vector<std::size_t>& lengths) const {
  int count = 0;
  if (m_id < 0 || variable < 0 || nc_inq_varndims(m_id, variable, &count) != NC_NOERR || count < 0 ||
      count > NC_MAX_VAR_DIMS)
    return false;
  std::vector<int> dimensions(static_cast<std::size_t>(count));
  if (count && nc_inq_vardimid(m_id, variable, dimensions.data()) != NC_NOERR) return false;
  // A scalar yields an empty list and true. If a later inquiry fails, the list is left partly
  // filled, so use it only after true.
  lengths.assign(static_cast<std::size_t>(count), 0);
  for (int k = 0; k < count; ++k)
    if (nc_inq_dimlen(m_id, dimensions[static_cast<std::size_t>(k)], &lengths[static_cast<std::size_t>(k)]) !=
        NC_NOERR)
      return false;
  return true;
}

int NetCDFHandle::VariableType(int variable) const {
  nc_type type = NC_NAT;
  if (m_id < 0 || variable < 0 || nc_inq_vartype(m_id, variable, &type) != NC_NOERR) return 0;
  return type;
}

namespace {

// The start and count fit the variable's shape.
bool NetCDFSlabFits(const NetCDFHandle& handle, int variable, const std::vector<std::size_t>& start,
                    const std::vector<std::size_t>& count) {
  // The rest is computed by subtraction so that start plus count cannot overflow. With length 10
  // and start 8, a count of 3 exceeds the 2 left and is refused.
  std::vector<std::size_t> shape;
  if (!handle.VariableShape(variable, shape) || shape.size() != start.size() || shape.size() != count.size())
    return false;
  for (std::size_t k = 0; k < shape.size(); ++k)
    if (start[k] > shape[k] || count[k] > shape[k] - start[k]) return false;
  return true;
}

}  // namespace

bool NetCDFHandle::ReadDoubles(int variable, const std::vector<std::size_t>& start,
                               const std::vector<std::size_t>& count, double* values) const {
  if (!NetCDFSlabFits(*this, variable, start, count)) return false;
  // The buffer must have room for the product of all counts; nothing here can check that.
  return nc_get_vara_double(m_id, variable, start.data(), count.data(), values) == NC_NOERR;
}

bool NetCDFHandle::ReadFloats(int variable, const std::vector<std::size_t>& start,
                              const std::vector<std::size_t>& count, float* values) const {
  if (!NetCDFSlabFits(*this, variable, start, count)) return false;
  // A stored value too large for a float makes the library report an error, so the result is
  // false.
  return nc_get_vara_float(m_id, variable, start.data(), count.data(), values) == NC_NOERR;
}

bool NetCDFHandle::ReadLong(int variable, std::size_t index, long& value) const {
  std::vector<std::size_t> shape;
  if (!VariableShape(variable, shape) || shape.size() != 1 || index >= shape[0]) return false;
  return nc_get_var1_long(m_id, variable, &index, &value) == NC_NOERR;
}

bool NetCDFHandle::ReadTextRow(int variable, std::size_t index, std::size_t length, std::string& text) const {
  if (VariableType(variable) != NC_CHAR) return false;
  // Two entries each, so the shape check also refuses variables that are not two-dimensional, and
  // a length beyond the row width.
  const std::vector<std::size_t> start = {index, 0}, count = {1, length};
  if (!NetCDFSlabFits(*this, variable, start, count)) return false;
  std::string value(length, '\0');
  if (length && nc_get_vara_text(m_id, variable, start.data(), count.data(), value.data()) != NC_NOERR) return false;
  value.resize(std::strlen(value.c_str()));
  text = value;
  return true;
}

bool NetCDFHandle::FirstValue(int variable, double& value) const {
  std::vector<std::size_t> shape;
  if (!VariableShape(variable, shape)) return false;
  for (std::size_t length : shape)
    if (length == 0) return false;
  const std::vector<std::size_t> start(shape.size(), 0), count(shape.size(), 1);
  const std::size_t zero = 0;
  // A scalar has empty start and count vectors, whose data pointer may be null, so the address of
  // a real zero is passed instead.
  return nc_get_vara_double(m_id, variable, shape.empty() ? &zero : start.data(), shape.empty() ? &zero : count.data(),
                            &value) == NC_NOERR;
}
