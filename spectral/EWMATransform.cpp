#include "spectral/EWMATransform.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "numeric/containers/MissingValue.h"
#include "numeric/stats/ControlChart.h"
#include "spectral/SpectralStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(EWMATransform, 1, "EWMATransform")

EWMATransform::EWMATransform(std::istream& is) { is >> *this; }

NCDataMatrix<float> EWMATransform::Transform(const NCDataMatrix<float>* data) const {
  if (data == nullptr) return NCDataMatrix<float>();
  const int columns = data->SizeColumns();
  NCDataMatrix<float> out(data->SizeRows(), columns, NCMisVal<float>);
  const int subgroup = m_subgroupSize >= 1 ? m_subgroupSize : 1;
  for (int i = 1; i <= data->SizeRows(); ++i) {
    ControlChart chart(ControlChart::EWMA, (*data)[i], subgroup);
    if (m_target != -99) chart.SetTarget(m_target);
    if (m_stdDev != -99) chart.SetStdDevSubgroup(m_stdDev);
    if (m_lambda != -99) chart.SetEWMALambda(m_lambda);
    const NCDataVector<float>* z = chart.GetEWMA();
    if (z == nullptr) continue;
    for (int k = 1; k <= columns && k <= z->Size(); ++k) out(i, k, (*z)[k]);
  }
  return out;
}

std::string EWMATransform::GetModelSummary(const ModelProject*) const {
  std::ostringstream body;
  body << "<h1>EWMA</h1>";
  if (m_lambda == -99)
    body << "Lambda: Estimated";
  else
    body << "Lambda: " << m_lambda;
  body << "<br>";
  return FramePage(body.str());
}

bool EWMATransform::UStreamableStartWrite(std::ostream& os) {
  if (m_ewmaStarted) return true;
  m_ewmaStarted = true;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 4);
  SpectralStream::WriteDouble(m_target, dir.GetOutput(0));
  SpectralStream::WriteDouble(m_stdDev, dir.GetOutput(1));
  SpectralStream::WriteDouble(m_lambda, dir.GetOutput(2));
  SpectralStream::WriteInt32(m_subgroupSize, dir.GetOutput(3));
  dir.Close();
  return os.good();
}

bool EWMATransform::UStreamableStartRead(std::istream& is) {
  if (m_ewmaStarted) return true;
  m_ewmaStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  try {
    InputStreamDirectory dir(is);
    SpectralStream::ReadDouble(m_target, dir, 0, true);
    SpectralStream::ReadDouble(m_stdDev, dir, 1, true);
    SpectralStream::ReadDouble(m_lambda, dir, 2, true);
    SpectralStream::ReadInt32(m_subgroupSize, dir, 3, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

void EWMATransform::UStreamableReset() {
  m_ewmaStarted = false;
  SpectralModel::UStreamableReset();
}
