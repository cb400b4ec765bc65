#include "spectral/SpectralModel.h"

#include <istream>
#include <map>
#include <ostream>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCIntegralVector.h"
#include "spectral/SpectralStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(SpectralModel, 3, "SPECMODEL")

const char* const SpectralModel::szHTMLStart =
    "<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\"><title>Spectral model summary</title><style "
    "type=\"text/css\"><!--h1 {text-align: left;}th {text-align: left;}--></style></head><body>";
const char* const SpectralModel::szHTMLEnd = "</body> </html>";

namespace {

SpectralModel::IDVector* CopyIDs(const SpectralModel::IDVector* ids) {
  return ids != nullptr ? new SpectralModel::IDVector(*ids) : nullptr;
}

}  // namespace

ClassID* SpectralModel::GetClassID() {
  static ClassID id("SpectralModel");
  return &id;
}

SpectralModel::SpectralModel(bool usePadding) : m_usePadding(usePadding) {}

SpectralModel::SpectralModel(const SpectralModel& other)
    : UStreamBase(other),
      ConstructDestructMessage(other),
      m_transformedIDs(CopyIDs(other.m_transformedIDs)),
      m_originalIDs(CopyIDs(other.m_originalIDs)),
      m_obsIDs(CopyIDs(other.m_obsIDs)),
      m_includeOriginalData(other.m_includeOriginalData),
      m_usePadding(other.m_usePadding),
      m_project(other.m_project) {}

SpectralModel& SpectralModel::operator=(const SpectralModel& other) {
  if (this == &other) return *this;
  SpectralModel::SetTransformedIDs(CopyIDs(other.m_transformedIDs));
  SpectralModel::SetOriginalIDs(CopyIDs(other.m_originalIDs));
  SpectralModel::SetObsIDs(CopyIDs(other.m_obsIDs));
  m_includeOriginalData = other.m_includeOriginalData;
  m_usePadding = other.m_usePadding;
  m_project = other.m_project;
  return *this;
}

SpectralModel::~SpectralModel() {
  delete m_transformedIDs;
  delete m_originalIDs;
  delete m_obsIDs;
}

void SpectralModel::DecrementUseCount() const {
  if (--m_useCount <= 0) delete this;
}

void SpectralModel::SetTransformedIDs(IDVector* ids) {
  if (ids == m_transformedIDs) return;
  delete m_transformedIDs;
  m_transformedIDs = ids;
}

void SpectralModel::SetOriginalIDs(IDVector* ids) {
  if (ids == m_originalIDs) return;
  delete m_originalIDs;
  m_originalIDs = ids;
}

void SpectralModel::SetObsIDs(IDVector* ids) {
  if (ids == m_obsIDs) return;
  delete m_obsIDs;
  m_obsIDs = ids;
}

ClassID* SpectralModel::IsClass(int level) const {
  if (level <= 0) return GetClassID();
  return ConstructDestructMessage::IsClass(level - 1);
}

SpectralModel::IndexVector* SpectralModel::GetTransformedIndexVector(const IDVector* ids, bool transformed) const {
  auto* result = new IndexVector();
  const IDVector* own = transformed ? m_transformedIDs : m_originalIDs;
  if (own == nullptr || ids == nullptr) return result;
  // The first position of each ID in the filter's list.
  std::map<unsigned long, int> firstPosition;
  for (int p = own->Size(); p >= 1; --p) firstPosition[(*own)[p]] = p;
  std::map<int, int> recorded;  // filter position -> position in ids (the last one wins)
  for (int i = 1; i <= ids->Size(); ++i) {
    auto found = firstPosition.find((*ids)[i]);
    if (found != firstPosition.end()) recorded[found->second] = i;
  }
  result->reserve(static_cast<int>(recorded.size()));
  for (const auto& [p, i] : recorded) result->push_back(i);
  return result;
}

bool SpectralModel::TransformDataSet(NCDataSet* dataSet) {
  if (dataSet == nullptr || m_originalIDs == nullptr || m_transformedIDs == nullptr) return false;
  const IDVector ids = dataSet->GetVariableIDs(-1);
  const NCDataMatrix<float> data = dataSet->GetDataMatrix(-1);
  const int variablesBefore = ids.Size();
  const int rows = data.SizeRows();

  std::unique_ptr<IndexVector> inputs(GetTransformedIndexVector(&ids, false));
  if (inputs->Size() < m_originalIDs->Size()) return false;
  const int inputCount = inputs->Size();

  NCDataMatrix<float> reduced(data);
  reduced.ReduceColumns(*inputs);
  const NCDataMatrix<float> output = Transform(&reduced);

  // The output must fit the dataset before anything of it changes: one row
  // per observation and one column per transformed variable (per input for a
  // filter whose outputs replace its inputs).
  const int outputCount = m_transformedIDs->Size();
  if (output.SizeRows() != rows || output.SizeColumns() != outputCount) return false;
  if (!TransformsToNewVariables() && outputCount != inputCount) return false;

  IndexVector sortedInputs(*inputs);
  sortedInputs.Sort(true, true);
  IndexVector removal(sortedInputs);
  dataSet->RemoveVariable(&removal, false, false);
  const int variablesAfter = dataSet->SizeVariables(-1);
  if (variablesAfter != variablesBefore - inputCount) return false;  // a listener refused the removal

  if (m_includeOriginalData) {
    dataSet->AddVariables(m_originalIDs, -1, false);
    for (int r = 1; r <= rows; ++r)
      for (int k = 1; k <= m_originalIDs->Size() && k <= inputCount; ++k)
        dataSet->SetValue(r, variablesAfter + k, reduced[r][k], false, false);
  }

  const bool newVariables = TransformsToNewVariables();
  for (int i = 1; i <= outputCount; ++i) {
    const int column = newVariables ? (variablesBefore - inputCount) + i : sortedInputs[i];
    IDVector one(1, (*m_transformedIDs)[i]);
    dataSet->AddVariables(&one, column, false);
    for (int r = 1; r <= rows; ++r) dataSet->SetValue(r, column, output[r][i], false, false);
  }
  dataSet->Save();
  return true;
}

CString SpectralModel::GetVariableName(unsigned long id) const {
  if (m_project == nullptr) return CString();
  const NCVariables* variables = m_project->GetVariables();
  if (variables == nullptr) return CString();
  const VariableInfo* info = (*variables)[id];
  return info != nullptr ? CString(info->GetUserID(1)) : CString();
}

std::string SpectralModel::FramePage(const std::string& body) {
  std::string page(szHTMLStart);
  page += '\n';
  page += body;
  page += szHTMLEnd;
  return page;
}

// ---- Stream record -------------------------------------------------------

bool SpectralModel::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os) && os.good();
}

bool SpectralModel::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void SpectralModel::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool SpectralModel::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }
bool SpectralModel::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool SpectralModel::UStreamableWrite(std::ostream& os) {
  // A filter always stores an observation list, empty when none was set.
  if (m_obsIDs == nullptr) m_obsIDs = new IDVector();
  OutputStreamDirectory dir(os, 5);
  SpectralStream::WriteFlag(m_usePadding, dir.GetOutput(0));
  if (m_transformedIDs != nullptr) dir.GetOutput(1) << *m_transformedIDs;
  if (m_originalIDs != nullptr) dir.GetOutput(2) << *m_originalIDs;
  dir.GetOutput(3) << *m_obsIDs;
  SpectralStream::WriteFlag(m_includeOriginalData, dir.GetOutput(4));
  dir.Close();
  return os.good();
}

bool SpectralModel::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  if (m_transformedIDs == nullptr) m_transformedIDs = new IDVector();
  if (m_originalIDs == nullptr) m_originalIDs = new IDVector();
  if (m_obsIDs == nullptr) m_obsIDs = new IDVector();
  m_usePadding = true;
  switch (GetUStreamVersionNumber()) {
    case 1: {
      is >> *m_transformedIDs >> *m_originalIDs >> *m_obsIDs;
      unsigned char include = 0;
      ReadBytes(&include, 1, is);
      m_includeOriginalData = include != 0;
      break;
    }
    case 2: {
      unsigned char byte = 0;
      ReadBytes(&byte, 1, is);
      m_usePadding = byte != 0;
      for (IDVector** list : {&m_transformedIDs, &m_originalIDs}) {
        unsigned char present = 0;
        if (!ReadBytes(&present, 1, is)) return false;
        if (present != 0) {
          is >> **list;
        } else {
          delete *list;
          *list = nullptr;
        }
      }
      is >> *m_obsIDs;
      unsigned char include = 0;
      ReadBytes(&include, 1, is);
      m_includeOriginalData = include != 0;
      break;
    }
    case 3:
      if (!ReadStreamDirectory(is)) return false;
      break;
    default:
      return false;
  }
  return is.good();
}

bool SpectralModel::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    SpectralStream::ReadFlag(m_usePadding, dir, 0, true);
    for (unsigned short id : {1, 2}) {
      IDVector*& list = id == 1 ? m_transformedIDs : m_originalIDs;
      delete list;
      list = nullptr;
      if (std::istream* in = dir.GetInput(id)) {
        list = new IDVector();
        *in >> *list;
        if (!in->good()) SpectralStream::Fail(true);
      }
    }
    SpectralStream::ReadObject(*m_obsIDs, dir, 3, true);
    SpectralStream::ReadFlag(m_includeOriginalData, dir, 4, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}
