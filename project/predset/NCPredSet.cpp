#include "project/predset/NCPredSet.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/containers/ReadFromStreamDir.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/usercomm/UserComm.h"

OV_DEFINE_USTREAMABLE_DATA(NCPredSet, 3, "NCPredSet")

namespace {

constexpr float kPredSetMissing = -99.0f;

// A text that names none of a qualitative variable's settings encodes to it.
bool IsRefusedValue(float value) { return value == FLT_MAX; }

// The text with "_1", "_2", ... appended until taken says no.
template <class Taken>
CString PredSetUniqueName(const CString& text, Taken taken) {
  if (!taken(text)) return text;
  for (int i = 1;; ++i) {
    CString candidate = text;
    CString suffix;
    suffix.Format("_%i", i);
    candidate += suffix;
    if (!taken(candidate)) return candidate;
  }
}

// Runs the set's source update once a dataset deletion completes.
class PredSetSourceUpdate : public OperationBase {
public:
  explicit PredSetSourceUpdate(NCPredSet* set) : set(set) { set->IncrementUseCount(); }
  ~PredSetSourceUpdate() override { set->DecrementUseCount(); }
  void Execute() override { set->UpdateDatasetSource(); }

private:
  NCPredSet* set;
};

}  // namespace

// ------------------------------------------------------------ lifetime

NCPredSet::NCPredSet(NCProject* owner, const NCIntegralVector<unsigned long, 0>* variables) : project(owner) {
  if (variables != nullptr) {
    varIDs = *variables;
    data.SetSize(0, varIDs.Size());
  }
  InitBroadCastMap();
}

NCPredSet::NCPredSet(const NCDataSet* dataSet, NCProject* owner) : project(owner) {
  isDirty = true;
  InitBroadCastMap();
  CreateFromDataSet(dataSet);
}

NCPredSet::NCPredSet(const NCPredSet& other)
    : UStreamBase(other),
      NCDataContainerBase(),
      ConstructDestructMessage(),
      data(other.data),
      varIDs(other.varIDs),
      obsIDs(other.obsIDs),
      dsSources(other.dsSources),
      project(other.project),
      isDirty(other.isDirty),
      title(other.title),
      batchInfoValid(other.batchInfoValid),
      centering(other.centering) {
  if (other.batchInfoValid && other.batchInfo.Get() != nullptr)
    batchInfo = OvPointer<BatchInfoVector>(new BatchInfoVector(*other.batchInfo));
  InitBroadCastMap();
}

NCPredSet::~NCPredSet() { DeleteBatchInfo(); }

void NCPredSet::DecrementUseCount() const {
  if (--useCount <= 0) delete this;
}

ClassID* NCPredSet::GetClassID() {
  static ClassID id("NCPredSet");
  return &id;
}

ClassID* NCPredSet::IsClass(int level) const {
  return level == 0 ? GetClassID() : ConstructDestructMessage::IsClass(level - 1);
}

// ------------------------------------------------------------ lookups

const NCProjectBase* NCPredSet::GetProjectBase() const { return project; }

const ObservationInfo* NCPredSet::GetObservationInfo(int row) const {
  if (project == nullptr || row < 1 || row > SizeObservations() || project->GetObservations() == nullptr)
    return nullptr;
  return (*project->GetObservations())[obsIDs[row]];
}

const VariableInfo* NCPredSet::GetVariableInfo(int column) const {
  if (project == nullptr || column < 1 || column > SizeVariables() || project->GetVariables() == nullptr)
    return nullptr;
  return dynamic_cast<const VariableInfo*>((*project->GetVariables())[varIDs[column]]);
}

const char* NCPredSet::GetVariableID(int column, int k) const {
  const VariableInfo* info = GetVariableInfo(column);
  return info != nullptr ? info->GetUserID(k) : "";
}

const char* NCPredSet::GetObservationID(int row, int k) const {
  const ObservationInfo* info = GetObservationInfo(row);
  return info != nullptr ? info->GetUserID(k) : "";
}

CString NCPredSet::GetObservationIDLabel(int k, bool description) const {
  return project != nullptr ? project->GetObservations()->GetIDLabel(k, description) : CString();
}

CString NCPredSet::GetVariableIDLabel(int k, bool description) const {
  return project != nullptr ? project->GetVariables()->GetIDLabel(k, description) : CString();
}

int NCPredSet::GetDSSource(int row) const {
  return row >= 1 && row <= dsSources.Size() ? dsSources[row] : -99;
}

CString NCPredSet::GetTitle() const { return title.IsEmpty() ? CString(LanguageString::Get(10257)) : title; }

void NCPredSet::SetTitle(const char* text) {
  title = text != nullptr ? text : "";
  isDirty = true;
}

void NCPredSet::SetCentering(const std::map<unsigned long, float>& values) {
  centering = values;
  isDirty = true;
}

bool NCPredSet::IsFromPrimaryDataset() const {
  for (int source : dsSources)
    if (source != 1) return false;
  return true;
}

CString NCPredSet::GetStrValue(int row, int column) const {
  const VariableInfo* info = GetVariableInfo(column);
  if (info == nullptr || !IsCellInside(row, column)) return CString();
  return info->Decode(data[row][column]);
}

bool NCPredSet::IsCellInside(int row, int column) const {
  return row >= 1 && row <= data.SizeRows() && column >= 1 && column <= data.SizeColumns();
}

// ------------------------------------------------------------ changes

void NCPredSet::DeleteBatchInfo() {
  batchInfo = OvPointer<BatchInfoVector>();
  batchInfoValid = false;
}

void NCPredSet::CreateFromDataSet(const NCDataSet* dataSet) {
  if (dataSet == nullptr) return;
  const int rows = dataSet->SizeObservations();
  dsSources = NCIntegralVector<int, -99>(rows, -99);
  DeleteBatchInfo();
  centering.clear();
  if (dataSet->GetNumber() == 1) {
    data = dataSet->GetDataMatrix(-1);
    varIDs = dataSet->GetVariableIDs(-1);
    obsIDs = *dataSet->GetObservationIDs();
  } else {
    const NCDataSet* primary = project != nullptr ? static_cast<const NCProject*>(project)->GetDataSet(1) : nullptr;
    if (primary == nullptr) throw NCError(CString("The primary dataset could not be loaded."));
    varIDs = primary->GetVariableIDs(-1);
    primary->DecrementUseCount();
    obsIDs = *dataSet->GetObservationIDs();
    const NCIntegralVector<unsigned long, 0> own = dataSet->GetVariableIDs(-1);
    const NCDataMatrix<float> values = dataSet->GetDataMatrix(-1);
    NCDataMatrix<float> matrix(rows, varIDs.Size(), kPredSetMissing);
    for (int j = 1; j <= varIDs.Size(); ++j)
      for (int c = 1; c <= own.Size(); ++c)
        if (own[c] == varIDs[j]) {
          matrix.CopyColumn(j, values, c);
          break;
        }
    data = matrix;
  }
  title = dataSet->GetName();
  isDirty = true;
  dsSources.SetAllValues(dataSet->GetNumber());
}

void NCPredSet::Clear() {
  DeleteBatchInfo();
  data.SetSize(0, varIDs.Size());
  obsIDs.Clear();
  dsSources.Clear();
  centering.clear();
  isDirty = true;
}

void NCPredSet::AddObservation(int position, unsigned long observationID, const NCDataVector<float>* values,
                               const NCIntegralVector<int, -99>* columnMap, int source) {
  DeleteBatchInfo();
  isDirty = true;
  const int rows = SizeObservations();
  position = std::min(std::max(position, 1), rows + 1);
  const int K = varIDs.Size();
  NCDataVector<float> row(K, kPredSetMissing);
  for (int j = 1; j <= K; ++j) {
    if (columnMap != nullptr) {
      const int from = j <= columnMap->Size() ? (*columnMap)[j] : 0;
      if (from >= 1 && values != nullptr && from <= values->Size()) row(j, (*values)[from]);
    } else if (values != nullptr && j <= values->Size()) {
      row(j, (*values)[j]);
    }
  }
  if (data.SizeColumns() != K) data.SetSize(rows, K);
  data.InsertRow(position, row);
  obsIDs.InsertValues(position, 1, observationID);
  dsSources.InsertValues(position, 1, source);
}

void NCPredSet::RemoveObservation(int row) {
  DeleteBatchInfo();
  isDirty = true;
  if (row < 1 || row > SizeObservations()) return;
  data.RemoveRows(row, 1);
  obsIDs.RemoveValues(row, 1);
  dsSources.RemoveValues(row, 1);
}

void NCPredSet::UpdateObservation(int row, const NCDataVector<float>* values,
                                  const NCIntegralVector<int, -99>* columnMap) {
  isDirty = true;
  if (row < 1 || row > SizeObservations()) return;
  const int K = varIDs.Size();
  for (int j = 1; j <= K; ++j) {
    float value = kPredSetMissing;
    if (columnMap != nullptr) {
      const int from = j <= columnMap->Size() ? (*columnMap)[j] : 0;
      if (from >= 1 && values != nullptr && from <= values->Size()) value = (*values)[from];
    } else if (values != nullptr && j <= values->Size()) {
      value = (*values)[j];
    }
    data(row, j, value);
  }
}

bool NCPredSet::UpdateValue(int row, int column, float value) {
  if (IsRefusedValue(value) || !IsCellInside(row, column)) return false;
  data(row, column, value);
  isDirty = true;
  return true;
}

bool NCPredSet::SetValue(int row, int column, float value) {
  if (IsRefusedValue(value) || !IsCellInside(row, column)) return false;
  data(row, column, value);
  isDirty = true;
  if (dsSources[row] != 0) DetachRow(row, 0, nullptr);
  return true;
}

bool NCPredSet::SetValue(int row, int column, const char* text) {
  DeleteBatchInfo();
  const VariableInfo* info = GetVariableInfo(column);
  if (info == nullptr) return false;
  const float value = IsBlankText(text) ? kPredSetMissing : info->Encode(text);
  return SetValue(row, column, value);
}

void NCPredSet::DetachRow(int row, int k, const char* text) {
  NCObservations* observations = project != nullptr ? project->GetObservations() : nullptr;
  if (observations == nullptr) return;
  const ObservationInfo* old = (*observations)[obsIDs[row]];
  const boost::shared_ptr<InfosByUserID> index = observations->GetInfosByUserID(1);
  const CString primary = PredSetUniqueName(CString(old->GetUserID(1)), [&index](const CString& name) {
    return index && index->GetInfo(name.GetString()) != nullptr;
  });
  auto fresh = std::make_unique<ObservationInfo>(primary);
  fresh->SetDefaultClass(old->GetDefaultClass());
  fresh->SetBatch(old->GetBatch());
  for (int n = 2; n <= old->GetNumIDs(); ++n) fresh->AddID(CString(old->GetUserID(n)));
  if (k >= 2) fresh->SetUserID(CString(text), k, nullptr);
  if (k == 1) {
    // The primary identifier asked for, made unique against the others.
    const CString wanted = PredSetUniqueName(CString(text), [&index](const CString& name) {
      return index && index->GetInfo(name.GetString()) != nullptr;
    });
    fresh->SetUserID(wanted, 1, nullptr);
  }
  const ObservationInfo* added = observations->Add(fresh.release(), nullptr);
  obsIDs(row) = added->GetUniqueID();
  dsSources(row) = 0;
  isDirty = true;
}

void NCPredSet::SetObservationID(int row, int k, const char* text) {
  DeleteBatchInfo();
  if (row < 1 || row > SizeObservations() || k < 1 || project == nullptr) return;
  NCObservations* observations = project->GetObservations();
  ObservationInfo* info = observations != nullptr ? (*observations)[obsIDs[row]] : nullptr;
  if (info == nullptr) return;
  const std::string given = text != nullptr ? text : "";
  if (given == info->GetUserID(k) && k <= info->GetNumIDs()) return;
  CString stored;
  if (given == "-99" || IsBlankText(given.c_str()))
    stored = k == 1 ? CString(LanguageString::Get(dsSources[row] != 0 ? 10258 : 10259)) : CString(" ");
  else
    stored = given.c_str();
  isDirty = true;
  if (dsSources[row] != 0) {
    // The description is shared with the dataset: the row gets its own.
    if (k == 1) {
      DetachRow(row, 1, stored.GetString());
    } else {
      DetachRow(row, k, stored.GetString());
    }
    return;
  }
  const boost::shared_ptr<InfosByUserID> index = observations->GetInfosByUserID(1);
  const unsigned long self = info->GetUniqueID();
  info->SetUserID(stored, k, observations);
  if (k == 1) {
    const CString unique = PredSetUniqueName(stored, [&index, self](const CString& name) {
      const VarObsInfo* holder = index ? index->GetInfo(name.GetString()) : nullptr;
      return holder != nullptr && holder->GetUniqueID() != self;
    });
    if (unique != stored) info->SetUserID(unique, 1, observations);
  }
}

NCIntegralVector<int, -99> NCPredSet::Sort(int key, bool byIdentifier, bool descending) {
  NCIntegralVector<int, -99> order;
  DeleteBatchInfo();
  UserComm* user = UserComm::GetUserComm();
  if (user == nullptr ||
      user->AskUserYesNo(LanguageString::Get(10260), OvSystemInfo::GetApplicationName().GetString(),
                        UserComm::AnswerNo) != UserComm::AnswerYes)
    return order;
  isDirty = true;
  const int N = SizeObservations();
  if (byIdentifier) {
    const NCObservations* observations = project != nullptr ? project->GetObservations() : nullptr;
    if (observations == nullptr || key < 1 || key > observations->GetNumVarObsIDs()) return order;
    std::vector<CString> names;
    for (int i = 1; i <= N; ++i) names.push_back(CString(GetObservationID(i, key)));
    NCStringVector sorted(names);
    sorted.Sort(!descending, true, key == 1);
    std::vector<bool> taken(static_cast<std::size_t>(N) + 1, false);
    order = NCIntegralVector<int, -99>(N, -99);
    for (int i = 1; i <= N; ++i) {
      int found = 0;
      for (int r = 1; r <= N && found == 0; ++r)
        if (!taken[static_cast<std::size_t>(r)] && std::strcmp(names[static_cast<std::size_t>(r - 1)].GetString(),
                                                             sorted[i].GetString()) == 0)
          found = r;
      if (found == 0) return NCIntegralVector<int, -99>();
      taken[static_cast<std::size_t>(found)] = true;
      order(i) = found;
    }
  } else {
    if (key < 1 || key > SizeVariables() || N < 2) return order;
    NCDataVector<float> column = data.GetColumn(key);
    order = column.Sort(nullptr, descending);
    if (order.Size() != N) return NCIntegralVector<int, -99>();
  }
  Reduce(order);
  return order;
}

void NCPredSet::Reduce(const NCIntegralVector<int, -99>& rows) {
  for (int r : rows)
    if (r < 1 || r > SizeObservations()) return;
  data.RearrangeRows(rows);
  obsIDs.Reduce(rows);
  dsSources.Reduce(rows);
}

void NCPredSet::UpdateDatasetSource() {
  if (project == nullptr) return;
  std::map<int, bool> exists;
  const std::vector<CString>& names = project->GetDataSetNames();
  const int count = project->GetNumDataSets();
  for (int i = 1; i <= dsSources.Size(); ++i) {
    const int source = dsSources[i];
    if (source <= 0) continue;
    auto known = exists.find(source);
    if (known == exists.end())
      known = exists
                  .emplace(source, source <= count && source <= static_cast<int>(names.size()) &&
                                       !names[static_cast<std::size_t>(source - 1)].IsEmpty())
                  .first;
    if (!known->second) {
      dsSources(i) = 0;
      isDirty = true;
    }
  }
}

// ------------------------------------------------------------ messages

void NCPredSet::InitBroadCastMap() { IWantToKnow(NCProject::GetClassID(), this, NCProject::DataSetAboutToBeDeleted); }

bool NCPredSet::HandleMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper,
                              bool registerOnly) {
  if (registerOnly) {
    InitBroadCastMap();
    return false;
  }
  if (message == static_cast<int>(NCProject::DataSetAboutToBeDeleted) && senderClass == NCProject::GetClassID()) {
    CDMessage(message, senderClass, wrapper);
    return true;
  }
  return false;
}

void NCPredSet::CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) {
  if (message == static_cast<int>(NCProject::DataSetAboutToBeDeleted) && senderClass == NCProject::GetClassID() &&
      wrapper != nullptr) {
    OnBCDataSetDeleted(dynamic_cast<NCProject*>(wrapper->sender), wrapper->value, wrapper->sync);
    return;
  }
  ConstructDestructMessage::CDMessage(message, senderClass, wrapper);
}

void NCPredSet::OnBCDataSetDeleted(NCProject* sender, long, SyncClass* sync) {
  if (sender == nullptr || sender != project || sync == nullptr) return;
  sync->QuePostOperation(new PredSetSourceUpdate(this), 1);
}

// ------------------------------------------------------------ stream

bool NCPredSet::UStreamableStartWrite(std::ostream& s) {
  if (streamPassDone) return true;
  streamPassDone = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCPredSet::UStreamableStartRead(std::istream& s) {
  if (streamPassDone) return true;
  streamPassDone = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCPredSet::UStreamableReset() {
  streamPassDone = false;
  UStreamBase::UStreamableReset();
}

bool NCPredSet::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }
bool NCPredSet::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

bool NCPredSet::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 8);
  dir.GetOutput(0) << data;
  dir.GetOutput(1) << varIDs;
  dir.GetOutput(2) << obsIDs;
  dir.GetOutput(3) << dsSources;
  WriteBinaryString(title.GetString(), dir.GetOutput(4));
  {
    std::ostream& out = dir.GetOutput(5);
    const std::uint32_t count = static_cast<std::uint32_t>(centering.size());
    WriteFourBytes(&count, 1, out);
    for (const auto& [id, value] : centering) {
      const std::uint32_t stored = static_cast<std::uint32_t>(id);
      WriteFourBytes(&stored, 1, out);
      WriteFourBytes(&value, 1, out);
    }
  }
  const std::uint8_t valid = batchInfoValid ? 1 : 0;
  WriteBytes(&valid, 1, dir.GetOutput(6));
  if (batchInfo.Get() != nullptr) dir.GetOutput(7) << *batchInfo;
  dir.Close();
  isDirty = false;
  return s.good();
}

bool NCPredSet::UStreamableRead(std::istream& s) {
  DeleteBatchInfo();
  if (!UStreamableReadBases(s)) return false;
  bool result = false;
  const int version = GetUStreamVersionNumber();
  if (version == 1 || version == 2) {
    s >> data >> varIDs >> obsIDs >> dsSources;
    if (version == 2 && s.good()) {
      std::uint8_t hasTitle = 0;
      ReadBytes(&hasTitle, 1, s);
      title = "";
      if (s.good() && hasTitle != 0) ReadBinaryString(title, s);
    }
    isDirty = false;
    result = s.good();
  } else if (version == 3) {
    result = ReadStreamDirectory(s);
  }
  // The stored counts must agree before anything indexes by them.
  if (result && (data.SizeRows() != obsIDs.Size() || data.SizeRows() != dsSources.Size() ||
                 data.SizeColumns() != varIDs.Size()))
    result = false;
  if (result) UpdateDatasetSource();
  return result;
}

bool NCPredSet::ReadStreamDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    ReadFromStreamDir(data, dir, 0, true);
    ReadFromStreamDir(varIDs, dir, 1, true);
    ReadFromStreamDir(obsIDs, dir, 2, true);
    ReadFromStreamDir(dsSources, dir, 3, true);
    {
      std::istream* in = dir.GetInput(4);
      if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
      if (!ReadBinaryString(title, *in)) throw OvStreamError(CString("Error when reading from stream"));
    }
    centering.clear();
    if (std::istream* in = dir.GetInput(5)) {
      std::uint32_t count = 0;
      if (!ReadFourBytes(&count, 1, *in)) throw OvStreamError(CString("Error when reading from stream"));
      for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0;
        float value = 0.0f;
        if (!ReadFourBytes(&id, 1, *in) || !ReadFourBytes(&value, 1, *in))
          throw OvStreamError(CString("Error when reading from stream"));
        centering[id] = value;
      }
    }
    DeleteBatchInfo();
    if (std::istream* in = dir.GetInput(6)) {
      std::uint8_t valid = 0;
      if (ReadBytes(&valid, 1, *in)) batchInfoValid = valid != 0;
    }
    // The holder stays empty without entry 7, so that a set read and
    // written again gives the bytes it was read from.
    if (std::istream* in = dir.GetInput(7)) {
      auto batches = OvPointer<BatchInfoVector>(new BatchInfoVector);
      *in >> *batches;
      if (!in->good()) throw OvStreamError(CString("Error when reading from stream"));
      batches->UpdateBCIDsVectorFormat(project, nullptr);
      batchInfo = batches;
    }
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}
