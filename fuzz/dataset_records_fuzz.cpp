// Reads arbitrary bytes as the stored dataset records: the dataset stream
// itself (every version, through a small in-memory project), its summary
// and trim values, the variable and observation lists and their
// descriptors, local centring, batch-level components, selected labels,
// column joins and the batch aligner. The first byte picks the reader, the
// rest is the record. Nothing may crash, run away or allocate what a
// corrupt count claims; what reads is then used a little, so that a record
// accepted in an inconsistent state shows too.
//
// Seeds: run with OZ_FUZZ_WRITE_SEEDS=<folder> to write one valid record
// per reader (and the old dataset versions) into that folder and stop.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/batch/BatchAlignment.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchLevelComponent.h"
#include "dataset/batch/BatchLevelInfo.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/batch/ColumnConcatenateInfo.h"
#include "dataset/centring/AVGLocalCenteringInfo.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/dataset/NCDataSetInfo.h"
#include "dataset/dataset/TrimdVarStruct.h"
#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/DefaultVariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/lists/SelectedLabel.h"
#include "dataset/testing/MemoryProject.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "utilities/Exception.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/config/XMLInputStream.h"
#include "utilities/config/XMLSection.h"

namespace {

// The value is the selector byte: LLVMFuzzerTestOneInput takes the first byte modulo ReaderCount,
// so with 19 readers a byte of 20 picks DataSetInfo (1). WriteSeeds stores the same numbers, so
// inserting a reader in the middle makes existing seeds and corpus inputs reach a different
// reader; add new ones just before ReaderCount.
enum Reader : std::uint8_t {
  DataSet,
  DataSetInfo,
  TrimValues,
  Variables,
  Observations,
  AnyObject,
  Quantitative,
  Qualitative,
  DateTime,
  Observation,
  DefaultVariable,
  Centring,
  AverageCentring,
  LevelComponent,
  LevelInfo,
  Label,
  ColumnJoin,
  Aligner,
  CentringSettings,
  ReaderCount
};

// The dataset's project: three variables and four observations with fixed
// unique IDs, so that stored ID vectors of the seeds name them, and an
// empty auxiliary stream for dataset 1.
const unsigned long kVariableIDs[] = {1001, 1002, 1003};
const unsigned long kObservationIDs[] = {2001, 2002, 2003, 2004};

// The stream of an empty variable list is written once, on the first call, and kept in a function
// static; later calls hand out copies, so filling a project for each input stays cheap.
std::string AuxiliaryBytes() {
  static const std::string bytes = [] {
    NCVariables variables;
    AuxiliaryData auxiliary(&variables);
    std::ostringstream out(std::ios::binary);
    out << auxiliary;
    return out.str();
  }();
  return bytes;
}

// Each descriptor gets its unique ID before Add, because the lists are keyed by that ID: UseList
// checks key against ID, and Seeds looks up project.variables[1001]. The new objects are handed to
// the lists and are not deleted here.
void FillProject(MemoryProject& project) {
  const char* const variableNames[] = {"X1", "X2", "X3"};
  for (int k = 0; k < 3; ++k) {
    auto* info = new QuantitativeVariableInfo(CString(variableNames[k]), CString(), -1, -1, VariableInfo::Ordinary);
    info->SetUniqueID(kVariableIDs[k]);
    project.variables.Add(info, nullptr);
  }
  const char* const observationNames[] = {"O1", "O2", "O3", "O4"};
  for (int k = 0; k < 4; ++k) {
    auto* info = new ObservationInfo(CString(observationNames[k]));
    info->SetUniqueID(kObservationIDs[k]);
    project.observations.Add(info, nullptr);
  }
  // The digit at the end of the name is the dataset number that ReadDataSet and Seeds pass to the
  // NCDataSet constructor; change them together.
  project.source.Streams()["ncauxiliarydata1"] = AuxiliaryBytes();
}

// Tells whether a record was accepted. good() is also false once the end of the input was hit, so
// a record cut short counts as rejected, while bytes left over after a complete record are
// ignored.
template <class R>
bool Read(const std::string& bytes, R& record) {
  std::istringstream in(bytes, std::ios::binary);
  in >> static_cast<UStreamBase&>(record);
  return in.good();
}

// A failed write comes back as an empty string, which RoundTrip and ReadDataSet treat as fatal,
// since the object had been accepted on reading.
std::string Bytes(const UStreamBase& record) {
  std::ostringstream out(std::ios::binary);
  out << record;
  return out.good() ? out.str() : std::string();
}

// A record that was accepted must write and read back: otherwise a project
// could take in what it cannot keep.
template <class R, class Make>
auto RoundTrip(const R& record, Make make) {
  // The caller supplies make because some records have no default constructor, such as
  // LocalCenteringInfo(0, false). The object read back is returned so that the caller can compare
  // the fields that matter for its type.
  const std::string bytes = Bytes(record);
  if (bytes.empty()) std::abort();
  auto back = make();
  if (!Read(bytes, *back)) std::abort();
  return back;
}

// Abort ends the process, which the fuzzer records as a finding. Unlike assert it stays active
// with NDEBUG, and the catch blocks for Exception in this code cannot swallow it.
void Expect(bool condition) {
  if (!condition) std::abort();
}

// Compares bit patterns rather than values: arbitrary bytes can hold a NaN, which is unequal to
// itself under ==, and 0.0 and -0.0 must count as different. Sizes are compared first, so the
// 1-based loops stay inside both matrices.
bool SameBits(const NCDataMatrix<float>& a, const NCDataMatrix<float>& b) {
  if (a.SizeRows() != b.SizeRows() || a.SizeColumns() != b.SizeColumns()) return false;
  for (int r = 1; r <= a.SizeRows(); ++r)
    for (int c = 1; c <= a.SizeColumns(); ++c)
    {
      const float x = a[r][c], y = b[r][c];
      if (std::memcmp(&x, &y, sizeof(float)) != 0) return false;
    }
  return true;
}

// Deleter for datasets, which are let go through their use count and not with delete.
// ProjectDestroyed must come first, because the object may be gone once the count has dropped.
struct Release {
  void operator()(NCDataSet* dataSet) const {
    if (dataSet == nullptr) return;
    dataSet->ProjectDestroyed();
    dataSet->DecrementUseCount();
  }
};

// Walks an accepted dataset the way a caller would. The loops stop after 8 rows and 8 columns, so
// a large record costs no more here than a small one.
void UseDataSet(NCDataSet& dataSet) {
  const int rows = dataSet.SizeObservations();
  const int columns = dataSet.SizeVariables();
  const NCDataMatrix<float>* values = dataSet.GetData();
  // The shape has to agree only when there are cells. For the 4 by 3 seed the product is 12, so
  // the matrix must be 4 by 3; with no rows or no columns its shape is left open.
  if (rows * columns != 0 && (values->SizeRows() != rows || values->SizeColumns() != columns)) std::abort();
  for (int r = 1; r <= rows && r <= 8; ++r) {
    (void)dataSet.GetObservationID(r, 1);
    for (int c = 1; c <= columns && c <= 8; ++c) (void)dataSet.GetStrValue(r, c, -1);
  }
  for (int c = 1; c <= columns && c <= 8; ++c) (void)dataSet.GetVariableID(c, 1, -1);
  // Only the row count is compared, so this matrix may have a different number of columns from the
  // dataset.
  const NCDataMatrix<float> all = dataSet.GetDataMatrix(1);
  if (all.SizeRows() * all.SizeColumns() != 0 && all.SizeRows() != rows) std::abort();
  (void)dataSet.GetBatchInfoVector();
  // These names match the entry that Seeds adds to its centring, so the lookup finds a value with
  // that seed and meets a missing one with most other inputs.
  if (const LocalCenteringInfo* centring = dataSet.GetLocalCenteringInfo())
    (void)centring->GetData("B1", "P1", "X1");
}

// Returns whether the record was accepted, which WriteSeeds uses to check its dataset seeds. An
// Exception thrown later by UseDataSet does not change the answer.
bool ReadDataSet(const std::string& bytes) {
  // Declared before the dataset so that it is destroyed after it; the dataset keeps being tied to
  // this project until Release has run.
  MemoryProject project;
  FillProject(project);
  std::unique_ptr<NCDataSet, Release> dataSet(new NCDataSet(&project, 1));
  std::istringstream in(bytes, std::ios::binary);
  in >> *dataSet;
  if (!in.good()) return false;
  {
    // The round trip runs before UseDataSet and outside its try block: an exception while writing
    // or rereading an accepted record is a finding, not a fair answer.
    const std::string again = Bytes(*dataSet);
    if (again.empty()) std::abort();
    std::unique_ptr<NCDataSet, Release> back(new NCDataSet(&project, 1));
    if (!Read(again, *back)) std::abort();
    Expect(back->GetName() == dataSet->GetName() && back->GetImportLog() == dataSet->GetImportLog());
    Expect(back->GetTrimmedVariables() == dataSet->GetTrimmedVariables());
    Expect(*back->GetObsIDs() == *dataSet->GetObsIDs() && *back->GetVarIDs() == *dataSet->GetVarIDs());
    Expect(SameBits(*back->GetData(), *dataSet->GetData()));
    // Only the presence of centring is compared here; its content is checked by ReadCentring.
    Expect((back->GetLocalCenteringInfo() == nullptr) == (dataSet->GetLocalCenteringInfo() == nullptr));
  }
  // Stored IDs that name no descriptor are reported by the system's own
  // exceptions; those are a fair answer, a crash is not.
  try {
    UseDataSet(*dataSet);
  } catch (const Exception&) {
  }
  return true;
}

// Shared by both lists. At most 16 entries and 4 ID columns are read, which bounds the work for
// long lists.
void UseList(const VarObs& list) {
  const int columns = list.GetNumVarObsIDs();
  int seen = 0;
  for (auto it = list.begin(); it != list.end() && seen < 16; ++it, ++seen) {
    const VarObsInfo* info = it->second;
    // The key of each entry must be the unique ID of its descriptor, and a null descriptor must
    // not have been accepted; lookups by ID rely on both.
    if (info == nullptr || info->GetUniqueID() != it->first) std::abort();
    for (int c = 1; c <= columns && c <= 4; ++c) (void)info->GetUserID(c);
  }
  // Columns count from 1, so this asks on purpose for one label below and one above the range:
  // with two columns it requests 0, 1, 2 and 3.
  for (int c = 0; c <= columns + 1 && c <= 5; ++c) (void)list.GetIDLabel(c, false);
}

void ReadVariables(const std::string& bytes) {
  NCVariables variables;
  if (!Read(bytes, variables)) return;
  UseList(variables);
  auto back = RoundTrip(variables, [] { return std::make_unique<NCVariables>(); });
  Expect(back->GetNumberOfVarObs() == variables.GetNumberOfVarObs());
  Expect(back->GetNumVarObsIDs() == variables.GetNumVarObsIDs());
  Expect(back->GetDefaultTimeID() == variables.GetDefaultTimeID());
  (void)variables.GetDefaultTimeVariable();
  std::set<int> classes;
  (void)variables.IncludedYExsists(classes);
  (void)variables.GetInfosByUserID(1);
}

// Takes the same path as ReadVariables, but compares only the two counts, as the default time ID
// is checked for variables alone.
void ReadObservations(const std::string& bytes) {
  NCObservations observations;
  if (!Read(bytes, observations)) return;
  UseList(observations);
  auto back = RoundTrip(observations, [] { return std::make_unique<NCObservations>(); });
  Expect(back->GetNumberOfVarObs() == observations.GetNumberOfVarObs());
  Expect(back->GetNumVarObsIDs() == observations.GetNumVarObsIDs());
}

void UseDescriptor(const VarObsInfo& info) {
  for (int c = 1; c <= info.GetNumIDs() && c <= 4; ++c) (void)info.GetUserID(c);
}

// Here the bytes themselves decide which class is created. The unique_ptr owns the result, and
// null means that nothing could be built. Objects that are not descriptors are only destroyed
// again, which still exercises their release.
void ReadAnyObject(const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  std::unique_ptr<UStreamBase> object(ReadObjectFromStream(in));
  if (object == nullptr) return;
  if (const auto* info = dynamic_cast<const VarObsInfo*>(object.get())) UseDescriptor(*info);
}

// D must be default constructible, since both the first object and the one read back are made that
// way. The comparison covers the unique ID and the number of IDs.
template <class D>
void ReadDescriptor(const std::string& bytes) {
  D info;
  if (!Read(bytes, info)) return;
  UseDescriptor(info);
  auto back = RoundTrip(info, [] { return std::make_unique<D>(); });
  Expect(back->GetUniqueID() == info.GetUniqueID() && back->GetNumIDs() == info.GetNumIDs());
}

// The object read back starts with centre 0 and no phases, so a centre ID or phase flag that was
// read but not written shows up as a difference.
void ReadCentring(const std::string& bytes) {
  LocalCenteringInfo centring(0, false);
  if (!Read(bytes, centring)) return;
  (void)centring.GetData("B1", "P1", "X1");
  auto back = RoundTrip(centring, [] { return std::make_unique<LocalCenteringInfo>(0, false); });
  Expect(back->SizeTrippel() == centring.SizeTrippel() && back->GetCenterID() == centring.GetCenterID() &&
         back->HasPhases() == centring.HasPhases());
  std::vector<VariableInfo*> variables;
  // This descriptor lives on the stack and the vector holds a bare pointer to it, so
  // BuildDefLocalCenteringInfo must not take ownership. The average is destroyed inside the try
  // block, while x1 still exists.
  QuantitativeVariableInfo x1(CString("X1"), CString(), -1, -1, VariableInfo::Ordinary);
  variables.push_back(&x1);
  try {
    std::unique_ptr<AVGLocalCenteringInfo> average(centring.BuildDefLocalCenteringInfo(&variables));
  } catch (const Exception&) {
  }
}

void ReadAverageCentring(const std::string& bytes) {
  AVGLocalCenteringInfo centring(false);
  if (!Read(bytes, centring)) return;
  (void)centring.GetData("", 1001);
  auto back = RoundTrip(centring, [] { return std::make_unique<AVGLocalCenteringInfo>(false); });
  Expect(back->Size() == centring.Size() && back->HasPhases() == centring.HasPhases());
}

// Batch-level records report success through the bool of ReadObject and WriteObject, so the
// template Read and RoundTrip do not fit and the same check is written out here.
void ReadLevelComponent(const std::string& bytes) {
  BatchLevelComponent component;
  std::istringstream in(bytes, std::ios::binary);
  if (!component.ReadObject(in)) return;
  (void)CreateBatchLevelUtilities::CountSummaryTypes(component.GetSummaryMask());
  std::stringstream again(std::ios::in | std::ios::out | std::ios::binary);
  BatchLevelComponent back;
  // The order matters: the stream is written, then read from its start, and only then are the two
  // compared; the first failure stops the chain.
  if (!component.WriteObject(again) || !back.ReadObject(again) || back != component) std::abort();
}

void ReadLevelInfo(const std::string& bytes) {
  CreateBatchLevelInfo info;
  std::istringstream in(bytes, std::ios::binary);
  // The result is kept and not tested at once, because GetLog is called first: the log must also
  // work on an object whose reading stopped halfway.
  const bool read = info.ReadObject(in);
  (void)info.GetLog(nullptr);
  if (!read) return;
  std::stringstream again(std::ios::in | std::ios::out | std::ios::binary);
  CreateBatchLevelInfo back;
  if (!info.WriteObject(again) || !back.ReadObject(again) || back != info) std::abort();
}

void ReadLabel(const std::string& bytes) {
  SelectedLabel label;
  if (!Read(bytes, label)) return;
  if (label.GetSelectedShortLabel() == nullptr || label.GetSelectedLongLabel() == nullptr) std::abort();
  // The returned object is dropped, as RoundTrip already aborts when writing or rereading fails.
  RoundTrip(label, [] { return std::make_unique<SelectedLabel>(); });
}

void ReadColumnJoin(const std::string& bytes) {
  ColumnConcatenateInfo join;
  if (!Read(bytes, join)) return;
  const NCIntegralVector<int, -99>* columns = join.GetColumns();
  // This vector is indexed from 1, hence the inclusive bound; at most eight entries are touched.
  for (int k = 1; k <= columns->Size() && k <= 8; ++k) (void)(*columns)[k];
  RoundTrip(join, [] { return std::make_unique<ColumnConcatenateInfo>(); });
}

void ReadAligner(const std::string& bytes) {
  BatchAligner aligner;
  if (!Read(bytes, aligner)) return;
  // Done before the null test, so an aligner without a time maturity vector must survive the round
  // trip as well.
  RoundTrip(aligner, [] { return std::make_unique<BatchAligner>(); });
  if (aligner.GetTimeMaturityVector() == nullptr) return;
  const float values[3] = {1.0f, 2.0f, 3.0f};
  // The maturity has to run in the aligner's own direction: 0, 1, 2 when ascending and 2, 1, 0
  // when descending. The output is sized from the aligner's vector, not from these three points.
  const float maturity[3] = {aligner.IsAscending() ? 0.0f : 2.0f, 1.0f, aligner.IsAscending() ? 2.0f : 0.0f};
  NCDataVector<float> out(aligner.GetTimeMaturityVector()->Size());
  try {
    aligner.Align(values, maturity, 3, out);
  } catch (const Exception&) {
  }
}

// The settings form of local centring, from an XML settings text.
void ReadCentringSettings(const std::string& bytes) {
  // The length is passed explicitly because the input may contain zero bytes. The stream is
  // declared before the section that reads from it, so it outlives it.
  MemoryXMLInputStream text(bytes.data(), static_cast<unsigned int>(bytes.size()));
  try {
    XMLSection section(&text, false);
    // The name matches the outer element of the settings seed; a text that starts differently
    // exercises the failing side.
    std::unique_ptr<ConfigurationSection> settings(section.CreateSubSection("S"));
    LocalCenteringInfo centring(0, false);
    centring.Load(settings.get());
    (void)centring.GetData("B", "", "V");
  } catch (const Exception&) {
  }
}

// ------------------------------------------------------------------ seeds

void Str(std::ostream& out, const char* text) { WriteBinaryString(text, out); }
// These small writers lay out old records field by field, with the width in the name. They are
// needed because Written goes through the current writing code of a class.
void U8(std::ostream& out, std::uint8_t v) { WriteBytes(&v, 1, out); }
void I16(std::ostream& out, std::int16_t v) { WriteTwoBytes(&v, 1, out); }
void U32(std::ostream& out, std::uint32_t v) { WriteFourBytes(&v, 1, out); }
void F32(std::ostream& out, float v) { WriteFourBytes(&v, 1, out); }
// A class header: its tag string followed by a 16-bit version, which tells the reader which fields
// to expect.
void Tag(std::ostream& out, const char* tag, std::int16_t version) {
  Str(out, tag);
  I16(out, version);
}

std::string Written(const UStreamBase& object) {
  std::ostringstream out(std::ios::binary);
  out << object;
  return out.str();
}

// Positions count from 1, so inserting at Size() + 1 appends: the first ID goes to position 1, the
// fourth to position 4, and the order of the array is kept.
NCIntegralVector<unsigned long, 0> IDs(const unsigned long* ids, int count) {
  NCIntegralVector<unsigned long, 0> vector;
  for (int k = 0; k < count; ++k) vector.InsertValues(vector.Size() + 1, 1, ids[k]);
  return vector;
}

// Each cell carries its own position, so row 2, column 3 holds 23 and a swapped row or column
// would be visible. The size matches the four observations and three variables of the project.
NCDataMatrix<float> Values() {
  NCDataMatrix<float> values(4, 3, 0.0f);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c) values(r, c, static_cast<float>(10 * r + c));
  return values;
}

// The body every old dataset version ends with.
void OldBody(std::ostream& out) {
  Str(out, "Old");
  // The order is observations, variables, values, and the matrix must be 4 by 3 to fit the two ID
  // vectors before it. The casts select the stream operator of the base class.
  out << static_cast<const UStreamBase&>(IDs(kObservationIDs, 4)) << static_cast<const UStreamBase&>(IDs(kVariableIDs, 3))
      << static_cast<const UStreamBase&>(Values());
  U32(out, 1);  // one slot of values before trimming
  U32(out, 1);
  // This is the first ID in kVariableIDs, so the stored value names a descriptor that the project
  // really has.
  U32(out, 1001);
  F32(out, 7.0f);
  U32(out, 1);  // one trimmed variable
  U32(out, 1001);
  U32(out, 0);
  U32(out, 1);  // one set of trim values
  // The count comes before the values and must equal the number of floats written after it;
  // otherwise the following fields are read from the wrong place.
  U32(out, 2);
  F32(out, 1.0f);
  F32(out, 2.0f);
  U32(out, 1);
  U32(out, 0);
  U32(out, 1);
}

// Pairs each payload with its reader. The selector byte is not part of the payload; WriteSeeds
// puts it in front.
std::vector<std::pair<Reader, std::string>> Seeds() {
  std::vector<std::pair<Reader, std::string>> seeds;
  {
    MemoryProject project;
    FillProject(project);
    const NCDataMatrix<float> values = Values();
    const NCIntegralVector<unsigned long, 0> observations = IDs(kObservationIDs, 4);
    const NCIntegralVector<unsigned long, 0> variables = IDs(kVariableIDs, 3);
    BatchInfoVector batches;
    batches.push_back(new BatchInfo("B1"));
    batches.push_back(new BatchInfo("B2"));
    // The second entry holds no class, so writing and reading meet an empty pointer as well as P1.
    std::vector<OvPointer<ClassInfo>> phases{OvPointer<ClassInfo>(new ClassInfo("P1")), OvPointer<ClassInfo>()};
    std::unique_ptr<NCDataSet, Release> dataSet(
        new NCDataSet(&project, "Data", 1, &values, &observations, &variables, "log", &batches, &phases, false));
    LocalCenteringInfo centring(2, true);
    centring.AddData("B1", "P1", "X1", 3.5f);
    dataSet->SetLocalCenteringInfo(&centring);
    // Must happen before the dataset is written. The cell was 22 in Values, so the stored record
    // differs from the matrix it was built from.
    dataSet->SetValue(2, 2, 0.5f, true, false);
    seeds.emplace_back(DataSet, Written(*dataSet));
    seeds.emplace_back(DataSetInfo, Written(NCDataSetInfo(dataSet.get())));
    seeds.emplace_back(Centring, Written(centring));
    seeds.emplace_back(CentringSettings,
                       "<S><LocalCentering><LCData Center=\"1\" Batch=\"B\" Phase=\"\" Variable=\"V\"/>"
                       "<LCData Center=\"2\" Batch=\"C\" Phase=\"P\" Variable=\"W\"/></LocalCentering></S>");
    std::vector<VariableInfo*> named{project.variables[kVariableIDs[0]]};
    std::unique_ptr<AVGLocalCenteringInfo> average(centring.BuildDefLocalCenteringInfo(&named));
    seeds.emplace_back(AverageCentring, Written(*average));
    AVGLocalCenteringInfo other(true);
    other.AddData("P1", 1001, 2.0f);
    other.AddData("P2", 1002, -1.0f);
    seeds.emplace_back(AverageCentring, Written(other));
    seeds.emplace_back(Variables, Written(project.variables));
    seeds.emplace_back(Observations, Written(project.observations));
    seeds.emplace_back(Label, Written(*project.variables.GetSelectedLabel()));
    // This seed needs WriteObjectToStream, the counterpart of ReadObjectFromStream, because its
    // reader has to learn the class from the bytes. Written would give a record for a reader that
    // already knows the type.
    seeds.emplace_back(AnyObject, [&] {
      std::ostringstream out(std::ios::binary);
      WriteObjectToStream(project.variables[kVariableIDs[0]], out);
      return out.str();
    }());
  }
  // Version 1 has only the two headers and the body, version 2 adds the log, batches and phases,
  // and version 3 puts one more byte before the log. The tests must keep this order, as the fields
  // are read in sequence.
  for (std::int16_t version : {1, 2, 3}) {
    std::ostringstream out(std::ios::binary);
    Tag(out, "NCDS", version);
    Tag(out, "USB", 1);
    if (version == 3) U8(out, 1);
    if (version >= 2) {
      Str(out, "line one\r\nline two");
      U8(out, 1);
      U8(out, 0);  // no condition names
      U32(out, 1);
      out << static_cast<const UStreamBase&>(BatchInfo("B7"));
      U32(out, 1);
      out << static_cast<const UStreamBase&>(ClassInfo("P7"));
    }
    OldBody(out);
    seeds.emplace_back(DataSet, out.str());
  }
  {
    TrimdVarStruct trim;
    trim.values = {3.0f, -1.0f, 2.5f};
    seeds.emplace_back(TrimValues, Written(trim));
  }
  {
    QuantitativeVariableInfo info(CString("Q"), CString("v1+1"), -1, -1, VariableInfo::Ordinary);
    info.AddID(CString("second"));
    seeds.emplace_back(Quantitative, Written(info));
  }
  {
    NCStringVector settings;
    settings.push_back("low");
    settings.push_back("high");
    QualitativeVariableInfo info(CString("Q"), &settings, CString());
    seeds.emplace_back(Qualitative, Written(info));
    // The same descriptor serves two readers: above as a plain record, here with its class for
    // AnyObject.
    std::ostringstream out(std::ios::binary);
    WriteObjectToStream(&info, out);
    seeds.emplace_back(AnyObject, out.str());
  }
  {
    DateTimeVariableInfo info;
    seeds.emplace_back(DateTime, Written(info));
  }
  {
    ObservationInfo info(CString("O"));
    info.SetDefaultClass(2);
    seeds.emplace_back(Observation, Written(info));
  }
  seeds.emplace_back(DefaultVariable, Written(DefaultVariableInfo()));
  {
    BatchLevelComponent component(BatchLevelComponent::Summary, 7);
    std::ostringstream out(std::ios::binary);
    component.WriteObject(out);
    seeds.emplace_back(LevelComponent, out.str());
    CreateBatchLevelInfo info;
    info.push_back(component);
    info.push_back(BatchLevelComponent(BatchLevelComponent::Scores, 2));
    std::ostringstream levels(std::ios::binary);
    info.WriteObject(levels);
    seeds.emplace_back(LevelInfo, levels.str());
  }
  {
    NCIntegralVector<int, -99> columns;
    // The arguments are position, count and value, so the join gets columns 2 and 5.
    columns.InsertValues(1, 1, 2);
    columns.InsertValues(2, 1, 5);
    seeds.emplace_back(ColumnJoin, Written(ColumnConcatenateInfo(columns, "-")));
  }
  {
    NCDataVector<float> maturity(6);
    NCIntegralVector<int, -99> beginnings;
    // Gives 0, 1, 2, 0, 1, 2: two batches of three points each. The beginnings 1 and 4 are the
    // positions where the maturity starts again at 0, so they must change together with the
    // modulus.
    for (int k = 1; k <= 6; ++k) maturity(k, static_cast<float>((k - 1) % 3));
    beginnings.InsertValues(1, 1, 1);
    beginnings.InsertValues(2, 1, 4);
    BatchAligner aligner;
    aligner.Init(&maturity, &beginnings, true);
    seeds.emplace_back(Aligner, Written(aligner));
  }
  return seeds;
}

// The running number keeps names apart when a reader has several seeds: the first files are
// seed-0-0 and seed-1-1. The folder must exist, since opening a file does not create it.
void WriteSeeds(const char* folder) {
  int n = 0;
  for (const auto& [reader, bytes] : Seeds()) {
    const std::string path = std::string(folder) + "/seed-" + std::to_string(static_cast<int>(reader)) + "-" +
                             std::to_string(n++);
    std::ofstream out(path, std::ios::binary);
    // Same layout as the fuzzer input, selector first and record after it. Streaming the string
    // writes its full length, zero bytes included.
    out.put(static_cast<char>(reader));
    out << bytes;
    // A dataset seed that does not read would keep the fuzzer at the door.
    if (reader == DataSet && !ReadDataSet(bytes)) std::printf("dataset seed %d does not read\n", n - 1);
  }
  std::printf("%d seeds written to %s\n", n, folder);
}

}  // namespace

// libFuzzer calls this once before the first input. With the variable set the process exits here,
// so no fuzzing takes place in that run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("OZ_FUZZ_WRITE_SEEDS")) {
    WriteSeeds(folder);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is no reader to pick. A single byte is allowed and gives its reader
  // an empty record.
  if (size == 0) return 0;
  const Reader reader = static_cast<Reader>(data[0] % ReaderCount);
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (reader) {
    case DataSet: ReadDataSet(bytes); break;
    case DataSetInfo: {
      NCDataSetInfo info;
      if (!Read(bytes, info)) break;
      NCDataSetInfo back;
      // The Y variables and the batch condition flag are compared on their own besides the
      // operator, so their loss is noticed whether or not the operator covers them.
      if (!Read(Bytes(info), back) || back != info || back.yVariables != info.yVariables ||
          back.hasBatchConditions != info.hasBatchConditions)
        std::abort();
      break;
    }
    case TrimValues: {
      TrimdVarStruct trim;
      if (!Read(bytes, trim)) break;
      TrimdVarStruct back;
      // Only the number of values is compared; comparing the floats with == would reject a NaN
      // that had been kept correctly.
      if (!Read(Bytes(trim), back) || back.values.size() != trim.values.size()) std::abort();
      break;
    }
    case Variables: ReadVariables(bytes); break;
    case Observations: ReadObservations(bytes); break;
    case AnyObject: ReadAnyObject(bytes); break;
    case Quantitative: ReadDescriptor<QuantitativeVariableInfo>(bytes); break;
    case Qualitative: ReadDescriptor<QualitativeVariableInfo>(bytes); break;
    case DateTime: ReadDescriptor<DateTimeVariableInfo>(bytes); break;
    case Observation: ReadDescriptor<ObservationInfo>(bytes); break;
    case DefaultVariable: {
      DefaultVariableInfo info;
      // No fields are compared for this type; it is enough that an accepted record writes and
      // reads again.
      if (Read(bytes, info)) RoundTrip(info, [] { return std::make_unique<DefaultVariableInfo>(); });
      break;
    }
    case Centring: ReadCentring(bytes); break;
    case AverageCentring: ReadAverageCentring(bytes); break;
    case LevelComponent: ReadLevelComponent(bytes); break;
    case LevelInfo: ReadLevelInfo(bytes); break;
    case Label: ReadLabel(bytes); break;
    case ColumnJoin: ReadColumnJoin(bytes); break;
    case Aligner: ReadAligner(bytes); break;
    case CentringSettings: ReadCentringSettings(bytes); break;
    // Cannot be reached after the modulo; it is listed so that the switch names every enumerator
    // and a compiler can warn about a reader that was added without a case.
    case ReaderCount: break;
  }
  // Rejected records return 0 too, because libFuzzer gives other return values a meaning of their
  // own.
  return 0;
}
