#pragma once
// One netCDF file open read-only through the library's netCDF-3 calls, which
// report every failure as an error code: nothing is printed and the process
// never ends on a library error. Only classic and 64-bit-offset files are
// opened; HDF5-based files (netCDF-4, MAT 7.3) are not this format. Texts are
// read whole, whatever their length. Every forward answers a failure while no
// file is open.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NetCDFHandle {
public:
  // Opens path read-only; IsOpen tells whether it worked.
  explicit NetCDFHandle(const char* path);
  NetCDFHandle(const NetCDFHandle&) = delete;
  NetCDFHandle& operator=(const NetCDFHandle&) = delete;
  ~NetCDFHandle();

  bool IsOpen() const { return m_id >= 0; }
  bool MissingFile() const { return m_bMissingFile; }
  int Id() const { return m_id; }
  void Close();

  // The file starts with the signature of a classic or 64-bit-offset file.
  static bool HasClassicSignature(const char* path);
  // Every count of the header fits the bytes left in the file.
  static bool HeaderIsSound(const char* path);
  // The size of the open file in bytes.
  std::uint64_t FileSize() const { return m_fileSize; }

  // -1 when the dimension or variable does not exist.
  int DimensionId(const char* name) const;
  int VariableId(const char* name) const;
  // The length of a dimension; false when it does not exist.
  bool DimensionLength(const char* name, std::size_t& length) const;
  // Whether a global attribute (variable -1) or a variable's attribute exists.
  bool HasAttribute(int variable, const char* name) const;
  // A text attribute, whole, cut at its first zero byte; false when missing
  // or not text.
  bool TextAttribute(int variable, const char* name, std::string& text) const;
  // The dimension lengths of a variable; false when it does not exist.
  bool VariableShape(int variable, std::vector<std::size_t>& lengths) const;
  // The netCDF type of a variable; 0 when it does not exist.
  int VariableType(int variable) const;
  // Values of a hyperslab converted to double / float; false on any error.
  bool ReadDoubles(int variable, const std::vector<std::size_t>& start, const std::vector<std::size_t>& count,
                   double* values) const;
  bool ReadFloats(int variable, const std::vector<std::size_t>& start, const std::vector<std::size_t>& count,
                  float* values) const;
  bool ReadLong(int variable, std::size_t index, long& value) const;
  // The first value of a variable of any shape (a scalar's only value).
  bool FirstValue(int variable, double& value) const;
  // Row `index` of a two-dimensional text variable, whole, cut at its first
  // zero byte.
  bool ReadTextRow(int variable, std::size_t index, std::size_t length, std::string& text) const;

private:
  int m_id = -1;
  std::uint64_t m_fileSize = 0;
  bool m_bMissingFile = false;
};
