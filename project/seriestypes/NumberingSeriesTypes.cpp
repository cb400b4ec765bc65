// The numbering series "Num": one prototype per vector type, whose values
// the series tables build themselves. Built with the catalogue, never
// registered; the registry hands them out through GetNumVector.
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"

namespace {

class ProjectNumVector : public ProjectVector {
public:
  // Sets every member itself rather than through Init, which would
  // register it.
  explicit ProjectNumVector(VectorTypeEnum vectorType)
      : ProjectVector(vectorType, "Num", static_cast<DataTypeEnum>(DataSet | PredictionSet | Model), NoComponent,
                      NoNumber) {
    SetLongName(nullptr);
    SetModelTypes(ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS);
    SetObsOrPredType(ObsAndPred);
    SetNumeric(true);
  }
  ~ProjectNumVector() override = default;
};

}  // namespace

const ProjectVector* NumberingPrototype(int vectorType) {
  static const ProjectNumVector prototypes[] = {
      ProjectNumVector(ProjectVector::VariablesAndScores), ProjectNumVector(ProjectVector::ObservationsAndLoadings),
      ProjectNumVector(ProjectVector::FComponent),         ProjectNumVector(ProjectVector::FLag),
      ProjectNumVector(ProjectVector::AlignedVectors),     ProjectNumVector(ProjectVector::BatchVectors)};
  return &prototypes[vectorType >= 2 && vectorType <= 6 ? vectorType - 1 : 0];
}
