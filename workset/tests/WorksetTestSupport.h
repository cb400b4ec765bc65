#pragma once
// Helpers of the workset tests: a project with named variables, terms built
// from variable IDs, batch observations, and objects written to and read
// from bytes.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/MemoryProject.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/scaling/TransformStruct.h"
#include "workset/spec/ColumnTerm.h"

namespace worksettest {

// The missing value, short for the tables of the tests.
inline constexpr float M = -99.0f;

// log10(x): transformation type Log with C1 = 1 and C2 = 0.
inline TransformStruct* Log10Transform() {
  auto* t = new TransformStruct;
  t->SetTransform(TransformE::Log);
  t->SetConstant(1, 1.0f);  // C1
  t->SetConstant(2, 0.0f);  // C2
  return t;
}

inline unsigned long AddQualitative(MemoryProject& project, const char* name,
                                    const std::vector<CString>& settings) {
  const NCStringVector names(settings);
  auto* info = new QualitativeVariableInfo(CString(name), &names, CString());
  project.variables.Add(info, nullptr);
  return info->GetUniqueID();
}

inline NCIntegralVector<unsigned long, 0> IDs(std::initializer_list<unsigned long> values) {
  NCIntegralVector<unsigned long, 0> v;
  for (unsigned long x : values) v.push_back(x);
  return v;
}

inline NCIntegralVector<int, -99> Ints(std::initializer_list<int> values) {
  NCIntegralVector<int, -99> v;
  for (int x : values) v.push_back(x);
  return v;
}

// A term of the given mothers, with lags and settings when given.
inline ColumnTerm Term(std::initializer_list<unsigned long> mothers, std::initializer_list<int> lags = {},
                       std::initializer_list<unsigned long> settings = {}) {
  const NCIntegralVector<int, -99> l = Ints(lags);
  const NCIntegralVector<unsigned long, 0> s = IDs(settings);
  return ColumnTerm(IDs(mothers), lags.size() ? &l : nullptr, settings.size() ? &s : nullptr);
}

// A matrix from rows.
inline NCDataMatrix<float> Matrix(const std::vector<std::vector<float>>& rows) {
  const int columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  NCDataMatrix<float> m(static_cast<int>(rows.size()), columns, 0.0f);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < columns; ++c) m(static_cast<int>(r) + 1, c + 1, rows[r][c]);
  return m;
}

inline std::vector<float> Column(const NCDataMatrix<float>& m, int c) {
  std::vector<float> out;
  for (int r = 1; r <= m.SizeRows(); ++r) out.push_back(m[r][c]);
  return out;
}

// The tag record of a class followed by the base record, as a class writes
// them ahead of its body.
inline void WriteHead(std::ostream& out, const std::string& tag, std::uint16_t version) {
  const std::uint16_t length = static_cast<std::uint16_t>(tag.size()), baseLength = 3, baseVersion = 1;
  out.write(reinterpret_cast<const char*>(&length), 2);
  out.write(tag.data(), static_cast<std::streamsize>(tag.size()));
  out.write(reinterpret_cast<const char*>(&version), 2);
  out.write(reinterpret_cast<const char*>(&baseLength), 2);
  out.write("USB", 3);
  out.write(reinterpret_cast<const char*>(&baseVersion), 2);
}

inline std::string Bytes(const UStreamBase& object) {
  std::ostringstream out(std::ios::binary);
  out << object;
  return out.good() ? out.str() : std::string();
}

inline bool ReadBytes(const std::string& bytes, UStreamBase& object) {
  std::istringstream in(bytes, std::ios::binary);
  in >> object;
  return in.good();
}

// Observations named r1.. whose second identifier is the batch name; the
// project's observations and batch settings take the batch from there.
inline NCIntegralVector<unsigned long, 0> AddBatchRows(MemoryProject& project, BatchImportSettings& settings,
                                                       const std::vector<const char*>& batchOfRow) {
  NCIntegralVector<unsigned long, 0> ids;
  for (std::size_t i = 0; i < batchOfRow.size(); ++i) {
    auto* info = new ObservationInfo(std::vector<CString>{CString(("r" + std::to_string(i + 1)).c_str()),
                                                          CString(batchOfRow[i])});
    project.observations.Add(info, nullptr);
    ids.push_back(info->GetUniqueID());
  }
  project.observations.SetBatchID(2);
  settings.SetBatchID(2);
  project.batchImportSettings = &settings;
  return ids;
}

}  // namespace worksettest
