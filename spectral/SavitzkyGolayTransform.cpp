#include "spectral/SavitzkyGolayTransform.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "numeric/containers/MissingValue.h"
#include "spectral/DerivateModel.h"
#include "spectral/SpectralStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(SavitzkyGolayTransform, 1, "SavitzkyGolayTransform")

SavitzkyGolayTransform::SavitzkyGolayTransform(std::istream& is) { is >> *this; }

NCDataMatrix<float> SavitzkyGolayTransform::Transform(const NCDataMatrix<float>* data) const {
  if (data == nullptr) return NCDataMatrix<float>();
  const int columns = data->SizeColumns();
  CheckSubModelLength(m_window, columns);
  const Derivate<float> derivate(m_order, m_window);
  NCDataMatrix<float> out(0, columns, NCMisVal<float>);
  out.ReserveRows(data->SizeRows());
  for (int i = 1; i <= data->SizeRows(); ++i) {
    NCDataVector<float> row(columns);
    derivate.Smooth((*data)[i], row);
    out.push_back(row);
  }
  return out;
}

std::string SavitzkyGolayTransform::GetModelSummary(const ModelProject*) const {
  std::ostringstream body;
  body << "<h1>Savitzky-Golay filter</h1>" << "<p>The filter was calculated from moving "
       << (m_order == Derivate<float>::Quadratic ? "quadratic submodels, " : "cubic submodels, ") << "each "
       << m_window << " data points long.<br>";
  return FramePage(body.str());
}

bool SavitzkyGolayTransform::UStreamableStartWrite(std::ostream& os) {
  if (m_sgStarted) return true;
  m_sgStarted = true;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 2);
  SpectralStream::WriteInt16(static_cast<int>(m_order), dir.GetOutput(0));
  SpectralStream::WriteInt32(m_window, dir.GetOutput(1));
  dir.Close();
  return os.good();
}

bool SavitzkyGolayTransform::UStreamableStartRead(std::istream& is) {
  if (m_sgStarted) return true;
  m_sgStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  int order = 0, window = 0;
  try {
    InputStreamDirectory dir(is);
    SpectralStream::ReadInt16(order, dir, 0, true);
    SpectralStream::ReadInt32(window, dir, 1, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  if ((order != 2 && order != 3) || window <= order) return false;
  m_order = static_cast<Derivate<float>::PolynomialOrder>(order);
  m_window = window;
  return is.good();
}

void SavitzkyGolayTransform::UStreamableReset() {
  m_sgStarted = false;
  SpectralModel::UStreamableReset();
}
