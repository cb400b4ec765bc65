#include "spectral/SNVModel.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "numeric/containers/NCIntegralVector.h"
#include "spectral/SpectralStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(SNVModel, 2, "SNVMODEL")

SNVModel::SNVModel(std::istream& is) { is >> *this; }

NCDataMatrix<float> SNVModel::Transform(const NCDataMatrix<float>* data) const {
  if (data == nullptr) return NCDataMatrix<float>();
  return data->SNV();
}

std::string SNVModel::GetModelSummary(const ModelProject*) const {
  std::ostringstream body;
  body << "<h1>Standard Normal Deviate</h1>" << "<p>The following variables have been SNV:ed:<br>\n";
  if (const IDVector* ids = GetOriginalVarVec()) {
    for (int i = 1; i <= ids->Size(); ++i) {
      if (i > 1) body << ", ";
      body << GetVariableName((*ids)[i]).GetString();
    }
  }
  body << "<p>SNV does not contain any parameters.<br>See the documentation for further information about SNV.</p>";
  return FramePage(body.str());
}

bool SNVModel::UStreamableStartWrite(std::ostream& os) {
  if (m_snvStarted) return true;
  m_snvStarted = true;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 1);
  dir.Close();
  return os.good();
}

bool SNVModel::UStreamableStartRead(std::istream& is) {
  if (m_snvStarted) return true;
  m_snvStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  switch (GetUStreamVersionNumber()) {
    case 1:
      return is.good();
    case 2: {
      InputStreamDirectory dir(is);
      dir.Close();
      return is.good();
    }
    default:
      return false;
  }
}

void SNVModel::UStreamableReset() {
  m_snvStarted = false;
  SpectralModel::UStreamableReset();
}
