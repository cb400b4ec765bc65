#include "spectral/RowCenterTransform.h"

#include <istream>
#include <ostream>

#include "numeric/containers/MissingValue.h"
#include "spectral/SpectralStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(RowCenterTransform, 1, "RowCenterTransform")

RowCenterTransform::RowCenterTransform(std::istream& is) { is >> *this; }

NCDataMatrix<float> RowCenterTransform::Transform(const NCDataMatrix<float>* data) const {
  if (data == nullptr) return NCDataMatrix<float>();
  NCDataMatrix<float> out(*data);
  for (int i = 1; i <= out.SizeRows(); ++i) {
    const float m = static_cast<float>((*data)[i].GetMean());
    if (IsNCMisVal(m) || m == 0.0f) continue;
    for (int k = 1; k <= out.SizeColumns(); ++k) {
      const float x = (*data)[i][k];
      if (!IsNCMisVal(x)) out(i, k, x - m);
    }
  }
  return out;
}

std::string RowCenterTransform::GetModelSummary(const ModelProject*) const {
  return FramePage(
      "<h1>Row Center</h1><p>Row center does not contain any parameters.<br>See the documentation for further "
      "information.</p>");
}

bool RowCenterTransform::UStreamableStartWrite(std::ostream& os) {
  if (m_rowCenterStarted) return true;
  m_rowCenterStarted = true;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 1);
  dir.Close();
  return os.good();
}

bool RowCenterTransform::UStreamableStartRead(std::istream& is) {
  if (m_rowCenterStarted) return true;
  m_rowCenterStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  InputStreamDirectory dir(is);
  dir.Close();
  return is.good();
}

void RowCenterTransform::UStreamableReset() {
  m_rowCenterStarted = false;
  SpectralModel::UStreamableReset();
}
