#include "spectral/OSCModel.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/projection/NCYOrthogonalPLS.h"
#include "numeric/scaling/NCScale.h"
#include "numeric/scaling/NCTransform.h"
#include "spectral/SpectralStreamSupport.h"
#include "spectral/SpectralStrings.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"

OV_DEFINE_USTREAMABLE_DATA(OSCModel, 2, "OSCMODEL")

namespace {

OSCModel::NameLists CopyNameLists(const OSCModel::NameLists& lists) {
  OSCModel::NameLists out;
  for (const NCStringVector* names : lists) out.push_back(names != nullptr ? new NCStringVector(*names) : nullptr);
  return out;
}

void FreeNameLists(OSCModel::NameLists& lists) {
  for (NCStringVector* names : lists) delete names;
  lists.clear();
}

const NCStringVector* FirstNames(const OSCModel::NameLists& lists) { return lists.empty() ? nullptr : lists.front(); }

CString NameOrEmpty(const NCStringVector* names, int index) {
  if (names == nullptr || index < 1 || index > names->Size()) return CString();
  return (*names)[index];
}

template <class T>
std::unique_ptr<T> CopyOwned(const std::unique_ptr<T>& p) {
  return p ? std::make_unique<T>(*p) : nullptr;
}

bool WriteNameList(const OSCModel::NameLists& lists, std::ostream& os) {
  SpectralStream::WriteInt32(static_cast<int>(lists.size()), os);
  for (const NCStringVector* names : lists) {
    SpectralStream::WriteFlag(names != nullptr, os);
    if (names != nullptr) os << *names;
  }
  return os.good();
}

bool ReadNameList(OSCModel::NameLists& lists, std::istream& is) {
  std::int32_t count = 0;
  if (!ReadFourBytes(&count, 1, is) || count < 0) return false;
  for (std::int32_t k = 0; k < count; ++k) {
    unsigned char present = 0;
    if (!ReadBytes(&present, 1, is)) return false;
    if (present == 0) {
      lists.push_back(nullptr);
      continue;
    }
    auto names = std::make_unique<NCStringVector>();
    is >> *names;
    if (!is.good()) return false;
    lists.push_back(names.release());
  }
  return true;
}

}  // namespace

OSCModel::OSCModel() = default;

OSCModel::OSCModel(std::istream& is) { is >> *this; }

OSCModel::OSCModel(const NCDataMatrix<float>* x, const NCDataMatrix<float>* y, const NameLists& xNames,
                   const NameLists& yNames, const NameLists& obsNames, const NCTransform* xTransform,
                   const NCTransform* yTransform, const NCScale* xScale, const NCScale* yScale, int plsComponents) {
  m_xNames = CopyNameLists(xNames);
  m_yNames = CopyNameLists(yNames);
  m_obsNames = CopyNameLists(obsNames);
  try {
    if (x == nullptr || y == nullptr) throw NCError(CString(LanguageString::Get(SpectralText::OSCTransformInternal)));
    m_xTransform = std::make_unique<NCTransform>(xTransform != nullptr ? *xTransform : NCTransform(x->SizeColumns()));
    m_yTransform = std::make_unique<NCTransform>(yTransform != nullptr ? *yTransform : NCTransform(y->SizeColumns()));
    m_xScale = std::make_unique<NCScale>(xScale != nullptr ? *xScale : NCScale(x->SizeColumns()));
    m_yScale = std::make_unique<NCScale>(yScale != nullptr ? *yScale : NCScale(y->SizeColumns()));
    m_angles = std::make_unique<NCDataVector<float>>();
    m_eigenValues = std::make_unique<NCDataVector<float>>();
    m_remainingSS = std::make_unique<NCDataVector<float>>(1);

    NCDataMatrix<float> scaledX(*x);
    try {
      m_xTransform->TransformMatrix(&scaledX);
    } catch (const NCTransformError& error) {
      ThrowPlainTextError(error, FirstNames(m_obsNames), FirstNames(m_xNames));
    }
    try {
      m_xScale->ScaleMatrix(&scaledX, true);
    } catch (const NCScaleError& error) {
      ThrowPlainTextError(error, FirstNames(m_xNames));
    }
    NCDataMatrix<float> scaledY(*y);
    try {
      m_yTransform->TransformMatrix(&scaledY);
    } catch (const NCTransformError& error) {
      ThrowPlainTextError(error, FirstNames(m_obsNames), FirstNames(m_yNames));
    }
    try {
      m_yScale->ScaleMatrix(&scaledY, true);
    } catch (const NCScaleError& error) {
      ThrowPlainTextError(error, FirstNames(m_yNames));
    }
    if (scaledX.GetSS() < 1e-30) throw NCError(CString(LanguageString::Get(SpectralText::OSCXVariance)));
    if (scaledY.GetSS() < 1e-30) throw NCError(CString(LanguageString::Get(SpectralText::OSCYVariance)));
    m_osc = std::make_unique<NCYOrthogonalPLS>(&scaledX, &scaledY, 20, plsComponents);
    (*m_remainingSS)(1, static_cast<float>(m_osc->GetXResiduals()->GetSS()));
  } catch (const NCError&) {
    Clear();
    throw;
  }
}

OSCModel::OSCModel(const OSCModel& other)
    : UStreamBase(other),
      SpectralModel(),
      m_xNames(CopyNameLists(other.m_xNames)),
      m_yNames(CopyNameLists(other.m_yNames)),
      m_obsNames(CopyNameLists(other.m_obsNames)),
      m_xTransform(CopyOwned(other.m_xTransform)),
      m_yTransform(CopyOwned(other.m_yTransform)),
      m_xScale(CopyOwned(other.m_xScale)),
      m_yScale(CopyOwned(other.m_yScale)),
      m_osc(CopyOwned(other.m_osc)),
      m_angles(CopyOwned(other.m_angles)),
      m_remainingSS(CopyOwned(other.m_remainingSS)),
      m_eigenValues(CopyOwned(other.m_eigenValues)) {}

OSCModel::~OSCModel() { Clear(); }

void OSCModel::Init() {
  m_xTransform = std::make_unique<NCTransform>();
  m_yTransform = std::make_unique<NCTransform>();
  m_xScale = std::make_unique<NCScale>();
  m_yScale = std::make_unique<NCScale>();
  m_osc = std::make_unique<NCYOrthogonalPLS>();
  m_angles = std::make_unique<NCDataVector<float>>();
  m_remainingSS = std::make_unique<NCDataVector<float>>();
  m_eigenValues = std::make_unique<NCDataVector<float>>();
}

void OSCModel::Clear() {
  FreeNameLists(m_xNames);
  FreeNameLists(m_yNames);
  FreeNameLists(m_obsNames);
  m_xTransform.reset();
  m_yTransform.reset();
  m_xScale.reset();
  m_yScale.reset();
  m_osc.reset();
  m_angles.reset();
  m_remainingSS.reset();
  m_eigenValues.reset();
}

int OSCModel::GetComponents() const { return m_osc ? m_osc->GetComponents() : 0; }

float OSCModel::GetTAngle(int k) const {
  return m_angles && k >= 1 && k <= m_angles->Size() ? (*m_angles)[k] : NCMisVal<float>;
}

float OSCModel::GetRemainingSS(int k) const {
  return m_remainingSS && k >= 0 && k + 1 <= m_remainingSS->Size() ? (*m_remainingSS)[k + 1] : NCMisVal<float>;
}

float OSCModel::GetEigenValue(int k) const {
  return m_eigenValues && k >= 1 && k <= m_eigenValues->Size() ? (*m_eigenValues)[k] : NCMisVal<float>;
}

void OSCModel::NextComponent() {
  if (!m_osc || !m_angles || !m_remainingSS || !m_eigenValues)
    throw NCError(CString(LanguageString::Get(SpectralText::OSCTransformInternal)));
  const int a = m_osc->GetComponents();
  m_osc->NextComponent(true);
  const NCDataMatrix<float>* E = m_osc->GetXResiduals();
  const double ss = E->GetSS();
  const double angle = m_osc->GetYAngle(&(*m_osc->GetTprim())[a + 1]);
  m_angles->Resize(a + 1, NCMisVal<float>);
  m_eigenValues->Resize(a + 1, NCMisVal<float>);
  m_remainingSS->Resize(a + 2, NCMisVal<float>);
  (*m_angles)(a + 1, NCFiniteOrMisVal<float>(angle));
  (*m_remainingSS)(a + 2, NCFiniteOrMisVal<float>(ss));
  // The eigenvalue is the share of the stored sums of squares (floats, as
  // the summary shows them) that the component took, rounded to a float,
  // times the rank bound of the residuals.
  const float before = (*m_remainingSS)[a + 1];
  const float after = (*m_remainingSS)[a + 2];
  const float first = (*m_remainingSS)[1];
  const float share = first != 0 && !IsNCMisVal(after)
                          ? static_cast<float>((static_cast<double>(before) - after) / first)
                          : NCMisVal<float>;
  const int dimension = std::min(E->SizeRows(), E->SizeColumns());
  (*m_eigenValues)(a + 1, IsNCMisVal(share) ? share : NCFiniteOrMisVal<float>(static_cast<double>(share) * dimension));
}

void OSCModel::RemoveComponent() {
  if (!m_osc) return;
  const int a = m_osc->GetComponents();
  if (a < 1) return;
  m_osc->RemoveComponent();
  if (m_angles && m_angles->Size() >= a) m_angles->RemoveValues(a, 1);
  if (m_remainingSS && m_remainingSS->Size() >= a + 1) m_remainingSS->RemoveValues(a + 1, 1);
  if (m_eigenValues && m_eigenValues->Size() >= a) m_eigenValues->RemoveValues(a, 1);
}

NCDataMatrix<float> OSCModel::Transform(const NCDataMatrix<float>* data) const {
  if (data == nullptr) return NCDataMatrix<float>();
  NCDataMatrix<float> out(*data);
  if (m_xTransform && m_xTransform->Size() > 0) {
    try {
      m_xTransform->TransformMatrix(&out);
    } catch (const NCTransformError& error) {
      ThrowPlainTextError(error, FirstNames(m_obsNames), FirstNames(m_xNames));
    }
  }
  if (m_xScale && m_xScale->Size() > 0) m_xScale->ScaleMatrix(&out, false);
  if (m_osc) m_osc->CalculateResiduals(&out);
  return out;
}

void OSCModel::ThrowPlainTextError(const NCTransformError& error, const NCStringVector* obsNames,
                                   const NCStringVector* varNames) {
  if (error.GetError() == NCTransformError::CouldNotTransform) {
    const CString variable = NameOrEmpty(varNames, error.GetColumn());
    const CString observation = NameOrEmpty(obsNames, error.GetRow());
    throw NCError(OvString::Format(SpectralText::OSCTransformCell, error.Why().GetString(), variable.GetString(),
                                   observation.GetString()));
  }
  throw NCError(CString(LanguageString::Get(SpectralText::OSCTransformInternal)));
}

void OSCModel::ThrowPlainTextError(const NCScaleError& error, const NCStringVector* varNames) {
  switch (error.GetError()) {
    case NCScaleError::TooFewValues:
    case NCScaleError::TooLittleVariance:
    case NCScaleError::ValuesTooLarge:
      throw NCError(OvString::Format(SpectralText::OSCScaleColumn, error.Why().GetString(),
                                     NameOrEmpty(varNames, error.GetColumn()).GetString()));
    case NCScaleError::MatrixError:
    case NCScaleError::WrongNumberOfColumns:
      throw NCError(OvString::Format(SpectralText::OSCScaleMatrix, error.Why().GetString()));
    default:
      throw NCError(CString(LanguageString::Get(SpectralText::OSCScaleInternal)));
  }
}

std::string OSCModel::GetModelSummaryBody() const {
  std::ostringstream body;
  auto names = [&body](const NameLists& lists) {
    const NCStringVector* first = FirstNames(lists);
    const int n = first != nullptr ? first->Size() : 0;
    for (int i = 1; i <= n; ++i) body << (*first)[i].GetString() << (i < n ? ", " : ".");
  };
  body << "<p>The OSC filter used the following X-variables:<br>";
  names(m_xNames);
  body << "</p><p>and the following Y-variable(s):<br>";
  names(m_yNames);
  body << "</p><h3>OSC-model summary</h3>" << "<table border=\"1\" cellspacing=\"0\" cellpading=\"0\">\n"
       << "<tr bgcolor=silver><th>Component<th>Angle in Degrees<th>Remaining SS in %<th>EigenValue</tr>\n";
  const int components = m_angles ? m_angles->Size() : 0;
  for (int k = 1; k <= components; ++k) {
    char angle[64], remaining[64];
    std::snprintf(angle, sizeof angle, "%.2f", static_cast<double>((*m_angles)[k]));
    const double first = GetRemainingSS(0);
    const double left = GetRemainingSS(k);
    std::snprintf(remaining, sizeof remaining, "%.2f", first != 0 ? 100.0 * left / first : -99.0);
    body << "<tr><th>" << k << "<td>" << angle << "<td>" << remaining << "<td>" << GetEigenValue(k) << "</tr>\n";
  }
  body << "</table>";
  return body.str();
}

std::string OSCModel::GetModelSummary(const ModelProject*) const {
  return FramePage("<h1>Orthogonal Signal Correction</h1>\n" + GetModelSummaryBody());
}

// ---- Stream record -------------------------------------------------------

bool OSCModel::UStreamableStartWrite(std::ostream& os) {
  if (m_oscStarted) return true;
  m_oscStarted = true;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  if (!m_xTransform) Init();  // an empty prototype stores empty parts
  OutputStreamDirectory dir(os, 14);
  SpectralStream::WriteInt32(static_cast<int>(m_xNames.size()), dir.GetOutput(0));
  SpectralStream::WriteInt32(static_cast<int>(m_yNames.size()), dir.GetOutput(1));
  SpectralStream::WriteInt32(static_cast<int>(m_obsNames.size()), dir.GetOutput(2));
  WriteNameList(m_xNames, dir.GetOutput(3));
  WriteNameList(m_yNames, dir.GetOutput(4));
  WriteNameList(m_obsNames, dir.GetOutput(5));
  dir.GetOutput(6) << *m_xTransform;
  dir.GetOutput(7) << *m_yTransform;
  dir.GetOutput(8) << *m_xScale;
  dir.GetOutput(9) << *m_yScale;
  dir.GetOutput(10) << *m_osc;
  dir.GetOutput(11) << *m_angles;
  dir.GetOutput(12) << *m_remainingSS;
  dir.GetOutput(13) << *m_eigenValues;
  dir.Close();
  return os.good();
}

bool OSCModel::UStreamableStartRead(std::istream& is) {
  if (m_oscStarted) return true;
  m_oscStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  Clear();
  Init();
  switch (GetUStreamVersionNumber()) {
    case 1:
      return ReadVersion1(is);
    case 2:
      return ReadStreamDirectory(is);
    default:
      return false;
  }
}

bool OSCModel::ReadVersion1(std::istream& is) {
  std::int32_t counts[3] = {0, 0, 0};
  if (!ReadFourBytes(counts, 3, is)) return false;
  NameLists* lists[3] = {&m_xNames, &m_yNames, &m_obsNames};
  for (int l = 0; l < 3; ++l) {
    if (counts[l] < 0) return false;
    for (std::int32_t k = 0; k < counts[l]; ++k) {
      auto names = std::make_unique<NCStringVector>();
      is >> *names;
      if (!is.good()) return false;
      lists[l]->push_back(names.release());
    }
  }
  is >> *m_xTransform >> *m_yTransform >> *m_xScale >> *m_yScale >> *m_osc >> *m_angles >> *m_remainingSS >>
      *m_eigenValues;
  return is.good();
}

bool OSCModel::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    int counts[3] = {0, 0, 0};
    for (unsigned short id = 0; id < 3; ++id) SpectralStream::ReadInt32(counts[id], dir, id, true);
    NameLists* lists[3] = {&m_xNames, &m_yNames, &m_obsNames};
    for (unsigned short id = 3; id < 6; ++id) {
      std::istream* in = SpectralStream::Entry(dir, id, true);
      if (!ReadNameList(*lists[id - 3], *in) || static_cast<int>(lists[id - 3]->size()) != counts[id - 3])
        SpectralStream::Fail(true);
    }
    SpectralStream::ReadObject(*m_xTransform, dir, 6, true);
    SpectralStream::ReadObject(*m_yTransform, dir, 7, true);
    SpectralStream::ReadObject(*m_xScale, dir, 8, true);
    SpectralStream::ReadObject(*m_yScale, dir, 9, true);
    SpectralStream::ReadObject(*m_osc, dir, 10, true);
    SpectralStream::ReadObject(*m_angles, dir, 11, true);
    SpectralStream::ReadObject(*m_remainingSS, dir, 12, true);
    SpectralStream::ReadObject(*m_eigenValues, dir, 13, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

void OSCModel::UStreamableReset() {
  m_oscStarted = false;
  SpectralModel::UStreamableReset();
}
