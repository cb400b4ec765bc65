#pragma once
// Matrices a model keeps for its stored record and for the rare plot that
// shows them, parked in an unnamed scratch file of the temporary folder
// instead of in memory: a PCA model's cross-validated score sets hold a row
// per round and a column per observation for every component it fitted, as
// much as the fitted table itself after a few components, and the fit reads
// none of them again. Each matrix is written once, as its own record, and
// read back whole when it is asked for.
//
// Entries are numbered as the owner's vector of matrices (from 0). Copies of
// a store share its file, which goes with the last of them. A file that
// cannot be made leaves the matrix where it was (Park is false).
//
// The file is written by a thread of its own, so that the fit goes on while
// a matrix goes to the disk: Park hands the matrix over at once, and a read
// of the entry waits until it is written. An entry the file refuses stays
// in memory, where reads find it as they would have found it in the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

template <typename T>
class NCDataMatrix;

class ParkedMatrices {
public:
  ParkedMatrices();
  ParkedMatrices(const ParkedMatrices& other);
  ParkedMatrices& operator=(const ParkedMatrices& other);
  ~ParkedMatrices();

  // Hands m over to be written to the scratch file as entry index and
  // empties m; false, with m and the entry as they were, when m has fewer
  // cells than the parking size or no file can be made.
  bool Park(std::size_t index, NCDataMatrix<float>& m);
  bool IsParked(std::size_t index) const;
  // Returns once entry index is in the file (or kept in memory because the
  // file refused it): the writer has let go of its matrix by then.
  void WaitWritten(std::size_t index) const;
  // Entry index read back into m; the entry is then no longer parked. False
  // when the file cannot give it back (m is then left empty).
  bool Bring(std::size_t index, NCDataMatrix<float>& m);
  // A copy of the parked entry index in m, the entry staying parked.
  bool Read(std::size_t index, NCDataMatrix<float>& m) const;
  // The record of a matrix as a stream holds it, the size bytes at record
  // that stood at position there, parked as entry index unread: it is read
  // when asked for, from the position it had, and a record that does not
  // read then is not given back. False when the file fails.
  bool Keep(std::size_t index, const char* record, std::size_t size, std::int64_t position);
  // No entry is parked any more.
  void Forget();

  // Matrices of fewer cells than this stay in memory (1 << 19 unless set).
  static std::size_t GetParkingCells();
  static void SetParkingCells(std::size_t cells);

private:
  class ScratchFile;
  struct Entry;
  std::shared_ptr<ScratchFile> file;
  std::vector<std::shared_ptr<Entry>> entries;  // null: not parked
};
