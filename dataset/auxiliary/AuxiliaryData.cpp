/*
 * Keeps a dataset's model-derived columns in a multimap from model number to shared records, each
 * tied by ID to a variable in the dataset's variable list. Adding registers the variable first and
 * then files a record under its ID; removing a model's data deletes both. Reads by model walk the
 * records under 0 before the model's own, so counts, IDs and matrix rows agree in order. Counts
 * and ID lists are cached per model until records are added or removed. Streaming writes version 2
 * and reads versions 1 and 2 into the same map.
 */
#include "dataset/auxiliary/AuxiliaryData.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "dataset/descriptors/DirectoryEntries.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "platform/ncutil/NCError.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

OV_DEFINE_USTREAMABLE_DATA(AuxiliaryData, 2, "AuxiliaryData")

AuxiliaryData::AuxiliaryData(NCVariables* variables) : m_variables(variables) {}

// The stream base is built afresh and m_started stays false, so a copy made while the original is
// being streamed does not inherit its started state.
AuxiliaryData::AuxiliaryData(const AuxiliaryData& other)
    : UStreamBase(),
      m_records(other.m_records),
      m_variables(other.m_variables),
      m_idCache(other.m_idCache),
      m_sizeCache(other.m_sizeCache) {}

AuxiliaryData& AuxiliaryData::operator=(const AuxiliaryData& other) {
  if (this != &other) {
    m_records = other.m_records;
    m_variables = other.m_variables;
    m_idCache = other.m_idCache;
    m_sizeCache = other.m_sizeCache;
  }
  return *this;
}

AuxiliaryData::~AuxiliaryData() = default;

// The caches are filled by const getters. A method that adds or removes records must call this, or
// SizeModel and GetAuxiliaryVarIDs go on answering from the old map.
void AuxiliaryData::ClearCachedData() {
  m_idCache.clear();
  m_sizeCache.clear();
}

template <class Visit>
void AuxiliaryData::ForEachOfModel(int model, Visit visit) const {
  // A multimap keeps records of equal key in insertion order, which fixes the order of rows and
  // IDs.
  auto range = m_records.equal_range(0);
  for (auto it = range.first; it != range.second; ++it) visit(*it->second);
  // Going on would visit the records under 0 twice.
  if (model == 0) return;
  range = m_records.equal_range(model);
  for (auto it = range.first; it != range.second; ++it) visit(*it->second);
}

unsigned long AuxiliaryData::AddAuxiliaryData(int model, const char* name, const NCDataVector<float>* values,
                                              short component, VariableInfo::EVariableType type, int sourceModel,
                                              InfosByUserID* index) {
  if (type < VariableInfo::HierarchicalScore || type > VariableInfo::HierarchicalOrthScore || m_variables == nullptr)
    throw NCError(CString("Internal error in AuxiliaryData::AddAuxiliaryData"));
  ClearCachedData();
  const unsigned long id = AddVariable(CString(name), sourceModel, component, type, index);

  OvPointer<AuxiliaryRecord> record(new AuxiliaryRecord);
  record->variableID = static_cast<std::uint32_t>(id);
  record->scoreFlag = type == VariableInfo::HierarchicalScore ? 1 : 0;
  record->component = component;
  // A negative source model stands for the model the record is stored under: model 4 with source
  // -1 gives 4, while 0 stays 0. The variable was given the argument unchanged.
  record->sourceModel = sourceModel < 0 ? model : sourceModel;
  record->kind = type == VariableInfo::ClassIndicator ? VarTypeE::DiscriminantClass : VarTypeE::OtherAuxiliary;
  // Null values leave the vector empty; if this record comes first in the walk, GetAuxiliaryData
  // gives the model's matrix no columns.
  if (values != nullptr) record->values = *values;
  m_records.emplace(model, record);
  return id;
}

unsigned long AuxiliaryData::AddVariable(const CString& name, int sourceModel, int component,
                                         VariableInfo::EVariableType type, InfosByUserID* index) {
  boost::shared_ptr<InfosByUserID> own;
  const InfosByUserID* names = index;
  if (names == nullptr) {
    own = m_variables->GetInfosByUserID(1);
    names = own.get();
  }
  // A number that counts up makes the name unique however many are taken.
  CString unique = name;
  // Each try starts again from the plain name, so suffixes replace one another: with "t" and "t0"
  // taken the result is "t1", not "t01". With no index to ask, the name is used as given.
  for (unsigned suffix = 0; names != nullptr && names->GetInfo(unique.GetString()) != nullptr; ++suffix) {
    unique = name;
    unique.AppendFormat("%u", suffix);
  }
  VariableInfo* info = m_variables->Add(new QuantitativeVariableInfo(unique, CString(), sourceModel, component, type),
                                        nullptr);
  // Lets the next call with the same index see this name as taken.
  if (index != nullptr) index->AddInfo(info, 1);
  return info->GetUniqueID();
}

int AuxiliaryData::RemoveModelData(int model, VarTypeE::VarType kind) {
  ClearCachedData();
  int removed = 0;
  for (auto it = m_records.begin(); it != m_records.end();) {
    const AuxiliaryRecord& record = *it->second;
    // A record belongs through its source or, when the source is 0, through its key. Removing
    // model 3 takes a score stored under 0 with source 3 and a class record stored under 3 with
    // source 0, but leaves a record under 3 with source 2.
    const bool belongs = record.sourceModel == model || (record.sourceModel == 0 && it->first == model);
    if (belongs && (kind == VarTypeE::AnyKind || kind == record.kind)) {
      // The variable goes first, because record refers into the map entry that the erase below
      // gives up.
      if (m_variables != nullptr) m_variables->Delete(record.variableID);
      it = m_records.erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  return removed;
}

bool AuxiliaryData::HasAuxiliaryData(int model) const {
  if (model == -1) return false;
  if (m_records.count(model) > 0) return true;
  return model != 0 && m_records.count(0) > 0;
}

// The three outputs are written only when a record is found, so the caller must test the result
// before using them.
bool AuxiliaryData::FindAuxiliaryData(int model, unsigned long variableID, bool& isScore, short& component,
                                      int& sourceModel) const {
  const auto range = m_records.equal_range(model);
  for (auto it = range.first; it != range.second; ++it) {
    const AuxiliaryRecord& record = *it->second;
    if (record.variableID != variableID) continue;
    isScore = record.scoreFlag != 0;
    component = record.component;
    sourceModel = record.sourceModel;
    return true;
  }
  return false;
}

NCDataMatrix<float> AuxiliaryData::GetAuxiliaryData(int model) const {
  const int rows = SizeModel(model);
  // With at least one row, the first visit below is sure to replace the -1 in columns.
  if (rows == 0) return NCDataMatrix<float>();
  int columns = -1;
  ForEachOfModel(model, [&](const AuxiliaryRecord& record) {
    if (columns < 0) columns = record.values.Size();
  });
  // Every row takes the first record's length; a record of another length
  // (only a damaged stream can give one) is cut or padded with -99.
  NCDataMatrix<float> matrix(rows, columns, NCMisVal<float>);
  int row = 0;
  ForEachOfModel(model, [&](const AuxiliaryRecord& record) {
    // Rows count from 1. Row i belongs to the i-th ID of GetAuxiliaryVarIDs, as both use the same
    // walk.
    ++row;
    const int n = std::min(columns, record.values.Size());
    for (int j = 1; j <= n; ++j) matrix(row, j, record.values[j]);
  });
  return matrix;
}

NCIntegralVector<unsigned long, 0> AuxiliaryData::GetAuxiliaryVarIDs(int model) const {
  const auto cached = m_idCache.find(model);
  if (cached != m_idCache.end()) return cached->second;
  NCIntegralVector<unsigned long, 0> ids;
  ids.reserve(SizeModel(model));
  ForEachOfModel(model, [&](const AuxiliaryRecord& record) { ids.push_back(record.variableID); });
  m_idCache[model] = ids;
  return ids;
}

int AuxiliaryData::SizeModel(int model) const {
  const auto cached = m_sizeCache.find(model);
  if (cached != m_sizeCache.end()) return cached->second;
  // With two records under 0 and three under 4, model 4 counts 5 and model 0 counts 2. The sum
  // must match what ForEachOfModel visits, since GetAuxiliaryData sizes its matrix by it.
  int count = static_cast<int>(m_records.count(0));
  if (model != 0) count += static_cast<int>(m_records.count(model));
  m_sizeCache[model] = count;
  return count;
}

void AuxiliaryData::AddObservations(int position, int count) {
  ClearCachedData();
  // Copies of this object share the records, so an insertion made through two of them would
  // lengthen the vectors twice.
  for (auto& [model, record] : m_records) record->values.InsertValues(position, count, NCMisVal<float>);
}

// The caches can stay: they hold IDs and record counts, which a selection of observations does not
// change.
void AuxiliaryData::Reduce(const NCIntegralVector<int, -99>& selection) {
  for (auto& [model, record] : m_records) record->values.Reduce(selection);
}

void AuxiliaryData::Clear() {
  m_records.clear();
  ClearCachedData();
}

// ---------------------------------------------------------------------------
// Persistence

bool AuxiliaryData::UStreamableStartWrite(std::ostream& os) {
  // A further call before UStreamableReset succeeds without writing, so the object enters the
  // stream once. What follows is in the order the read expects: record header, base, own data.
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool AuxiliaryData::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void AuxiliaryData::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool AuxiliaryData::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool AuxiliaryData::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool AuxiliaryData::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 1);
  std::ostream& entry = dir.GetOutput(0);
  const std::uint32_t count = static_cast<std::uint32_t>(m_records.size());
  WriteFourBytes(&count, 1, entry);
  for (const auto& [model, record] : m_records) {
    const std::int32_t modelNumber = model;
    WriteFourBytes(&modelNumber, 1, entry);
    OutputStreamDirectory fields(entry, 6);
    WriteFourBytes(&record->variableID, 1, fields.GetOutput(0));
    WriteTwoBytes(&record->scoreFlag, 1, fields.GetOutput(1));
    WriteTwoBytes(&record->component, 1, fields.GetOutput(2));
    WriteFourBytes(&record->sourceModel, 1, fields.GetOutput(3));
    WriteFourBytes(&record->kind, 1, fields.GetOutput(4));
    fields.GetOutput(5) << record->values;
    fields.Close();
  }
  dir.Close();
  return os.good();
}

bool AuxiliaryData::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  // The old records go before the version is looked at, so an unknown version returns false with
  // an empty map.
  m_records.clear();
  ClearCachedData();
  const short version = GetUStreamVersionNumber();
  if (version == 2) return ReadStreamDirectory(is);
  if (version == 1) return ReadSequential(is);
  return false;
}

bool AuxiliaryData::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    std::istream* entry = GetDirEntry(dir, 0, true);
    std::uint32_t count = 0;
    if (!ReadFourBytes(&count, 1, *entry)) return false;
    // Record by record, so a damaged count costs no more than the stream holds.
    for (std::uint32_t i = 0; i < count && entry->good(); ++i) {
      std::int32_t model = 0;
      if (!ReadFourBytes(&model, 1, *entry)) return false;
      InputStreamDirectory fields(*entry);
      OvPointer<AuxiliaryRecord> record(new AuxiliaryRecord);
      record->variableID = 0;
      ReadDirEntryUInt32(record->variableID, fields, 0, false);
      ReadDirEntryInt16(record->scoreFlag, fields, 1, false);
      ReadDirEntryInt16(record->component, fields, 2, false);
      ReadDirEntryInt32(record->sourceModel, fields, 3, false);
      ReadDirEntryInt32(record->kind, fields, 4, false);
      ReadDirEntryObject(record->values, fields, 5, false);
      fields.Close();
      // Records were written in map order and equal keys are inserted behind one another, so each
      // model's row order survives writing and reading.
      m_records.emplace(model, record);
    }
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

bool AuxiliaryData::ReadSequential(std::istream& is) {
  std::int32_t count = 0;
  if (!ReadFourBytes(&count, 1, is)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t model = 0;
    OvPointer<AuxiliaryRecord> record(new AuxiliaryRecord);
    std::int16_t scoreFlag = 0;
    // Version 1 has no directory around its fields, so the order of these reads is the format
    // itself, with the values last.
    if (!ReadFourBytes(&model, 1, is) || !ReadFourBytes(&record->variableID, 1, is) ||
        !ReadTwoBytes(&scoreFlag, 1, is) || !ReadTwoBytes(&record->component, 1, is) ||
        !ReadFourBytes(&record->sourceModel, 1, is))
      return false;
    record->scoreFlag = scoreFlag != 0 ? 1 : 0;
    is >> record->values;
    if (!is.good()) return false;
    // The kind was not stored: class variables are the ones without a
    // source model.
    record->kind = record->sourceModel == 0 ? VarTypeE::DiscriminantClass : VarTypeE::OtherAuxiliary;
    m_records.emplace(model, record);
  }
  return is.good();
}
