// Batch control summaries: the control limits of a batch model's aligned
// trajectories (the average trajectory plus a multiple of the standard
// deviation trajectory) and, per batch, the percentage of the area of its
// aligned trajectory that lies outside such limits.
//
// The multipliers are written in the series text. Whatever the user's
// locale, they are read with "." as the decimal point and printed with it:
// the comma is the text's field separator, never part of a number.
#include <cstdint>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include "model/pls/NCPLSModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestables/SeriesText.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "project/seriestypes/SeriesTypeSupport.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using BatchControlModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

constexpr int kBatchControlModels = ModelTypeE::PCA | ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;
// A second multiplier of this value asks for one limit only.
constexpr double kBatchControlNoSecondLimit = -99.0;

// A component or term number from the text as an int; -1 for "-1" and for
// numbers no int can hold, which no model has.
int BatchControlSigned(ProjectVector::Number number) {
  return number <= static_cast<ProjectVector::Number>(std::numeric_limits<int>::max()) ? static_cast<int>(number)
                                                                                         : -1;
}

// The term at a 1-based position from the text; null outside the list.
const ColumnTerm* BatchControlTermAt(const ColumnTerms* terms, ProjectVector::Number position) {
  if (terms == nullptr || position < 1 || position > static_cast<ProjectVector::Number>(terms->Size()))
    return nullptr;
  return &(*terms)[static_cast<int>(position)];
}

// The first multiplier of a limit series' multiplier group: the number
// before the group's comma. A text such as "3,2" is the multiplier 3 and a
// second multiplier 2, never 3.2. A field without a number reads as 0.
double BatchControlFirstMultiplier(const CString& group) {
  const int comma = group.Find(',');
  const std::string field = comma == -1 ? group.str() : group.Left(comma).str();
  std::istringstream in(field);
  in.imbue(std::locale::classic());
  double value = 0;
  if (!(in >> value)) return 0;
  return value;
}

// The two multipliers of an out-of-control summary: a number, one
// separating character, a number. False when the first number is missing,
// since no limit can be placed without it; a missing second number means
// one limit, as its -99 does.
bool BatchControlMultipliers(const CString& group, double& first, double& second) {
  std::istringstream in(group.str());
  in.imbue(std::locale::classic());
  if (!(in >> first)) return false;
  second = kBatchControlNoSecondLimit;
  double value = 0;
  if (in.get() != std::char_traits<char>::eof() && in >> value) second = value;
  return true;
}

// "+3 Std.Dev", "0 Std.Dev", "-2.5 Std.Dev".
CString BatchControlLimitLabel(double multiplier) {
  return SeriesText::FormatFloat(multiplier > 0 ? "+%g Std.Dev" : "%g Std.Dev", multiplier);
}

// What a limit series reads from its text besides the multiplier.
struct BatchControlLimitRequest {
  int n = -1;
  int component = 0;
  ProjectVector::Number number = 0;
  ProjectVector::Number secondNumber = 0;
  bool unscaled = false;
  bool backTransformed = false;
};

// The five limit series: one row over the aligned maturity points, the
// average trajectory plus the multiplier times the standard deviation.
class BatchControlLimitVector : public ProjectVector {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    ModelSeriesFields fields;
    if (!ParseModelFields(project, text, fields)) return nullptr;
    BatchControlLimitRequest request;
    request.n = fields.n;
    request.component = fields.component;
    request.number = fields.number;
    const CString rest = text.Mid(fields.next);
    // A text that ends before its multiplier group names no limit.
    const int multiplierAt = ReadFields(rest, request);
    if (multiplierAt == -1) return nullptr;
    const double multiplier = BatchControlFirstMultiplier(rest.Mid(multiplierAt));
    const RowIDs rows(BatchControlLimitLabel(multiplier), &project);

    GetProjectData access(&project, nullptr);
    if (Unset(request)) {
      const ColumnIDs columns = access.GetAlignedColumnIDs(request.n, nullptr);
      return std::make_unique<ProjectData>(rows, columns, NCDataMatrix<float>(1, columns.Size(), -99.0f));
    }
    const Data statistics = Statistics(project, access, request);
    if (!statistics || statistics->SizeRows() < 2) return nullptr;
    const NCDataMatrix<float>& both = statistics->GetMatrix();
    // Element by element; a point missing in either row stays missing.
    NCDataMatrix<float> values(0, both.SizeColumns(), -99.0f);
    values.InsertRow(1, both[1] + both[2] * multiplier);
    return std::make_unique<ProjectData>(rows, statistics->GetColumnIDs(), values);
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    return access.GetAlignedColumnIDs(GetModelNumber(project, source), nullptr);
  }

  bool HasMultiplier() const override { return true; }

protected:
  // Reads the type's fields in front of the multiplier group from rest and
  // returns the group's position in rest, or -1 when no group follows.
  virtual int ReadFields(const CString&, BatchControlLimitRequest&) const { return 0; }
  // A request that shows a row of missing values instead of limits.
  virtual bool Unset(const BatchControlLimitRequest&) const { return false; }
  // The average row above the standard-deviation row; null when the
  // request names nothing the type can compute.
  virtual Data Statistics(const NCProject& project, GetProjectData& access,
                          const BatchControlLimitRequest& request) const = 0;
};

class ProjectTAvgStdDevAlignedVector : public BatchControlLimitVector {
public:
  ProjectTAvgStdDevAlignedVector() {
    Init("tstddev", AlignedVectors, Model, kBatchControlModels, Predictive, NoNumber, NOSCORELOADING, Observed,
         false);
    SetLongName("Std.Dev");
    PointContribution = 1;
  }

protected:
  Data Statistics(const NCProject&, GetProjectData& access, const BatchControlLimitRequest& r) const override {
    if (r.component < 1) return nullptr;
    return access.GetAlignedTStdDevAndAverage(r.n, r.component, true, true);
  }
};

class ProjectDModXAvgStdDevAlignedVector : public BatchControlLimitVector {
public:
  ProjectDModXAvgStdDevAlignedVector() {
    Init("DModXstddev", AlignedVectors, Model, kBatchControlModels, Predictive, NoNumber, NOSCORELOADING, Observed,
         false);
    SetLongName("Std.Dev");
    SetFirstComponent(0);
    PointContribution = 3;
  }

protected:
  // DModX exists also before the first component.
  Data Statistics(const NCProject&, GetProjectData& access, const BatchControlLimitRequest& r) const override {
    if (r.component == -1) return nullptr;
    return access.GetAlignedDModXStdDevAndAverage(r.n, r.component, true, true);
  }
};

class ProjectXVarStdDevAlignedVector : public BatchControlLimitVector {
public:
  ProjectXVarStdDevAlignedVector() {
    Init("XVarstddev", AlignedVectors, Model, kBatchControlModels, NoComponent, XVariable, NOSCORELOADING, Observed,
         false);
    SetLongName("XVar Std.Dev");
    SetUnscaling(true);
  }

protected:
  int ReadFields(const CString& rest, BatchControlLimitRequest& request) const override {
    return ParseScaleTransform(rest, request.backTransformed, request.unscaled);
  }

  Data Statistics(const NCProject& project, GetProjectData& access, const BatchControlLimitRequest& r) const override {
    if (r.number == AllNumbers) return nullptr;
    const BatchControlModelHold model(project.GetModel(r.n));
    if (model.Get() == nullptr) return nullptr;
    const ColumnTerm* term = BatchControlTermAt(model->GetXTerms(), r.number);
    if (term == nullptr) return nullptr;
    return access.GetAlignedXVarStdDevAndAverage(r.n, r.unscaled, r.backTransformed, *term, true, true);
  }
};

class ProjectYPredStdDevAlignedVector : public BatchControlLimitVector {
public:
  ProjectYPredStdDevAlignedVector() {
    Init("YPredstddev", AlignedVectors, Model, kBatchControlModels, Predictive, YVariable, NOSCORELOADING, Observed,
         false);
    SetLongName("YPred Std.Dev");
    SetUnscaling(true);
    PointContribution = 2;
  }

protected:
  int ReadFields(const CString& rest, BatchControlLimitRequest& request) const override {
    return ParseScaleTransform(rest, request.backTransformed, request.unscaled);
  }

  // Only PLS-based models (PLS, OPLS, batch) predict along the batches; a
  // PCA or O2PLS model gives no series rather than an error.
  Data Statistics(const NCProject& project, GetProjectData& access, const BatchControlLimitRequest& r) const override {
    if (r.component == -1) return nullptr;
    const BatchControlModelHold model(project.GetModel(r.n));
    const auto* pls = dynamic_cast<const NCPLSModel*>(model.Get());
    if (pls == nullptr) return nullptr;
    const ColumnTerm* term = BatchControlTermAt(pls->GetYTerms(), r.number);
    if (term == nullptr) return nullptr;
    return access.GetAlignedYPredStdDevAndAverage(r.n, r.component, r.unscaled, r.backTransformed, *term, true,
                                                  true);
  }
};

class ProjectT2RangeStdDevAlignedVector : public BatchControlLimitVector {
public:
  ProjectT2RangeStdDevAlignedVector() {
    Init("T2Rangestddev", AlignedVectors, Model, kBatchControlModels, NoComponent, ComponentRange, NOSCORELOADING,
         Observed, false);
    SetLongName("T2Range Std.Dev");
    PointContribution = 1;
  }

protected:
  int ReadFields(const CString& rest, BatchControlLimitRequest& request) const override {
    return ParseSecondNumber(rest, request.secondNumber);
  }

  // A range not chosen yet still shows its label over the aligned points.
  bool Unset(const BatchControlLimitRequest& r) const override {
    return r.number == AllNumbers || r.secondNumber == AllNumbers;
  }

  Data Statistics(const NCProject&, GetProjectData& access, const BatchControlLimitRequest& r) const override {
    const int first = BatchControlSigned(r.number), last = BatchControlSigned(r.secondNumber);
    if (first == -1 || last == -1) return nullptr;
    return access.GetAlignedT2RangeStdDevAndAverage(r.n, first, last, true, true);
  }
};

// The ten out-of-control summaries: one row, one value per batch of the
// model (of the prediction set for the "PS" types).
class BatchControlSummaryVector : public ProjectVector {
public:
  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    ModelSeriesFields fields;
    if (!ParseModelFields(project, text, fields)) return nullptr;
    GetProjectData access(&project, nullptr);
    return Summary(project, access, fields.n, fields.component, fields.number, text.Mid(fields.next));
  }

  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int, Number) const override {
    GetProjectData access(&project, nullptr);
    const int n = GetModelNumber(project, source);
    return GetObsPredType() == ProjectVector::Predicted ? access.GetPSOOCBatchSumsColumnIDs(n)
                                                        : access.GetOOCBatchSumsColumnIDs(n);
  }

  bool HasMultiplier() const override { return true; }

protected:
  // rest: the text after the four leading fields.
  virtual Data Summary(const NCProject& project, GetProjectData& access, int n, int component, Number number,
                       const CString& rest) const = 0;
};

// Scores and DModX: the multipliers follow the leading fields directly,
// and the component may not lie below the type's first component.
class BatchControlComponentSummary : public BatchControlSummaryVector {
protected:
  Data Summary(const NCProject&, GetProjectData& access, int n, int component, Number,
               const CString& rest) const override {
    double first = 0, second = 0;
    if (!BatchControlMultipliers(rest, first, second)) return nullptr;
    if (component < GetFirstComponent()) return nullptr;
    return Values(access, n, component, first, second);
  }

  virtual Data Values(GetProjectData& access, int n, int component, double first, double second) const = 0;
};

class ProjectTAlignedOOCSumVector : public BatchControlComponentSummary {
public:
  ProjectTAlignedOOCSumVector() {
    Init("TAlignedOOCSum", BatchVectors, Model, kBatchControlModels, Predictive, NoNumber, NOSCORELOADING, Observed,
         true);
    SetLongName("Score Out of Control Summary");
    PointContribution = 1;
  }

protected:
  Data Values(GetProjectData& access, int n, int component, double first, double second) const override {
    return access.GetTAlignedOOCBatchSums(n, component, first, second);
  }
};

class ProjectTPSAlignedOOCSumVector : public BatchControlComponentSummary {
public:
  ProjectTPSAlignedOOCSumVector() {
    Init("TPSAlignedOOCSum", BatchVectors, Model, kBatchControlModels, Predictive, NoNumber, NOSCORELOADING,
         Predicted, true);
    SetLongName("Predicted Score Out of Control Summary");
    PointContribution = 1;
  }

protected:
  Data Values(GetProjectData& access, int n, int component, double first, double second) const override {
    return access.GetTPSAlignedOOCBatchSums(n, component, first, second);
  }
};

// DModX has one upper limit: the second multiplier is read and not used.
class ProjectDModXAlignedOOCSumVector : public BatchControlComponentSummary {
public:
  ProjectDModXAlignedOOCSumVector() {
    Init("DModXAlignedOOCSum", BatchVectors, Model, kBatchControlModels, Predictive, NoNumber, NOSCORELOADING,
         Observed, true);
    SetLongName("DModX Out of Control Summary");
    SetFirstComponent(0);
    ComponentSensitive = true;
    PointContribution = 3;
  }

protected:
  Data Values(GetProjectData& access, int n, int component, double first, double) const override {
    return access.GetDModXAlignedOOCBatchSums(n, component, first);
  }
};

class ProjectDModXPSAlignedOOCSumVector : public BatchControlComponentSummary {
public:
  ProjectDModXPSAlignedOOCSumVector() {
    Init("DModXPSAlignedOOCSum", BatchVectors, Model, kBatchControlModels, Predictive, NoNumber, NOSCORELOADING,
         Predicted, true);
    SetLongName("DModXPS Out of Control Summary");
    SetFirstComponent(0);
    ComponentSensitive = true;
    PointContribution = 3;
  }

protected:
  Data Values(GetProjectData& access, int n, int component, double first, double) const override {
    return access.GetDModXPSAlignedOOCBatchSums(n, component, first);
  }
};

// An X variable of the model, by its position among the model's X terms.
class BatchControlXVarSummary : public BatchControlSummaryVector {
protected:
  Data Summary(const NCProject& project, GetProjectData& access, int n, int, Number number,
               const CString& rest) const override {
    bool unscaled = false, backTransformed = false;
    const int multipliersAt = ParseScaleTransform(rest, backTransformed, unscaled);
    if (multipliersAt == -1) return nullptr;
    const BatchControlModelHold model(project.GetModel(n));
    if (model.Get() == nullptr) return nullptr;
    const ColumnTerm* term = BatchControlTermAt(model->GetXTerms(), number);
    if (term == nullptr) return nullptr;
    double first = 0, second = 0;
    if (!BatchControlMultipliers(rest.Mid(multipliersAt), first, second)) return nullptr;
    return Values(access, n, unscaled, backTransformed, *term, first, second);
  }

  virtual Data Values(GetProjectData& access, int n, bool unscaled, bool backTransformed, const ColumnTerm& term,
                      double first, double second) const = 0;
};

class ProjectXVarAlignedOOCSumVector : public BatchControlXVarSummary {
public:
  ProjectXVarAlignedOOCSumVector() {
    Init("XVarAlignedOOCSum", BatchVectors, Model, kBatchControlModels, NoComponent, XVariable, NOSCORELOADING,
         Observed, true);
    SetLongName("XVar Out of Control Summary");
    SetUnscaling(true);
    SetFirstComponent(-1);
  }

protected:
  Data Values(GetProjectData& access, int n, bool unscaled, bool backTransformed, const ColumnTerm& term,
              double first, double second) const override {
    return access.GetXVarAlignedOOCBatchSums(n, unscaled, backTransformed, term, first, second);
  }
};

class ProjectXVarPSAlignedOOCSumVector : public BatchControlXVarSummary {
public:
  ProjectXVarPSAlignedOOCSumVector() {
    Init("XVarPSAlignedOOCSum", BatchVectors, Model, kBatchControlModels, NoComponent, XVariable, NOSCORELOADING,
         Predicted, true);
    SetLongName("XVarPS Out of Control Summary");
    SetUnscaling(true);
    SetFirstComponent(-1);
  }

protected:
  Data Values(GetProjectData& access, int n, bool unscaled, bool backTransformed, const ColumnTerm& term,
              double first, double second) const override {
    return access.GetXVarPSAlignedOOCBatchSums(n, unscaled, backTransformed, term, first, second);
  }
};

// A Y variable of the model's predictive part; a model without one is the
// caller's error ("Model %i is not a predictive model").
class BatchControlYPredSummary : public BatchControlSummaryVector {
protected:
  Data Summary(const NCProject& project, GetProjectData& access, int n, int component, Number number,
               const CString& rest) const override {
    bool unscaled = false, backTransformed = false;
    const int multipliersAt = ParseScaleTransform(rest, backTransformed, unscaled);
    if (multipliersAt == -1) return nullptr;
    const std::unique_ptr<ColumnTerms> y = GetYColumnTerm(project, n, number);
    if (!y || y->Size() != 1) return nullptr;
    double first = 0, second = 0;
    if (!BatchControlMultipliers(rest.Mid(multipliersAt), first, second)) return nullptr;
    return Values(access, n, component, unscaled, backTransformed, (*y)[1], first, second);
  }

  virtual Data Values(GetProjectData& access, int n, int component, bool unscaled, bool backTransformed,
                      const ColumnTerm& y, double first, double second) const = 0;
};

class ProjectYPredAlignedOOCSumVector : public BatchControlYPredSummary {
public:
  ProjectYPredAlignedOOCSumVector() {
    Init("YPredAlignedOOCSum", BatchVectors, Model, kBatchControlModels, Predictive, YVariable, NOSCORELOADING,
         Observed, true);
    SetLongName("YPred Out of Control Summary");
    SetUnscaling(true);
    ComponentSensitive = true;
    PointContribution = 2;
  }

protected:
  Data Values(GetProjectData& access, int n, int component, bool unscaled, bool backTransformed,
              const ColumnTerm& y, double first, double second) const override {
    return access.GetYPredAlignedOOCBatchSums(n, component, unscaled, backTransformed, y, first, second);
  }
};

class ProjectYPredPSAlignedOOCSumVector : public BatchControlYPredSummary {
public:
  ProjectYPredPSAlignedOOCSumVector() {
    Init("YPredPSAlignedOOCSum", BatchVectors, Model, kBatchControlModels, Predictive, YVariable, NOSCORELOADING,
         Predicted, true);
    SetLongName("YPredPS Out of Control Summary");
    SetUnscaling(true);
    ComponentSensitive = true;
    PointContribution = 2;
  }

protected:
  Data Values(GetProjectData& access, int n, int component, bool unscaled, bool backTransformed,
              const ColumnTerm& y, double first, double second) const override {
    return access.GetYPredPSAlignedOOCBatchSums(n, component, unscaled, backTransformed, y, first, second);
  }
};

// Hotelling's T2 over a component range against its critical value: no
// multipliers; the text ends with the range's last component.
class BatchControlT2RangeSummary : public BatchControlSummaryVector {
public:
  bool HasMultiplier() const override { return false; }

protected:
  Data Summary(const NCProject&, GetProjectData& access, int n, int, Number number,
               const CString& rest) const override {
    Number secondNumber = 0;
    ParseSecondNumber(rest, secondNumber);
    const int first = BatchControlSigned(number), last = BatchControlSigned(secondNumber);
    if (first < 1 || last < 1) return nullptr;
    return Values(access, n, first, last);
  }

  virtual Data Values(GetProjectData& access, int n, int first, int last) const = 0;
};

class ProjectT2RangeAlignedOOCSumVector : public BatchControlT2RangeSummary {
public:
  ProjectT2RangeAlignedOOCSumVector() {
    Init("T2RangeAlignedOOCSum", BatchVectors, Model, kBatchControlModels, NoComponent, ComponentRange,
         NOSCORELOADING, Observed, true);
    SetLongName("T2Range Out of Control Summary");
    PointContribution = 1;
  }

protected:
  Data Values(GetProjectData& access, int n, int first, int last) const override {
    return access.GetT2RangeAlignedOOCBatchSums(n, first, last);
  }
};

class ProjectT2RangePSAlignedOOCSumVector : public BatchControlT2RangeSummary {
public:
  ProjectT2RangePSAlignedOOCSumVector() {
    Init("T2RangePSAlignedOOCSum", BatchVectors, Model, kBatchControlModels, NoComponent, ComponentRange,
         NOSCORELOADING, Predicted, true);
    SetLongName("T2RangePS Out of Control Summary");
    PointContribution = 1;
  }

protected:
  Data Values(GetProjectData& access, int n, int first, int last) const override {
    return access.GetT2RangePSAlignedOOCBatchSums(n, first, last);
  }
};

}  // namespace

void RegisterBatchControlSeriesTypes() {
  static const ProjectTAvgStdDevAlignedVector tStdDev;
  static const ProjectDModXAvgStdDevAlignedVector dmodxStdDev;
  static const ProjectXVarStdDevAlignedVector xvarStdDev;
  static const ProjectYPredStdDevAlignedVector ypredStdDev;
  static const ProjectT2RangeStdDevAlignedVector t2RangeStdDev;
  // IsAvgStdDevVector knows the limit series by identity.
  static const bool noted = [&] {
    const ProjectVector* const limits[] = {&tStdDev, &dmodxStdDev, &xvarStdDev, &ypredStdDev, &t2RangeStdDev};
    for (const ProjectVector* limit : limits) NoteAvgStdDevPrototype(limit);
    return true;
  }();
  (void)noted;

  static const ProjectTAlignedOOCSumVector tSum;
  static const ProjectTPSAlignedOOCSumVector tPSSum;
  static const ProjectDModXAlignedOOCSumVector dmodxSum;
  static const ProjectDModXPSAlignedOOCSumVector dmodxPSSum;
  static const ProjectXVarAlignedOOCSumVector xvarSum;
  static const ProjectXVarPSAlignedOOCSumVector xvarPSSum;
  static const ProjectYPredAlignedOOCSumVector ypredSum;
  static const ProjectYPredPSAlignedOOCSumVector ypredPSSum;
  static const ProjectT2RangeAlignedOOCSumVector t2RangeSum;
  static const ProjectT2RangePSAlignedOOCSumVector t2RangePSSum;
}
