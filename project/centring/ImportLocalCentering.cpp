/*
 * Centres imported values by taking from each present cell a level looked up by batch, phase and
 * variable, first in the import's own table and then in averages by phase. Subtract works on a
 * copy and returns the averages, which Save writes to the project's stream and Load reads back.
 * Ownership of returned averages passes to the caller through a raw pointer, while unique_ptr
 * guards them until then.
 */
#include "project/centring/ImportLocalCentering.h"

#include <istream>
#include <memory>
#include <ostream>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/centring/AVGLocalCenteringInfo.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/streams/ProjectStreamNames.h"
#include "utilities/Exception.h"
#include "utilities/streamsource/OvStreamSource.h"

namespace {

// Marks both an empty cell and a level that was not found. The value is exact in a float, so
// comparing with == works.
constexpr float kCentringMissing = -99.0f;

}  // namespace

AVGLocalCenteringInfo* ImportLocalCentering::Subtract(DatasetComponents& components,
                                                      const AVGLocalCenteringInfo* storedAverages, bool secondary) {
  const LocalCenteringInfo* table = components.localCentering;
  std::unique_ptr<AVGLocalCenteringInfo> averages;
  // Copied so that the caller can own the result while the project's averages stay untouched.
  if (secondary && storedAverages != nullptr) averages = std::make_unique<AVGLocalCenteringInfo>(*storedAverages);
  if (!averages && table == nullptr) return nullptr;

  // Parts without batch import settings have neither a batch nor a phase
  // column: only a table keyed by an explicit column applies to them.
  const BatchImportSettings* settings = components.batchImportSettings;
  const int batchColumnOfSettings = settings != nullptr ? settings->GetBatchID() : 0;
  const int phaseColumn = settings != nullptr ? settings->GetPhaseID() : 0;
  int batchColumn = 0;
  if (table != nullptr) {
    // A centre ID of -1 stands for the batch column of the settings. With batch column 2, -1 gives
    // 2 and a centre ID of 4 gives 4; averages are built just in the first case, since column 4 is
    // not the batch column.
    batchColumn = table->GetCenterID() == -1 ? batchColumnOfSettings : table->GetCenterID();
    if (batchColumn > 0 && batchColumn == batchColumnOfSettings && !secondary)
      averages.reset(table->BuildDefLocalCenteringInfo(components.variables));
  }

  if (components.data == nullptr || components.variables == nullptr || components.observations == nullptr)
    return averages.release();
  const std::vector<VariableInfo*>& variables = *components.variables;
  const std::vector<ObservationInfo*>& observations = *components.observations;
  NCDataMatrix<float> centred(*components.data);
  // Detaches the copy's storage, so that the writes below do not reach the original values.
  centred.ForceUnlink();
  // The loops index both lists by the matrix's sizes, so a mismatch must stop here.
  if (centred.SizeRows() != static_cast<int>(observations.size()) ||
      centred.SizeColumns() != static_cast<int>(variables.size()))
    throw Exception(CString("The imported values do not match their variables and observations."));

  for (int i = 1; i <= centred.SizeColumns(); ++i) {
    const VariableInfo* variable = variables[i - 1];
    for (int j = 1; j <= centred.SizeRows(); ++j) {
      const float value = centred[j][i];
      if (value == kCentringMissing) continue;
      const ObservationInfo* observation = observations[j - 1];
      const char* phase = phaseColumn >= 1 ? observation->GetUserID(phaseColumn) : "";
      float centre = kCentringMissing;
      if (table != nullptr && batchColumn > 0)
        centre = table->GetData(observation->GetUserID(batchColumn), phase, variable->GetUserID(1));
      // The averages are asked only after the table has no level. For a value of 7.5, a table
      // level of 7 gives 0.5; without it an average of 6 gives 1.5; with neither, the cell stays
      // 7.5.
      if (centre == kCentringMissing && averages) centre = averages->GetData(phase, variable->GetUniqueID());
      if (centre == kCentringMissing) continue;
      centred(j, i, value - centre);
    }
  }
  *components.data = centred;
  return averages.release();
}

bool ImportLocalCentering::Save(const OvStreamSource& source, const AVGLocalCenteringInfo* averages,
                                int projectVersion) {
  const CString name = ProjectStreamNames::GetStreamName(NCProjectBase::LocalCenteringInfoStream, 1, projectVersion);
  // Deleting the stream keeps a later Load from finding outdated averages.
  if (averages == nullptr) {
    source.DeleteSource(name);
    return true;
  }
  std::unique_ptr<std::ostream> out(source.GetOStream(name));
  if (!out) return false;
  *out << *averages;
  return out->good();
}

AVGLocalCenteringInfo* ImportLocalCentering::Load(const OvStreamSource& source, int number, int projectVersion) {
  std::unique_ptr<std::istream> in(
      source.GetIStream(ProjectStreamNames::GetStreamName(NCProjectBase::LocalCenteringInfoStream, number, projectVersion)));
  if (!in) return nullptr;
  auto averages = std::make_unique<AVGLocalCenteringInfo>(true);
  *in >> *averages;
  // After a failed read the partly filled object is freed and null is returned.
  if (!in->good()) return nullptr;
  return averages.release();
}
