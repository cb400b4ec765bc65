/*
 * Moves the round models of an OPLS cross-validation to and from a stream, so that fitting can be
 * continued later. WriteObject and ReadObject handle the tag and version and hand the payload to
 * UnLoad and ReLoad, which keep every list in its own numbered directory entry. The small helpers
 * above them put a count before the matrices of a list, and lists of lists nest that same layout.
 * Reading fills a temporary object first and moves its contents over once all entries have passed.
 */
#include "numeric/projection/OPLSCrossvalidationData.h"

#include <istream>
#include <ostream>

#include "numeric/containers/MissingValue.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamLight.h"
#include "utilities/bytestream/ByteStream.h"

const char* const OPLSCrossvalidationData::Magic = "OPLSCVD";

namespace {

typedef OPLSCrossvalidationData::Matrix Matrix;
typedef OPLSCrossvalidationData::MatrixList MatrixList;
typedef OPLSCrossvalidationData::MatrixListList MatrixListList;

bool WriteCount(std::size_t n, std::ostream& s) {
  const std::uint32_t count = static_cast<std::uint32_t>(n);
  return WriteFourBytes(&count, 1, s);
}

bool WriteList(const MatrixList& list, std::ostream& s) {
  if (!WriteCount(list.size(), s)) return false;
  // Stream failure is sticky, so one test after the loop catches a matrix that failed anywhere in
  // it.
  for (const Matrix& m : list) s << m;
  return !s.fail();
}

// Two rounds holding one and two matrices are written as 2, 1, m, 2, m, m.
bool WriteListList(const MatrixListList& lists, std::ostream& s) {
  if (!WriteCount(lists.size(), s)) return false;
  for (const MatrixList& list : lists)
    if (!WriteList(list, s)) return false;
  return !s.fail();
}

// The count comes from the stream: the list grows only with the matrices
// that were really read, so a damaged count cannot claim memory the stream
// does not back.
bool ReadList(MatrixList& list, std::istream& s) {
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, s)) return false;
  // From here on a failed read leaves a partly filled list, which is why ReLoad passes in the
  // lists of a temporary.
  list.clear();
  for (std::uint32_t k = 0; k < count; ++k) {
    Matrix m;
    s >> m;
    if (!s.good()) return false;
    list.push_back(m);
  }
  return true;
}

bool ReadListList(MatrixListList& lists, std::istream& s) {
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, s)) return false;
  lists.clear();
  for (std::uint32_t k = 0; k < count; ++k) {
    MatrixList list;
    if (!ReadList(list, s)) return false;
    lists.push_back(std::move(list));
  }
  return true;
}

// reader is a list function or a lambda with the same shape; an entry the directory does not have
// counts as a failed read.
template <class D, class Reader>
bool ReadEntry(D& destination, InputStreamDirectory& dir, unsigned short id, Reader reader) {
  std::istream* in = dir.GetInput(id);
  return in != nullptr && reader(destination, *in);
}

}  // namespace

OPLSCrossvalidationData::OPLSCrossvalidationData() = default;

OPLSCrossvalidationData::OPLSCrossvalidationData(int rounds, const Matrix& Y) {
  // A negative count would turn into a huge size_t, so -1 gives 0 rounds.
  const std::size_t r = rounds > 0 ? static_cast<std::size_t>(rounds) : 0;
  WSets.resize(r);
  PSets.resize(r);
  CSets.resize(r);
  WOSet.resize(r);
  POSet.resize(r);
  COSet.resize(r);
  SSY = NCDataVector<float>(Y.SizeColumns());
  // Columns count from 1. The sum is narrowed to float, and one outside the float range is stored
  // as the missing value.
  for (int j = 1; j <= Y.SizeColumns(); ++j) SSY(j, NCFiniteOrMisVal<float>(Y.GetColumnSS(j, 0.0)));
}

OPLSCrossvalidationData::~OPLSCrossvalidationData() = default;

void OPLSCrossvalidationData::clear() {
  WSets.clear();
  PSets.clear();
  CSets.clear();
  WOSet.clear();
  POSet.clear();
  COSet.clear();
  SSY.Clear();
}

bool OPLSCrossvalidationData::WriteObject(std::ostream& s) const {
  if (!UStreamLight::WriteMagicStringAndVersionNumber(s, version, magic)) return false;
  return UnLoad(s);
}

bool OPLSCrossvalidationData::ReadObject(std::istream& s) {
  // Read into a local, so that a wrong magic leaves versionRead untouched.
  std::uint16_t read = 0;
  if (!UStreamLight::CheckMagicStringAndVersionNumber(s, read, Magic)) return false;
  versionRead = read;
  return ReLoad(s);
}

bool OPLSCrossvalidationData::UnLoad(std::ostream& s) const {
  OutputStreamDirectory dir(s, 11);
  // The entry numbers must match those in ReLoad: entries 1 to 3 share one layout, so swapped
  // numbers would still read without an error.
  WriteListList(WSets, dir.GetOutput(1));
  WriteListList(PSets, dir.GetOutput(2));
  WriteListList(CSets, dir.GetOutput(3));
  WriteList(WOSet, dir.GetOutput(4));
  WriteList(POSet, dir.GetOutput(5));
  WriteList(COSet, dir.GetOutput(6));
  dir.GetOutput(7) << SSY;
  dir.Close();
  return !s.fail();
}

bool OPLSCrossvalidationData::ReLoad(std::istream& s) {
  InputStreamDirectory dir(s);
  OPLSCrossvalidationData read;
  NCDataVector<float>& ssy = read.SSY;
  const bool whole = ReadEntry(read.WSets, dir, 1, ReadListList) && ReadEntry(read.PSets, dir, 2, ReadListList) &&
                     ReadEntry(read.CSets, dir, 3, ReadListList) && ReadEntry(read.WOSet, dir, 4, ReadList) &&
                     ReadEntry(read.POSet, dir, 5, ReadList) && ReadEntry(read.COSet, dir, 6, ReadList) &&
                     ReadEntry(ssy, dir, 7, [](NCDataVector<float>& v, std::istream& in) {
                       in >> v;
                       return in.good();
                     });
  if (!whole) return false;
  dir.Close();
  if (s.fail()) return false;
  // SizeRounds looks at WSets alone, so the other lists must agree with it: 7 rounds there and 6
  // in WOSet is refused.
  const std::size_t r = read.WSets.size();
  if (read.PSets.size() != r || read.CSets.size() != r || read.WOSet.size() != r || read.POSet.size() != r ||
      read.COSet.size() != r)
    return false;
  // Nothing before this point changes the object's own lists.
  WSets.swap(read.WSets);
  PSets.swap(read.PSets);
  CSets.swap(read.CSets);
  WOSet.swap(read.WOSet);
  POSet.swap(read.POSet);
  COSet.swap(read.COSet);
  SSY = read.SSY;
  return true;
}
