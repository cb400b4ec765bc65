#include "spectral/MSCModel.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCIntegralVector.h"
#include "spectral/SpectralStreamSupport.h"
#include "utilities/Exception.h"

OV_DEFINE_USTREAMABLE_DATA(MSCModel, 2, "MSCMODEL")

namespace {

constexpr float kMscMissing = NCMisVal<float>;

// 1..n when the list is null.
std::vector<int> MscPositions(const SpectralModel::IndexVector* list, int n) {
  std::vector<int> out;
  if (list == nullptr) {
    for (int i = 1; i <= n; ++i) out.push_back(i);
  } else {
    for (int i = 1; i <= list->Size(); ++i) out.push_back((*list)[i]);
  }
  return out;
}

}  // namespace

MSCModel::MSCModel(const IndexVector* observations, const IndexVector* variables, const NCDataMatrix<float>* data) {
  const int rows = data != nullptr ? data->SizeRows() : 0;
  const int columns = data != nullptr ? data->SizeColumns() : 0;
  const std::vector<int> obs = MscPositions(observations, rows);
  const std::vector<int> vars = MscPositions(variables, columns);
  m_reference = NCDataVector<float>(static_cast<int>(vars.size()));
  bool anyPresent = false;
  float low = 0, high = 0;
  for (std::size_t j = 0; j < vars.size(); ++j) {
    const int column = vars[j];
    double sum = 0;
    int n = 0;
    if (column >= 1 && column <= columns) {
      for (int row : obs) {
        if (row < 1 || row > rows) continue;
        const float x = (*data)[row][column];
        if (IsNCMisVal(x)) continue;
        sum += x;
        ++n;
      }
    }
    const float r = n > 0 ? NCFiniteOrMisVal<float>(sum / n) : kMscMissing;
    m_reference(static_cast<int>(j) + 1, r);
    if (IsNCMisVal(r)) continue;
    if (!anyPresent) {
      low = high = r;
      anyPresent = true;
    } else {
      low = std::min(low, r);
      high = std::max(high, r);
    }
  }
  if (!anyPresent || low == high) throw Exception(CString("Unable to perform MSC, every column has the same average."));
}

MSCModel::MSCModel(std::istream& is) { is >> *this; }

NCDataMatrix<float> MSCModel::Transform(const NCDataMatrix<float>* data) const {
  if (data == nullptr) return NCDataMatrix<float>();
  const int rows = data->SizeRows();
  const int columns = data->SizeColumns();
  if (columns != m_reference.Size())
    throw Exception(CString("The data do not have as many variables as the MSC reference spectrum."));
  NCDataMatrix<float> out(rows, columns, kMscMissing);
  for (int i = 1; i <= rows; ++i) {
    const NCDataVector<float>& x = (*data)[i];
    long double sxy = 0, sr = 0, sx = 0, srr = 0;
    int n = 0;
    for (int k = 1; k <= columns; ++k) {
      const float xk = x[k];
      const float rk = m_reference[k];
      if (IsNCMisVal(xk) || IsNCMisVal(rk)) continue;
      ++n;
      sxy += static_cast<long double>(rk) * xk;
      sr += rk;
      sx += xk;
      srr += static_cast<long double>(rk) * rk;
    }
    const long double d = n * srr - sr * sr;
    const long double b = d != 0 ? (n * sxy - sr * sx) / d : 0;
    const long double a = n > 0 ? (sx - sr * b) / n : 0;
    if (b == 0) continue;
    for (int k = 1; k <= columns; ++k) {
      const float xk = x[k];
      if (IsNCMisVal(xk)) continue;
      out(i, k, NCFiniteOrMisVal<float>(static_cast<double>((xk - a) / b)));
    }
  }
  return out;
}

std::string MSCModel::GetModelSummary(const ModelProject*) const {
  std::ostringstream body;
  body << "<h1>Multiplicative Signal Correction</h1>\n"
       << "<p>The following mean vector was used when the dataset was signal corrected</p>"
       << "<table border=\"1\" cellspacing=\"0\" cellpading=\"0\">\n"
       << "<tr bgcolor=silver><th>Variable<th>Mean</tr>\n";
  const IDVector* ids = GetOriginalVarVec();
  for (int i = 1; i <= m_reference.Size(); ++i) {
    char value[64];
    std::snprintf(value, sizeof value, "%g", static_cast<double>(m_reference[i]));
    const CString name = ids != nullptr && i <= ids->Size() ? GetVariableName((*ids)[i]) : CString();
    body << "<tr><th>" << name.GetString() << "<td>" << value << "</tr>\n";
  }
  body << "</table>\n" << "<br>";
  return FramePage(body.str());
}

bool MSCModel::UStreamableStartWrite(std::ostream& os) {
  if (m_mscStarted) return true;
  m_mscStarted = true;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 1);
  dir.GetOutput(0) << m_reference;
  dir.Close();
  return os.good();
}

bool MSCModel::UStreamableStartRead(std::istream& is) {
  if (m_mscStarted) return true;
  m_mscStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  switch (GetUStreamVersionNumber()) {
    case 1:
      is >> m_reference;
      return is.good();
    case 2:
      try {
        InputStreamDirectory dir(is);
        SpectralStream::ReadObject(m_reference, dir, 0, true);
        dir.Close();
      } catch (const OvStreamError&) {
        return false;
      }
      return is.good();
    default:
      return false;
  }
}

void MSCModel::UStreamableReset() {
  m_mscStarted = false;
  SpectralModel::UStreamableReset();
}
