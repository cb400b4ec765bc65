#include "spectral/DerivateModel.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "numeric/containers/MissingValue.h"
#include "spectral/SpectralStrings.h"
#include "spectral/SpectralStreamSupport.h"
#include "utilities/Exception.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"

OV_DEFINE_USTREAMABLE_DATA(DerivateModel, 2, "DerivateModel")

void CheckSubModelLength(int window, int columns) {
  if (columns < window) throw Exception(OvString::Format(SpectralText::DerivativeWindow, window, columns));
}

DerivateModel::DerivateModel(Derivate<float>::PolynomialOrder order, int window, int derivativeOrder, float xStride)
    : m_order(order), m_window(window), m_derivativeOrder(derivativeOrder), m_xStride(xStride) {}

DerivateModel::DerivateModel(std::istream& is) { is >> *this; }

const char* DerivateModel::GetTransformName() const { return LanguageString::Get(SpectralText::Derivatives); }

CString DerivateModel::GetTransformedVariablePreefix(int) const {
  if (m_derivativeOrder == 1) return CString("$1stDer:");
  if (m_derivativeOrder == 2) return CString("$2ndDer:");
  return CString("$3rdDer:");
}

NCDataMatrix<float> DerivateModel::Transform(const NCDataMatrix<float>* data) const {
  if (data == nullptr) return NCDataMatrix<float>();
  const int columns = data->SizeColumns();
  CheckSubModelLength(m_window, columns);
  const Derivate<float> derivate(m_order, m_window);
  NCDataMatrix<float> out(0, columns, NCMisVal<float>);
  out.ReserveRows(data->SizeRows());
  for (int i = 1; i <= data->SizeRows(); ++i) {
    NCDataVector<float> row(columns);
    derivate.DoDerivate((*data)[i], row, m_derivativeOrder, m_xStride);
    out.push_back(row);
  }
  return out;
}

std::string DerivateModel::GetModelSummary(const ModelProject*) const {
  std::ostringstream body;
  if (m_derivativeOrder == 1)
    body << "<h1>1st derivative filter</h1>";
  else if (m_derivativeOrder == 2)
    body << "<h1>2nd derivative filter</h1>";
  else
    body << "<h1>3rd derivative filter</h1>";
  body << "<p>The derivatives was calculated from moving "
       << (m_order == Derivate<float>::Quadratic ? "quadratic submodels, " : "cubic submodels, ") << "each "
       << m_window << " data points long.<br>" << "The distance between each data point was " << m_xStride << ".";
  return FramePage(body.str());
}

bool DerivateModel::UStreamableStartWrite(std::ostream& os) {
  if (m_derivateStarted) return true;
  m_derivateStarted = true;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 4);
  const unsigned char order = static_cast<unsigned char>(m_order);
  WriteBytes(&order, 1, dir.GetOutput(0));
  SpectralStream::WriteInt32(m_window, dir.GetOutput(1));
  SpectralStream::WriteInt32(m_derivativeOrder, dir.GetOutput(2));
  SpectralStream::WriteFloat(m_xStride, dir.GetOutput(3));
  dir.Close();
  return os.good();
}

bool DerivateModel::UStreamableStartRead(std::istream& is) {
  if (m_derivateStarted) return true;
  m_derivateStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  unsigned char order = 0;
  std::int32_t window = 0, derivative = 0;
  float stride = 0;
  switch (GetUStreamVersionNumber()) {
    case 1:
      if (!ReadBytes(&order, 1, is) || !ReadFourBytes(&window, 1, is) || !ReadFourBytes(&derivative, 1, is) ||
          !ReadFourBytes(&stride, 1, is))
        return false;
      break;
    case 2: {
      InputStreamDirectory dir(is);
      std::istream* in = nullptr;
      if ((in = dir.GetInput(0)) == nullptr || !ReadBytes(&order, 1, *in)) return false;
      if ((in = dir.GetInput(1)) == nullptr || !ReadFourBytes(&window, 1, *in)) return false;
      if ((in = dir.GetInput(2)) == nullptr || !ReadFourBytes(&derivative, 1, *in)) return false;
      if ((in = dir.GetInput(3)) == nullptr || !ReadFourBytes(&stride, 1, *in)) return false;
      dir.Close();
      break;
    }
    default:
      return false;
  }
  // Only the two fit orders the derivative code knows; a window must hold
  // more points than the order.
  if ((order != 2 && order != 3) || window <= static_cast<int>(order)) return false;
  m_order = static_cast<Derivate<float>::PolynomialOrder>(order);
  m_window = window;
  m_derivativeOrder = derivative;
  m_xStride = stride;
  return is.good();
}

void DerivateModel::UStreamableReset() {
  m_derivateStarted = false;
  SpectralModel::UStreamableReset();
}
