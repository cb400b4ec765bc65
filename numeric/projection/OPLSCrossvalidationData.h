#pragma once
// What the rounds of an OPLS cross-validation need in order to be continued
// with further orthogonal components: per round, the weight, loading and
// Y-loading lists of its predictive fits and its orthogonal weights,
// loadings and Y loadings; and the column sums of squares of the full Y
// block.
//
// Stored as the light record "OPLSCVD" version 1 (2-byte length, the magic,
// 2-byte version), then a stream directory with room for 11 entries: the
// three lists of lists (entries 1 to 3, each a 4-byte round count and per
// round a 4-byte count and the "NCDM" records), the three per-round lists
// (4 to 6, a 4-byte count and the records) and the sums of squares as an
// "NCDV" record (7).
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class OPLSCrossvalidationData {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef std::vector<Matrix> MatrixList;
  typedef std::vector<MatrixList> MatrixListList;

  static constexpr std::uint16_t Version = 1;
  static const char* const Magic;

  OPLSCrossvalidationData();
  // rounds empty entries in each list; SSY from the columns of Y.
  OPLSCrossvalidationData(int rounds, const Matrix& Y);
  OPLSCrossvalidationData(const OPLSCrossvalidationData&) = default;
  OPLSCrossvalidationData& operator=(const OPLSCrossvalidationData&) = default;
  ~OPLSCrossvalidationData();

  void clear();

  // The tagged record. ReadObject refuses another magic, a missing entry, a
  // failed read or lists that do not hold the same number of rounds, and
  // then leaves the object as it was; it never throws.
  bool WriteObject(std::ostream& s) const;
  bool ReadObject(std::istream& s);
  // The directory alone, for a caller that writes and checks the magic and
  // version itself.
  bool UnLoad(std::ostream& s) const;
  bool ReLoad(std::istream& s);

  int SizeRounds() const { return static_cast<int>(WSets.size()); }
  std::uint16_t GetVersionRead() const { return versionRead; }
  std::uint16_t GetVersion() const { return version; }

  MatrixListList WSets;
  MatrixListList PSets;
  MatrixListList CSets;
  MatrixList WOSet;
  MatrixList POSet;
  MatrixList COSet;
  NCDataVector<float> SSY;

 private:
  std::uint16_t versionRead = 0;
  std::uint16_t version = Version;
  const char* magic = Magic;
};
