// Contribution series: one value of a model result (a score, the distance to
// the model in X or in Y) broken down into the contributions of the model's
// variables, for observations of the workset, of the prediction set, or for
// points of aligned batches given by batch name and maturity.
//
// The selection layer writes the contribution parameters into the series
// text after the four leading fields; the types read them back and hand
// them to the contribution accessors, which own what the weights, lists and
// points mean and how the row is labelled. The columns come from the
// parsed form of the text: the contribution parameters play no part in
// them.
#include <list>
#include <string>
#include <utility>

#include "model/reconstruction/WeightTypeE.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesNameSyntax.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "project/seriestypes/SeriesTypeSupport.h"
#include "utilities/strings/OvString.h"

namespace {

constexpr int kContributionAllModels = ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
constexpr int kContributionModelsWithY = ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
constexpr TriState::State kContributionAsModel = TriState::FollowOptions;

using ContributionPoints = GetProjectData::BatchPoints;

// The contribution parameters of one series text.
struct ContributionGroup {
  WeightTypeE::WeightType weight = WeightTypeE::None;
  int y = 0;
  std::list<int> first;   // the reference observations
  std::list<int> second;  // the observations whose contributions are shown
  ContributionPoints reference;
  ContributionPoints group;
  std::list<int> components;

  int FirstComponent() const { return components.empty() ? 0 : components.front(); }
};

// The comma-separated fields of the contribution parameters, one at a time.
// A field runs to the next comma or, for the last one, to the end of the
// text. Once the text is used up no field is left: a count written into the
// text can ask for more fields than there are, and must not make the reader
// invent them (a damaged count would otherwise loop for billions of fields).
class ContributionFields {
public:
  explicit ContributionFields(const CString& text) : text(text.str()) {}

  bool More() const { return !ended; }

  // The next field; empty (reading as 0) when none is left.
  std::string Next() {
    if (ended) return std::string();
    const std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) {
      ended = true;
      return text.substr(at);
    }
    std::string field = text.substr(at, comma - at);
    at = comma + 1;
    return field;
  }

  int NextInteger() { return SeriesNameSyntax::ReadSigned(Next().c_str()); }

  // A batch point: the name up to the next "$", then, past the "$" and the
  // comma after it, the maturity up to the next comma. A name may hold
  // commas; it ends only at the "$". False when no "$" is left.
  bool NextPoint(std::pair<CString, float>& point) {
    if (ended) return false;
    const std::size_t dollar = text.find('$', at);
    if (dollar == std::string::npos) {
      ended = true;
      return false;
    }
    const std::string name = text.substr(at, dollar - at);
    at = dollar + 2;
    std::string maturity;
    if (at > text.size())
      ended = true;
    else
      maturity = Next();
    point = {CString(name.c_str()), static_cast<float>(OvString::ovstrtod(maturity.c_str(), nullptr))};
    return true;
  }

private:
  std::string text;
  std::size_t at = 0;
  bool ended = false;
};

// The series that break one value into the variables' contributions; the
// derived types say which value and from which accessor.
class ContributionVector : public ProjectVector {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    ModelSeriesFields fields;
    if (!ParseModelFields(project, text, fields)) return nullptr;
    const CString rest = text.Mid(fields.next);
    ContributionGroup group;
    if (IsBatchPointForm())
      ParseALContribution(rest, group.weight, group.reference, group.group, group.y, group.components);
    else
      ParseContribution(rest, group.weight, group.first, group.second, group.y, group.components);
    GetProjectData access(&project, nullptr);
    return Values(access, fields.n, group);
  }

  // The builder is not asked whether the model exists: a source that names
  // none reaches it as -1.
  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return Columns(access, GetModelNumber(project, source));
  }

protected:
  ContributionVector(const char* id, const char* longName, int modelTypes, ObsOrPredType obsOrPred,
                     int contributionType, int firstComponent) {
    Init(id, ObservationsAndLoadings, Model, modelTypes, NoComponent, NoNumber, NOSCORELOADING, obsOrPred, false);
    SetLongName(longName);
    SetContribution(true);
    SetFirstComponent(firstComponent);
    ContributionType = contributionType;
  }

  // Aligned batch points rather than observations.
  bool IsBatchPointForm() const { return ContributionType >= 5; }

  // Weight, Y variable, the first count and list, the second count and
  // list, the Y variable again (the one kept), then every remaining field
  // as a component, appended to components.
  void ParseContribution(const CString& text, WeightTypeE::WeightType& weight, std::list<int>& first,
                         std::list<int>& second, int& y, std::list<int>& components) const {
    ContributionFields fields(text);
    weight = static_cast<WeightTypeE::WeightType>(fields.NextInteger());
    y = fields.NextInteger();
    for (std::list<int>* list : {&first, &second}) {
      list->clear();
      const int count = fields.NextInteger();
      for (int k = 0; k < count && fields.More(); ++k) list->push_back(fields.NextInteger());
    }
    y = fields.NextInteger();
    while (fields.More()) components.push_back(fields.NextInteger());
  }

  // Weight, Y variable, the reference points and the group points (each a
  // count and that many points, appended), then every remaining field as a
  // component; with no weight and no component, component 0.
  void ParseALContribution(const CString& text, WeightTypeE::WeightType& weight, ContributionPoints& reference,
                           ContributionPoints& group, int& y, std::list<int>& components) const {
    ContributionFields fields(text);
    weight = static_cast<WeightTypeE::WeightType>(fields.NextInteger());
    y = fields.NextInteger();
    for (ContributionPoints* points : {&reference, &group}) {
      const int count = fields.NextInteger();
      std::pair<CString, float> point;
      for (int k = 0; k < count && fields.NextPoint(point); ++k) points->push_back(point);
    }
    while (fields.More()) components.push_back(fields.NextInteger());
    if (weight == WeightTypeE::None && components.empty()) components.push_back(0);
  }

  virtual Data Values(GetProjectData& access, int n, const ContributionGroup& group) const = 0;
  virtual ColumnIDs Columns(GetProjectData& access, int n) const = 0;
};

// Score contributions: several weights when the text names more than one
// component and a weight, else the weight of one component.
class ContributionScoreVector : public ContributionVector {
protected:
  ContributionScoreVector(const char* id, const char* longName, int modelTypes, ObsOrPredType obsOrPred,
                          int contributionType, bool combined)
      : ContributionVector(id, longName, modelTypes, obsOrPred, contributionType, 1), combined(combined) {}

  Data Values(GetProjectData& access, int n, const ContributionGroup& g) const override {
    const bool multi = g.components.size() > 1 && g.weight != WeightTypeE::None;
    const bool ps = GetObsPredType() == Predicted;
    const int a = g.FirstComponent();
    if (IsBatchPointForm()) {
      if (multi)
        return ps ? access.GetContributionScoresPSMultiWeight(n, g.reference, g.group, g.weight, &g.components,
                                                              kContributionAsModel, combined)
                  : access.GetContributionScoresMultiWeight(n, g.reference, g.group, g.weight, &g.components,
                                                            kContributionAsModel, combined);
      return ps ? access.GetContributionScoresPSSingleWeight(n, g.reference, g.group, g.weight, a, g.y,
                                                             kContributionAsModel, combined)
                : access.GetContributionScoresSingleWeight(n, g.reference, g.group, g.weight, a, g.y,
                                                           kContributionAsModel, combined);
    }
    if (multi)
      return ps ? access.GetContributionScoresPSMultiWeight(n, g.first, g.second, g.weight, &g.components,
                                                            kContributionAsModel)
                : access.GetContributionScoresMultiWeight(n, g.first, g.second, g.weight, &g.components,
                                                          kContributionAsModel);
    return ps ? access.GetContributionScoresPSSingleWeight(n, g.first, g.second, g.weight, a, g.y, kContributionAsModel)
              : access.GetContributionScoresSingleWeight(n, g.first, g.second, g.weight, a, g.y, kContributionAsModel);
  }

  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return GetObsPredType() == Predicted ? access.GetContributionScoresPSSingleWeightColumnIDs(n, kContributionAsModel)
                                         : access.GetContributionScoresSingleWeightColumnIDs(n, kContributionAsModel);
  }

private:
  bool combined;
};

// Contributions to the distance to the model in X: of the first list (or
// the reference points) only.
class ContributionDModXVector : public ContributionVector {
protected:
  ContributionDModXVector(const char* id, const char* longName, int modelTypes, ObsOrPredType obsOrPred,
                          int contributionType)
      : ContributionVector(id, longName, modelTypes, obsOrPred, contributionType, 1) {}

  Data Values(GetProjectData& access, int n, const ContributionGroup& g) const override {
    const int a = g.FirstComponent();
    if (GetObsPredType() == Predicted)
      return IsBatchPointForm() ? access.GetContributionDModXPS(n, g.reference, g.weight, a, g.y, kContributionAsModel)
                                : access.GetContributionDModXPS(n, g.first, g.weight, a, g.y, kContributionAsModel);
    return IsBatchPointForm() ? access.GetContributionDModX(n, g.reference, g.weight, a, g.y, kContributionAsModel)
                              : access.GetContributionDModX(n, g.first, g.weight, a, g.y, kContributionAsModel);
  }

  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return GetObsPredType() == Predicted ? access.GetContributionDModXPSColumnIDs(n, kContributionAsModel)
                                         : access.GetContributionDModXColumnIDs(n, kContributionAsModel);
  }
};

// Contributions to the distance to the model in Y: of the first list (or
// the reference points) only, over the Y terms.
class ContributionDModYVector : public ContributionVector {
protected:
  ContributionDModYVector(const char* id, const char* longName, ObsOrPredType obsOrPred, int contributionType,
                          int firstComponent)
      : ContributionVector(id, longName, kContributionModelsWithY, obsOrPred, contributionType, firstComponent) {}

  Data Values(GetProjectData& access, int n, const ContributionGroup& g) const override {
    const int a = g.FirstComponent();
    if (GetObsPredType() == Predicted)
      return IsBatchPointForm() ? access.GetContributionDModYPS(n, g.reference, g.weight, a)
                                : access.GetContributionDModYPS(n, g.first, g.weight, a);
    return IsBatchPointForm() ? access.GetContributionDModY(n, g.reference, g.weight, a)
                              : access.GetContributionDModY(n, g.first, g.weight, a);
  }

  ColumnIDs Columns(GetProjectData& access, int n) const override {
    return GetObsPredType() == Predicted ? access.GetContributionDModYPSColumnIDs(n)
                                         : access.GetContributionDModYColumnIDs(n);
  }
};

class ProjectContScVector : public ContributionScoreVector {
public:
  ProjectContScVector()
      : ContributionScoreVector("ContSc", "Score Contrib", kContributionAllModels, Observed, 1, false) {}
};

class ProjectAlContScVector : public ContributionScoreVector {
public:
  ProjectAlContScVector()
      : ContributionScoreVector("AlContSc", "Score Contrib", kContributionModelsWithY, Observed, 5, false) {}
};

class ProjectCombinedContScVector : public ContributionScoreVector {
public:
  ProjectCombinedContScVector()
      : ContributionScoreVector("CombinedContSc", "Combined Score Contrib", kContributionModelsWithY, Observed, 5,
                                true) {}
};

class ProjectContScPSVector : public ContributionScoreVector {
public:
  ProjectContScPSVector()
      : ContributionScoreVector("ContScPS", "Score ContribPS", kContributionAllModels, Predicted, 1, false) {}
};

class ProjectAlContScPSVector : public ContributionScoreVector {
public:
  ProjectAlContScPSVector()
      : ContributionScoreVector("AlContScPS", "Score Contrib PS", kContributionModelsWithY, Predicted, 5, false) {}
};

class ProjectCombinedContScPSVector : public ContributionScoreVector {
public:
  ProjectCombinedContScPSVector()
      : ContributionScoreVector("CombinedContScPS", "Combined Score Contrib PS", kContributionModelsWithY, Predicted, 5,
                                true) {}
};

class ProjectContDModXVector : public ContributionDModXVector {
public:
  ProjectContDModXVector()
      : ContributionDModXVector("ContDModX", "DModX Contrib", kContributionAllModels, Observed, 3) {}
};

class ProjectAlContDModXVector : public ContributionDModXVector {
public:
  ProjectAlContDModXVector()
      : ContributionDModXVector("AlContDModX", "DModX Contrib", kContributionModelsWithY, Observed, 6) {}
};

class ProjectContDModXPSVector : public ContributionDModXVector {
public:
  ProjectContDModXPSVector()
      : ContributionDModXVector("ContDModXPS", "DModXPS Contrib", kContributionAllModels, Predicted, 3) {}
};

class ProjectAlContDModXPSVector : public ContributionDModXVector {
public:
  ProjectAlContDModXPSVector()
      : ContributionDModXVector("AlContDModXPS", "DModXPS Contrib", kContributionModelsWithY, Predicted, 6) {}
};

class ProjectContDModYVector : public ContributionDModYVector {
public:
  ProjectContDModYVector() : ContributionDModYVector("ContDModY", "DModY Contrib", Observed, 4, 1) {}
};

class ProjectAlContDModYVector : public ContributionDModYVector {
public:
  ProjectAlContDModYVector() : ContributionDModYVector("AlContDModY", "DModY Contrib", Observed, 7, 0) {}
};

class ProjectContDModYPSVector : public ContributionDModYVector {
public:
  ProjectContDModYPSVector() : ContributionDModYVector("ContDModYPS", "DModYPS Contrib", Predicted, 4, 0) {}
};

class ProjectAlContDModYPSVector : public ContributionDModYVector {
public:
  ProjectAlContDModYPSVector() : ContributionDModYVector("AlContDModYPS", "DModYPS Contrib", Predicted, 7, 0) {}
};

}  // namespace

void RegisterContributionSeriesTypes() {
  static const ProjectContScVector contSc;
  static const ProjectAlContScVector alContSc;
  static const ProjectCombinedContScVector combinedContSc;
  static const ProjectContScPSVector contScPS;
  static const ProjectAlContScPSVector alContScPS;
  static const ProjectCombinedContScPSVector combinedContScPS;
  static const ProjectContDModXVector contDModX;
  static const ProjectAlContDModXVector alContDModX;
  static const ProjectContDModXPSVector contDModXPS;
  static const ProjectAlContDModXPSVector alContDModXPS;
  static const ProjectContDModYVector contDModY;
  static const ProjectAlContDModYVector alContDModY;
  static const ProjectContDModYPSVector contDModYPS;
  static const ProjectAlContDModYPSVector alContDModYPS;
}
