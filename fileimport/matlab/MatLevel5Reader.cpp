/*
 * Reads a level 5 MAT file into a spreadsheet sink in three passes: the file's elements are parsed
 * into a list of arrays, the arrays are given places in one table, and then their cells are set.
 * Open has to come first, since it finds the byte order that all later numbers are assembled by.
 * An array keeps its element's bytes in memory, inflated where needed, with the positions of its
 * values in them, so the last pass no longer touches the file. Problems met during a read are
 * thrown as one internal type, which Read turns into a status and a text.
 */
#include "fileimport/matlab/MatLevel5Reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <limits>

#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/filter/zlib.hpp>
#include <boost/iostreams/filtering_streambuf.hpp>

#include "fileimport/SpreadsheetData.h"
#include "fileimport/matlab/MatFile.h"
#include "platform/classlib/Utf8Append.h"

namespace {

// Data types of level 5 elements.
enum Mat5Type : std::uint32_t {
  // These are the numbers stored in the file's tags, so they must keep their values. A number not
  // listed here has no element size and is refused as an unknown type.
  kMiInt8 = 1,
  kMiUInt8 = 2,
  kMiInt16 = 3,
  kMiUInt16 = 4,
  kMiInt32 = 5,
  kMiUInt32 = 6,
  kMiSingle = 7,
  kMiDouble = 9,
  kMiInt64 = 12,
  kMiUInt64 = 13,
  kMiMatrix = 14,
  kMiCompressed = 15,
  kMiUtf8 = 16,
  kMiUtf16 = 17,
};

// Array classes of the flags word.
constexpr int kMxCellClass = 1;
constexpr int kMxStructClass = 2;
constexpr int kMxObjectClass = 3;
constexpr int kMxCharClass = 4;
constexpr int kMxSparseClass = 5;
constexpr int kMxLastNumericClass = 15;
constexpr std::uint32_t kMat5ComplexFlag = 0x0800;

// zlib cannot expand data by more than about 1032 to 1: a compressed element
// whose tag claims more holds no such content.
constexpr std::uint64_t kMaxInflationRatio = 1100;
// A sparse array becomes a dense block of the table: one no table can hold is
// refused before any cell is set.
constexpr std::uint64_t kMaxSparseCells = std::uint64_t(1) << 24;

// Leaves the reading with a MAT status, or 1033 with a text.
struct Mat5Failure {
  // Not derived from std::exception, so Read needs a separate handler for it. The text stays empty
  // unless the status is 1033.
  int status;
  std::string text;
};

[[noreturn]] void FailMat5(int status) { throw Mat5Failure{status, std::string()}; }
[[noreturn]] void FailMat5Text(const char* text) { throw Mat5Failure{MatFile::StatusArrayProblem, text}; }

// The width in bytes of one stored value, or 0 for anything that is not a plain value, such as a
// matrix. UTF-8 gives 1, the size of its unit and not of a character, so the callers that want
// numbers refuse that type themselves.
std::uint32_t Mat5ElementSize(std::uint32_t type) {
  switch (type) {
    case kMiInt8: case kMiUInt8: case kMiUtf8: return 1;
    case kMiInt16: case kMiUInt16: case kMiUtf16: return 2;
    case kMiInt32: case kMiUInt32: case kMiSingle: return 4;
    case kMiDouble: case kMiInt64: case kMiUInt64: return 8;
    default: return 0;
  }
}

// Bounded reads of one element's bytes in the file's byte order.
class Mat5Cursor {
public:
  // Only a reference to the bytes is kept, so the vector must outlive the cursor.
  Mat5Cursor(const std::vector<unsigned char>& bytes, bool reversed) : bytes_(bytes), reversed_(reversed) {}

  std::uint64_t Unsigned(std::size_t position, std::size_t width) const {
    // The position is tested first, because the subtraction after it would wrap around for a
    // position past the end.
    if (position > bytes_.size() || width > bytes_.size() - position) FailMat5(MatFile::StatusBadMatrix);
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < width; ++k) {
      // The loop takes the most significant byte first. Reversed files store that byte first, the
      // others store it last: 0E 00 00 00 in a normal file and 00 00 00 0E in a reversed one both
      // give 14.
      const std::size_t at = reversed_ ? position + k : position + width - 1 - k;
      value = value << 8 | bytes_[at];
    }
    return value;
  }
  std::uint32_t U32(std::size_t position) const { return static_cast<std::uint32_t>(Unsigned(position, 4)); }

  // A tag at position: its type, its byte count and where its data lies;
  // next receives where the following subelement starts.
  void Tag(std::size_t position, std::uint32_t& type, std::uint32_t& count, std::size_t& data,
           std::size_t& next) const {
    const std::uint32_t first = U32(position);
    // A nonzero upper half marks the short form, where type, count and up to four data bytes share
    // eight bytes. For example 0x00040001 is type 1 with 4 bytes of data, which start at position
    // + 4.
    if (first >> 16) {
      type = first & 0xFFFF;
      count = first >> 16;
      if (count > 4) FailMat5(MatFile::StatusBadMatrix);
      data = position + 4;
      next = position + 8;
    } else {
      type = first;
      count = U32(position + 4);
      data = position + 8;
      // Data is padded to a multiple of eight, so 5 bytes of data put the next tag 8 bytes after
      // the data's start. The padding is not part of the check below; if next lies past the end,
      // reading the tag there fails.
      next = data + ((std::size_t(count) + 7) & ~std::size_t(7));
    }
    if (data > bytes_.size() || count > bytes_.size() - data) FailMat5(MatFile::StatusBadMatrix);
  }

  // One value of an element type as a number.
  double Value(std::size_t position, std::uint32_t type) const {
    switch (type) {
      // The narrowing cast restores the sign that the unsigned assembly drops: 0xFF becomes -1.
      case kMiInt8: return static_cast<std::int8_t>(Unsigned(position, 1));
      case kMiUInt8: return static_cast<double>(Unsigned(position, 1));
      case kMiInt16: return static_cast<std::int16_t>(Unsigned(position, 2));
      case kMiUInt16: return static_cast<double>(Unsigned(position, 2));
      case kMiInt32: return static_cast<std::int32_t>(Unsigned(position, 4));
      case kMiUInt32: return static_cast<double>(Unsigned(position, 4));
      case kMiSingle: {
        const std::uint32_t bits = U32(position);
        float value;
        // The assembled bits are copied into the float, not converted as a number, so the file's
        // byte order is already settled at this point.
        std::memcpy(&value, &bits, 4);
        return value;
      }
      case kMiDouble: {
        const std::uint64_t bits = Unsigned(position, 8);
        double value;
        std::memcpy(&value, &bits, 8);
        return value;
      }
      case kMiInt64: return static_cast<double>(static_cast<std::int64_t>(Unsigned(position, 8)));
      case kMiUInt64: return static_cast<double>(static_cast<std::int64_t>(Unsigned(position, 8)));
      default: FailMat5(MatFile::StatusUnknownType);
    }
  }
  // Keeps all 64 bits. Value returns a double, which is exact for whole numbers only up to 2 to
  // the 53rd, so full 64-bit arrays are read through this method instead.
  std::int64_t Integer64(std::size_t position) const { return static_cast<std::int64_t>(Unsigned(position, 8)); }

private:
  const std::vector<unsigned char>& bytes_;
  bool reversed_;
};

// The characters of a text array as code points, whatever unit holds them:
// bytes, 16-bit units (UTF-16 surrogates joined) or UTF-8.
std::vector<std::uint32_t> Mat5CodePoints(const Mat5Cursor& cursor, std::size_t position, std::uint32_t bytes,
                                          std::uint32_t type) {
  std::vector<std::uint32_t> codes;
  if (type == kMiUtf8) {
    std::size_t k = 0;
    while (k < bytes) {
      const std::uint32_t lead = static_cast<std::uint32_t>(cursor.Unsigned(position + k, 1));
      // The leading bits of the first byte tell how many bytes follow. For C3 A9 one byte follows,
      // the lead leaves 3, and 3 shifted by six bits with 0x29 added gives 0xE9. A byte that
      // cannot start a character gives -1 and ends up as U+FFFD.
      int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
      std::uint32_t code = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
      ++k;
      for (int e = 0; e < extra; ++e, ++k) {
        if (k >= bytes) {
          extra = -1;
          break;
        }
        const std::uint32_t next = static_cast<std::uint32_t>(cursor.Unsigned(position + k, 1));
        // The byte that breaks a sequence is not consumed: the loop is left before k advances, so
        // that byte is decoded next as a possible start of its own character.
        if ((next & 0xC0) != 0x80) {
          extra = -1;
          break;
        }
        code = code << 6 | (next & 0x3F);
      }
      codes.push_back(extra < 0 ? 0xFFFD : code);
    }
    return codes;
  }
  if (type == kMiUInt16 || type == kMiUtf16 || type == kMiInt16) {
    const std::size_t units = bytes / 2;
    for (std::size_t k = 0; k < units; ++k) {
      std::uint32_t unit = static_cast<std::uint32_t>(cursor.Unsigned(position + 2 * k, 2));
      // A high surrogate is joined only if a low one follows within the text: D83D and DE00 give
      // 0x10000 + 0xF400 + 0x200, which is 0x1F600. The additional step of k passes over the
      // second unit.
      if (unit >= 0xD800 && unit < 0xDC00 && k + 1 < units) {
        const std::uint32_t low = static_cast<std::uint32_t>(cursor.Unsigned(position + 2 * k + 2, 2));
        if (low >= 0xDC00 && low < 0xE000) {
          codes.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
          ++k;
          continue;
        }
      }
      // Surrogates still here have no partner and are not characters, so they are replaced by
      // U+FFFD.
      if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
      codes.push_back(unit);
    }
    return codes;
  }
  if (type == kMiUInt8 || type == kMiInt8) {
    // Each byte is its own code point. Signed bytes are read as unsigned too, so 0xE9 gives 233
    // and not a negative number.
    for (std::size_t k = 0; k < bytes; ++k)
      codes.push_back(static_cast<std::uint32_t>(cursor.Unsigned(position + k, 1)));
    return codes;
  }
  FailMat5(MatFile::StatusUnknownType);
}

// The position (from 1) of the first array whose name begins with prefix, or 0.
int Mat5FindRole(const std::vector<MatLevel5Reader::Array>& arrays, const char* prefix) {
  // Exactly six characters are compared, with case, so a name such as VARNAMES matches VARNAM.
  // Only the first match gets the role; a later array with the same prefix is treated like any
  // other array.
  for (std::size_t k = 0; k < arrays.size(); ++k)
    if (arrays[k].name.compare(0, 6, prefix) == 0) return static_cast<int>(k) + 1;
  return 0;
}

}  // namespace

// Nothing is read here. The stream is held by reference and must outlive the reader.
MatLevel5Reader::MatLevel5Reader(std::istream& file, std::int64_t fileSize) : m_file(file), m_fileSize(fileSize) {}

int MatLevel5Reader::Open() {
  unsigned char header[128];
  m_file.clear();
  m_file.seekg(0);
  // A file too short for the 128-byte header cannot be of this level.
  if (!m_file.read(reinterpret_cast<char*>(header), sizeof header)) return MatFile::StatusNotMatFile;
  // The last two header bytes give the byte order. IM means the least significant byte comes
  // first; any other pair is read as most significant byte first.
  m_reversed = !(header[126] == 'I' && header[127] == 'M');
  return 0;
}

// The arrays are parsed and laid out before any cell is set, so a problem found in those passes
// leaves no cells in the sink. A failure while cells are being set leaves the earlier ones there,
// so the caller has to go by the returned status.
int MatLevel5Reader::Read(ReadSpreadSheetData* sink, std::string& problem) {
  try {
    // Clears what an earlier call left, which would otherwise be placed in the table a second
    // time.
    m_arrays.clear();
    ParseElements();
    Layout(sink);
    for (const Array& array : m_arrays) {
      if (array.sparse)
        ReadSparseArray(sink, array);
      else
        ReadFullArray(sink, array);
    }
    return 0;
  } catch (const Mat5Failure& failure) {
    problem = failure.text;
    return failure.status;
  } catch (const std::exception&) {
    // The decompressor's errors: a damaged deflate stream.
    return MatFile::StatusBadMatrix;
  }
}

// Returns the inflated element with its own 8-byte tag in front, the same form in which a plain
// matrix is loaded, so ParseArray handles both alike.
std::shared_ptr<const std::vector<unsigned char>> MatLevel5Reader::InflateElement(std::int64_t position,
                                                                                  std::uint32_t bytes) {
  std::vector<char> packed(bytes);
  m_file.clear();
  m_file.seekg(position);
  if (!m_file.read(packed.data(), bytes)) FailMat5(MatFile::StatusBadMatrix);
  boost::iostreams::filtering_streambuf<boost::iostreams::input> inflating;
  inflating.push(boost::iostreams::zlib_decompressor());
  // The source goes in last: it completes the chain, and reading can start only after that.
  inflating.push(boost::iostreams::array_source(packed.data(), packed.size()));
  std::istream in(&inflating);
  // Without this the stream would swallow the decompressor's exceptions and merely set its bad
  // bit. Now they pass through to Read.
  in.exceptions(std::ios::badbit);

  auto element = std::make_shared<std::vector<unsigned char>>(8);
  if (!in.read(reinterpret_cast<char*>(element->data()), 8)) FailMat5(MatFile::StatusBadMatrix);
  // The inner tag decides how much the element inflates to.
  const Mat5Cursor head(*element, m_reversed);
  const std::uint32_t first = head.U32(0);
  // A tag in short form holds its data within the eight bytes already read, so nothing more is
  // expected.
  const std::uint64_t declared = (first >> 16) ? 0 : head.U32(4);
  // The 64 added bytes leave room for very small elements: 100 packed bytes may declare up to 1100
  // * 164 = 180400 bytes.
  if (declared > kMaxInflationRatio * (std::uint64_t(bytes) + 64)) FailMat5(MatFile::StatusBadMatrix);
  // Grown as the data arrives, so a tag that lies costs no more memory than
  // the data that really follows.
  std::uint64_t done = 0;
  constexpr std::size_t kChunk = std::size_t(1) << 20;
  while (done < declared) {
    const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, declared - done));
    const std::size_t at = element->size();
    element->resize(at + step);
    in.read(reinterpret_cast<char*>(element->data() + at), static_cast<std::streamsize>(step));
    if (static_cast<std::size_t>(in.gcount()) != step) FailMat5(MatFile::StatusBadMatrix);
    done += step;
  }
  char extra;
  // The content must end where the inner tag says; even one byte more makes the element corrupt.
  if (in.read(&extra, 1)) FailMat5(MatFile::StatusBadMatrix);
  return element;
}

void MatLevel5Reader::ParseElements() {
  std::int64_t position = 128;
  // Elements start after the 128-byte header. Fewer than eight bytes left at the end cannot hold a
  // tag and are ignored.
  while (position + 8 <= m_fileSize) {
    unsigned char tagBytes[8];
    // A failed state left by an earlier read would make the seek and every read after it fail.
    m_file.clear();
    m_file.seekg(position);
    if (!m_file.read(reinterpret_cast<char*>(tagBytes), 8)) FailMat5(MatFile::StatusBadMatrix);
    const std::vector<unsigned char> tagVector(tagBytes, tagBytes + 8);
    const Mat5Cursor tag(tagVector, m_reversed);
    const std::uint32_t type = tag.U32(0);
    // The short form is not accepted for a top-level element.
    if (type >> 16) FailMat5(MatFile::StatusBadMatrix);
    const std::uint32_t bytes = tag.U32(4);
    // The loop condition keeps the right side from being negative. The check comes before the
    // count sizes any buffer, so a false count cannot cause a large allocation.
    if (bytes > m_fileSize - position - 8) FailMat5(MatFile::StatusBadMatrix);
    if (type == kMiCompressed) {
      ParseArray(InflateElement(position + 8, bytes));
    } else if (type == kMiMatrix) {
      auto element = std::make_shared<std::vector<unsigned char>>(std::size_t(8) + bytes);
      m_file.clear();
      m_file.seekg(position);
      if (!m_file.read(reinterpret_cast<char*>(element->data()), static_cast<std::streamsize>(element->size())))
        FailMat5(MatFile::StatusBadMatrix);
      ParseArray(element);
    } else {
      FailMat5(MatFile::StatusUnknownType);
    }
    // No padding is added here: the next tag is expected directly after the bytes this one
    // counted.
    position += 8 + std::int64_t(bytes);
  }
}

// The parts are read in a fixed order, each found through the next position the previous tag gave:
// flags, dimensions, name, for a sparse array the row indices and column starts, and last the
// values. Only positions and counts are recorded; the values are decoded once the table has been
// laid out.
void MatLevel5Reader::ParseArray(std::shared_ptr<const std::vector<unsigned char>> element) {
  const Mat5Cursor cursor(*element, m_reversed);
  std::uint32_t type, count;
  std::size_t data, next;
  cursor.Tag(0, type, count, data, next);
  if (type != kMiMatrix) FailMat5(MatFile::StatusUnknownType);
  // An empty element is what a writer leaves for a variable it cannot store.
  if (count == 0) return;
  Array array;
  array.element = element;

  cursor.Tag(data, type, count, data, next);
  if (type != kMiUInt32 || count != 8) FailMat5(MatFile::StatusBadMatrix);
  const std::uint32_t flags = cursor.U32(data);
  array.arrayClass = static_cast<int>(flags & 0xFF);
  if (array.arrayClass == kMxCellClass || array.arrayClass == kMxStructClass ||
      array.arrayClass == kMxObjectClass || array.arrayClass > kMxLastNumericClass || array.arrayClass == 0)
    FailMat5(MatFile::StatusUnknownType);
  if (flags & kMat5ComplexFlag) FailMat5Text("Can not handle imaginary data.");
  array.sparse = array.arrayClass == kMxSparseClass;

  cursor.Tag(next, type, count, data, next);
  if (type != kMiInt32 || count < 8) FailMat5(MatFile::StatusBadMatrix);
  // Each dimension takes four bytes, so a count of 12 means three dimensions, which a table cannot
  // show.
  if (count > 8) {
    if (array.sparse) FailMat5Text("A sparse matrix can not have more than two dimensions.");
    FailMat5(MatFile::StatusUnknownType);
  }
  array.rows = static_cast<std::int32_t>(cursor.U32(data));
  array.columns = static_cast<std::int32_t>(cursor.U32(data + 4));
  if (array.rows < 0 || array.columns < 0) FailMat5(MatFile::StatusBadMatrix);

  cursor.Tag(next, type, count, data, next);
  if (type != kMiInt8 && type != kMiUInt8) FailMat5(MatFile::StatusBadMatrix);
  array.name.assign(reinterpret_cast<const char*>(element->data() + data), count);
  // Cuts the name at its first zero byte, so that zeros stored as filling do not become part of
  // it.
  array.name.resize(std::strlen(array.name.c_str()));

  const std::uint64_t cells = std::uint64_t(array.rows) * std::uint64_t(array.columns);
  if (array.sparse) {
    // A sparse array is small in the file whatever its dimensions claim, so its byte count cannot
    // bound the table. 4096 by 4096 is just allowed.
    if (cells > kMaxSparseCells) FailMat5(MatFile::StatusBadMatrix);
    cursor.Tag(next, type, count, data, next);
    if (type != kMiInt32) FailMat5(MatFile::StatusBadMatrix);
    array.rowIndexPosition = data;
    array.rowIndexCount = count / 4;
    cursor.Tag(next, type, count, data, next);
    // There is one start more than there are columns, because the end of a column is the start of
    // the next one.
    if (type != kMiInt32 || count / 4 < std::uint64_t(array.columns) + 1) FailMat5(MatFile::StatusBadMatrix);
    array.columnStartPosition = data;
    array.columnStartCount = count / 4;
  }
  cursor.Tag(next, type, count, data, next);
  array.valueType = type;
  array.valuePosition = data;
  array.valueBytes = count;
  if (!array.sparse) {
    if (array.arrayClass == kMxCharClass) {
      // Checked when the characters are decoded: UTF-8 has no fixed width.
      if (type == kMiMatrix) FailMat5(MatFile::StatusUnknownType);
    } else {
      const std::uint32_t size = Mat5ElementSize(type);
      if (size == 0 || type == kMiUtf8) FailMat5(MatFile::StatusUnknownType);
      if (cells * size > count) FailMat5(MatFile::StatusBadMatrix);
    }
  }
  // An array of 0 by 5 becomes 0 by 0, so it adds neither rows nor columns to the table.
  if (cells == 0) array.rows = array.columns = 0;
  m_arrays.push_back(std::move(array));
}

// Gives every array its first cell, counted from 1. With VARNAM, OBSNAM and data arrays of 3 by 2
// and 4 by 2, the data starts at column 2 in rows 2 and 5, and the table has 3 columns and 1 + 3 +
// 4 = 8 rows.
void MatLevel5Reader::Layout(ReadSpreadSheetData* sink) {
  if (m_arrays.empty()) FailMat5Text("No data found.");
  // Roles are positions from 1, so 0 stands for a role no array has.
  const int varNam = Mat5FindRole(m_arrays, "VARNAM");
  const int varNum = Mat5FindRole(m_arrays, "VARNUM");
  const int obsNam = Mat5FindRole(m_arrays, "OBSNAM");
  const int obsNum = Mat5FindRole(m_arrays, "OBSNUM");
  auto isRole = [&](std::size_t k) {
    const int position = static_cast<int>(k) + 1;
    return position == varNam || position == varNum || position == obsNam || position == obsNum;
  };
  // Text arrays other than the names have no cells of their own.
  std::vector<Array> data, names;
  for (std::size_t k = 0; k < m_arrays.size(); ++k) {
    if (isRole(k))
      names.push_back(m_arrays[k]);
    else if (m_arrays[k].arrayClass != kMxCharClass)
      data.push_back(m_arrays[k]);
  }
  if (data.empty()) FailMat5Text("There is no data matrix.");
  // Several data arrays are placed one below the other, each from the
  // table's first data column: the file says which values it holds, and
  // nothing is asked.
  const Array& first = data.front();
  auto role = [&](int position) -> const Array* {
    return position ? &m_arrays[static_cast<std::size_t>(position - 1)] : nullptr;
  };
  // The names and numbers are compared with the first data array alone. A text array holds one
  // name per row, so VARNAM needs as many rows as the data has columns, while VARNUM needs as many
  // columns.
  if (const Array* a = role(varNam); a && a->rows != first.columns)
    FailMat5Text("Dimensions of VARNAM matrix and data matrix do not agree.");
  if (const Array* a = role(varNum); a && a->columns != first.columns)
    FailMat5Text("Dimensions of VARNUM matrix and data matrix do not agree.");
  if (const Array* a = role(obsNum); a && a->rows != first.rows)
    FailMat5Text("Dimensions of OBSNUM matrix and data matrix do not agree.");
  if (const Array* a = role(obsNam); a && a->rows != first.rows)
    FailMat5Text("Dimensions of OBSNAM matrix and data matrix do not agree.");

  const int left = (obsNam ? 1 : 0) + (obsNum ? 1 : 0);
  const int top = (varNam ? 1 : 0) + (varNum ? 1 : 0);
  std::int64_t rows = top, columns = 0;
  for (Array& array : data) {
    array.firstColumn = 1 + left;
    // The sum is kept in 64 bits and limited here so that the cast stays in range; a table that
    // really exceeds an int is refused after the loop.
    array.firstRow = static_cast<int>(std::min<std::int64_t>(rows + 1, std::numeric_limits<int>::max()));
    rows += array.rows;
    columns = std::max<std::int64_t>(columns, array.columns);
  }
  columns += left;
  if (rows > std::numeric_limits<int>::max() || columns > std::numeric_limits<int>::max())
    FailMat5(MatFile::StatusBadMatrix);
  for (Array& array : names) {
    if (array.name.compare(0, 6, "VARNAM") == 0) {
      array.firstColumn = 1 + left;
      array.firstRow = 1;
    } else if (array.name.compare(0, 6, "VARNUM") == 0) {
      array.firstColumn = 1 + left;
      // VARNUM moves down to the second row if VARNAM takes the first. In the same way OBSNUM, the
      // last case below, moves to the second column beside OBSNAM.
      array.firstRow = varNam ? 2 : 1;
    } else if (array.name.compare(0, 6, "OBSNAM") == 0) {
      array.firstColumn = 1;
      array.firstRow = 1 + top;
    } else {
      array.firstColumn = obsNam ? 2 : 1;
      array.firstRow = 1 + top;
    }
  }
  m_tableColumns = static_cast<int>(columns);
  m_tableRows = static_cast<int>(rows);
  // The sink gets its size before any cell is set, and SetCell uses the same two numbers as its
  // limits.
  sink->SetDataSize(m_tableColumns, m_tableRows);
  // Read in table order: the data first, then the names around them.
  m_arrays = std::move(data);
  m_arrays.insert(m_arrays.end(), names.begin(), names.end());
}

void MatLevel5Reader::SetCell(ReadSpreadSheetData* sink, int column, int row, double value, std::uint32_t type) {
  if (column < 1 || row < 1 || column > m_tableColumns || row > m_tableRows) return;
  // NaN and infinity are numbers of the file: the sink decides what a
  // table makes of them (its missing value), not the reader.
  if (!std::isfinite(value)) {
    sink->Set(column, row, value);
    return;
  }
  switch (type) {
    case kMiUInt32:
      // Goes to the sink as 64 bits, since 4294967295 does not fit an int. The narrower types in
      // the default case all do.
      sink->Set(column, row, static_cast<std::int64_t>(value));
      break;
    case kMiSingle: sink->Set(column, row, static_cast<float>(value)); break;
    case kMiDouble: sink->Set(column, row, value); break;
    case kMiInt64:
    case kMiUInt64: sink->Set(column, row, static_cast<std::int64_t>(value)); break;
    default: sink->Set(column, row, static_cast<int>(value)); break;
  }
}

// The stored type, not the array class, decides how a value is read and set: an array of doubles
// whose values are stored as bytes reaches the sink as ints.
void MatLevel5Reader::ReadFullArray(ReadSpreadSheetData* sink, const Array& array) {
  const Mat5Cursor cursor(*array.element, m_reversed);
  if (array.arrayClass == kMxCharClass || array.valueType == kMiUtf16) {
    SetNames(sink, array);
    return;
  }
  const std::uint32_t size = Mat5ElementSize(array.valueType);
  std::size_t position = array.valuePosition;
  for (int c = 0; c < array.columns; ++c) {
    // Values lie column by column, so rows form the inner loop. The position advances in the loop
    // header so that the continue below moves it on as well.
    for (int r = 0; r < array.rows; ++r, position += size) {
      if (array.valueType == kMiInt64 || array.valueType == kMiUInt64) {
        const int column = array.firstColumn + c, row = array.firstRow + r;
        if (column <= m_tableColumns && row <= m_tableRows)
          sink->Set(column, row, cursor.Integer64(position));
        continue;
      }
      SetCell(sink, array.firstColumn + c, array.firstRow + r, cursor.Value(position, array.valueType),
              array.valueType);
    }
  }
}

void MatLevel5Reader::SetNames(ReadSpreadSheetData* sink, const Array& array) {
  const bool variables = array.name.compare(0, 6, "VARNAM") == 0;
  const bool observations = array.name.compare(0, 6, "OBSNAM") == 0;
  // A VARNUM or OBSNUM array stored as text also arrives here and sets nothing.
  if (!variables && !observations) return;
  const Mat5Cursor cursor(*array.element, m_reversed);
  const std::vector<std::uint32_t> codes =
      Mat5CodePoints(cursor, array.valuePosition, array.valueBytes, array.valueType);
  const std::uint64_t rows = std::uint64_t(array.rows), columns = std::uint64_t(array.columns);
  if (codes.size() < rows * columns) FailMat5(MatFile::StatusBadMatrix);
  for (std::uint64_t k = 0; k < rows; ++k) {
    std::string name;
    for (std::uint64_t j = 0; j < columns; ++j) {
      // Characters are stored by column too, so a name is spread out with a step of rows. With 2
      // names of 3 characters, the second name is made of codes 1, 3 and 5.
      const std::uint32_t code = codes[k + j * rows];
      // A zero ends the name early; names shorter than the array's width may be filled with zeros.
      if (code == 0) break;
      utf8::AppendCodePoint(name, code);
    }
    const int column = variables ? array.firstColumn + static_cast<int>(k) : array.firstColumn;
    const int row = variables ? array.firstRow : array.firstRow + static_cast<int>(k);
    if (column <= m_tableColumns && row <= m_tableRows) sink->Set(column, row, name.c_str());
  }
}

// The values of column c are the entries from starts[c] up to but not including starts[c + 1].
// With starts 0, 1, 3 and row indices 2, 0, 1, the first column has one value in its third row,
// and the second has two, in its first and second rows.
void MatLevel5Reader::ReadSparseArray(ReadSpreadSheetData* sink, const Array& array) {
  const Mat5Cursor cursor(*array.element, m_reversed);
  if (array.valueType == kMiUInt16 || array.valueType == kMiUtf16)
    FailMat5Text("Text matrices can not be sparse.");
  const std::uint32_t size = Mat5ElementSize(array.valueType);
  // Also keeps a size of 0 from reaching the division below.
  if (size == 0 || array.valueType == kMiUtf8) FailMat5(MatFile::StatusUnknownType);
  std::vector<std::int32_t> starts(static_cast<std::size_t>(array.columns) + 1);
  for (std::size_t c = 0; c < starts.size(); ++c)
    starts[c] = static_cast<std::int32_t>(cursor.U32(array.columnStartPosition + 4 * c));
  const std::uint32_t stored = array.valueBytes / size;
  for (std::size_t c = 0; c + 1 < starts.size(); ++c)
    if (starts[c] < 0 || starts[c] > starts[c + 1]) FailMat5(MatFile::StatusBadMatrix);
  // Since the starts never decrease, checking the last one keeps every entry inside both the
  // values and the row indices. The unsigned cast turns a negative last start into a huge number,
  // which is refused too.
  if (std::uint32_t(starts.back()) > std::min(stored, array.rowIndexCount)) FailMat5(MatFile::StatusBadMatrix);

  // Cells without a stored entry are zero. They are filled first, because doing it afterwards
  // would overwrite the stored values.
  for (int c = 0; c < array.columns; ++c)
    for (int r = 0; r < array.rows; ++r) SetCell(sink, array.firstColumn + c, array.firstRow + r, 0.0, kMiInt32);
  for (int c = 0; c < array.columns; ++c) {
    for (std::int32_t k = starts[static_cast<std::size_t>(c)]; k < starts[static_cast<std::size_t>(c) + 1]; ++k) {
      const auto row = static_cast<std::int32_t>(cursor.U32(array.rowIndexPosition + 4 * std::size_t(k)));
      // Row indices count from 0. An entry outside the array is skipped, since its cell could
      // belong to another array of the table.
      if (row < 0 || row >= array.rows) continue;
      SetCell(sink, array.firstColumn + c, array.firstRow + row,
              cursor.Value(array.valuePosition + std::size_t(k) * size, array.valueType), array.valueType);
    }
  }
}
