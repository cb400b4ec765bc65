// Score series: the scores of a model's workset, of the prediction set, from
// cross-validation, scaled as correlations, of the spectral filter, and the
// orthogonal scores of O2PLS models.
//
// The pattern of every family: a class per series type in an unnamed
// namespace, whose constructor calls Init with the catalogue row and sets
// the remaining members; CreateVector (or CreateVectorRaw for texts with
// more than the four leading fields) resolves the source, checks what the
// type needs and makes one accessor call; CreateColumnIDs makes one builder
// call. The family's registration function builds each prototype once as a
// function-local static.
#include <memory>

#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"

namespace {

class ProjectTVector : public ProjectVector {
public:
  ProjectTVector() {
    Init("t", VariablesAndScores, Model, ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS,
         Predictive, NoNumber, SCORE, Observed, true);
    PointContribution = 1;
  }

  Data CreateVector(const NCProject& project, const CString& source, int component, Number, int) const override {
    const int n = GetModelNumber(project, source);
    if (n == -1 || component < GetFirstComponent()) return nullptr;
    const GetProjectData::List components{component};
    GetProjectData access(&project, nullptr);
    return access.GetT(n, &components, -1);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetTColumnIDs(GetModelNumber(project, source), -1);
  }
};

}  // namespace

void RegisterScoreSeriesTypes() {
  static const ProjectTVector t;
}
