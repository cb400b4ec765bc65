// The Hotelling T2 ellipsoid of a 3D scores plot.
#include "app/plotviews/plot3d/ProjectDataPlot3DRegion.h"

#include <cmath>
#include <sstream>

#include "app/dataseries/OzDataSeries.h"
#include "glplot/base/OvRGB.h"
#include "glplot/styles/SymbolStyle.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/stats/Sta.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"

namespace {

// Marks an axis without a usable length. It is compared exactly, so it must be passed on unchanged
// and never scaled.
constexpr float kOpenAxis = -99.0f;

const OvPlot::DefaultStyles& DefaultRegionStyle() {
  static const OvPlot::DefaultStyles style = [] {
    OvPlot::DefaultStyles s;
    s.color = OvPlot::OvRGB::GetRGB(OvPlot::OvRGB::Orange);
    s.lineStyle = OvPlot::LineStyleEnum::Solid;
    s.fillStyle = OvPlot::FillStyleEnum::SolidFill;
    s.shape = OvPlot::SymbolStyleFactory::Sphere;
    s.drawStyle = OvPlot::SymbolDrawStyleEnum::Fill;
    s.size = 2.0f;
    s.transparency = 0.5f;
    return s;
  }();
  return style;
}

// The model numbered by the series in the project the table was computed
// in, released when it goes out of scope.
class HeldRegionModel {
public:
  // GetModel takes a use of the model, which the destructor gives back. A null table, project or
  // series leaves the holder empty.
  HeldRegionModel(const ProjectData* table, const OzDataSeries* series) {
    NCProject* project = table != nullptr ? const_cast<NCProject*>(table->GetProject()) : nullptr;
    if (project != nullptr && series != nullptr) model_ = project->GetModel(series->GetModelNumber());
  }
  ~HeldRegionModel() {
    if (model_ != nullptr) model_->DecrementUseCount();
  }
  // A copied holder would give back the same use twice.
  HeldRegionModel(const HeldRegionModel&) = delete;
  HeldRegionModel& operator=(const HeldRegionModel&) = delete;
  ProjectionModel* Get() const { return model_; }

private:
  ProjectionModel* model_ = nullptr;
};

// Both ends are excluded, and a NaN level fails as well.
bool IsRegionLevel(float level) { return level > 0.0f && level < 1.0f; }

int LastComponentIfNeeded(const ProjectionModel& model, int component) {
  return component == -1 ? model.GetComponents() : component;
}

}  // namespace

ProjectDataPlot3DRegion::ProjectDataPlot3DRegion(ProjectData* table, OzDataSeries* series) {
  SetConfigNodeName("RegionStyles");
  SetDefaultScale(1.0f);
  SetDetails(30);
  Update(table, series);
}

ProjectDataPlot3DRegion::~ProjectDataPlot3DRegion() = default;

// The copy works out its title and region anew from the same table and series, neither of which it
// owns.
OvPlot::Plot3DRegion* ProjectDataPlot3DRegion::copy() const { return new ProjectDataPlot3DRegion(table_, series_); }

unsigned ProjectDataPlot3DRegion::size() const { return hasRegion_ ? 1u : 0u; }

// The names of rows 1 to 3 must all be of one kind. "tPS[1]" does not contain "t[", so the two
// kinds cannot be confused, and a mix of them gives 0.
int ProjectDataPlot3DRegion::GetEllipseKind(const ProjectData& table) {
  if (table.SizeColumns() < 3 || table.SizeRows() < 3) return 0;
  bool scores = true, predicted = true;
  for (int row = 1; row <= 3; ++row) {
    const CString name = table.GetRowName(row, 1);
    scores = scores && name.Find("t[") >= 0;
    predicted = predicted && name.Find("tPS[") >= 0;
  }
  return scores ? 1 : predicted ? 2 : 0;
}

float ProjectDataPlot3DRegion::ConfidenceLevel(const ProjectionModel& model) {
  const float level = model.GetModelOptions()->GetProbabilityLevel();
  return level == -99.0f ? 0.95f : level;
}

// The half axis is sqrt(2(n-1)/(n-2) * F * variance), with F taken for 2 and n-2 degrees of
// freedom. For n = 12, F = 4.10 and a variance of 4 this is sqrt(2.2 * 4.10 * 4), about 6.0.
float ProjectDataPlot3DRegion::HotellingHalfAxis(const ProjectionModel& model, int component) {
  const int n = model.SizeObservations();
  // Keeps n - 2, a divisor and a degree of freedom below, at 1 or more.
  if (n < 3) return kOpenAxis;
  const float level = ConfidenceLevel(model);
  // Outside (0, 1) the F quantile is -1: no ellipsoid can be drawn.
  if (!IsRegionLevel(level)) return kOpenAxis;
  NCDataVector<float> variances;
  model.GetTVariance(variances, nullptr, nullptr);
  // The -1 request must be resolved before the range check, which would otherwise reject it. The
  // variances are indexed from 1.
  component = LastComponentIfNeeded(model, component);
  if (component < 1 || component > variances.Size() || variances[component] == kOpenAxis) return kOpenAxis;
  const float f = Sta::FFTest(2.0f, static_cast<float>(n - 2), 1.0f - level);
  // Written as a negation so that a NaN quantile is turned away along with a negative one.
  if (!(f >= 0.0f)) return kOpenAxis;
  const double value = 2.0 * (n - 1) / (n - 2) * f * variances[component];
  return value >= 0.0 && std::isfinite(value) ? static_cast<float>(std::sqrt(value)) : kOpenAxis;
}

// Must run again whenever the table or series changes, since title and region state are kept from
// here. A level of 0.95 for scores gives "Ellipse: Hotelling T2 (0.95)". The bounding range is
// announced on every path, also when the ellipsoid disappears.
void ProjectDataPlot3DRegion::Update(ProjectData* table, OzDataSeries* series) {
  table_ = table;
  series_ = series;
  const int kind = table_ != nullptr ? GetEllipseKind(*table_) : 0;
  hasRegion_ = false;
  if (kind != 0) {
    HeldRegionModel model(table_, series_);
    if (model.Get() != nullptr) {
      const float level = ConfidenceLevel(*model.Get());
      std::ostringstream text;
      text << (kind == 1 ? "Ellipse: Hotelling T2 (" : "Ellipse: Hotelling T2PS (") << level << ")";
      title_ = text.str();
      hasRegion_ = IsRegionLevel(level);
    }
  }
  BoundingRangeChanged(GetBoundingRange());
}

bool ProjectDataPlot3DRegion::GetRegion(unsigned index, float& x, float& y, float& z, float& sizeX, float& sizeY,
                                        float& sizeZ) const {
  if (!hasRegion_ || index != 0) return false;
  return GetEllipsoid(x, y, z, sizeX, sizeY, sizeZ);
}

bool ProjectDataPlot3DRegion::GetEllipsoid(float& x, float& y, float& z, float& sizeX, float& sizeY,
                                           float& sizeZ) const {
  HeldRegionModel held(table_, series_);
  const ProjectionModel* model = held.Get();
  // A model is held only when table_ is not null, which the scaling code below relies on.
  if (model == nullptr || series_ == nullptr) return false;
  const NCDataVector<float>* means = model->GetTMean();
  const auto axis = [&](int request, float& centre, float& size) {
    const int component = LastComponentIfNeeded(*model, series_->GetComponent(request));
    const float half = HotellingHalfAxis(*model, component);
    // Sizes are full axes, so a half axis of 6 becomes 12; the open marker is kept as it is
    // instead of being doubled.
    size = half == kOpenAxis ? kOpenAxis : 2.0f * half;
    // Without a mean for the component the ellipsoid is centred on 0 along this axis.
    centre = means != nullptr && component >= 1 && component <= means->Size() ? (*means)[component] : 0.0f;
  };
  // The requests -1, -2 and 0 fill x, y and z, and must stay paired with the rows R, R-1 and 1
  // scaled below.
  axis(-1, x, sizeX);
  axis(-2, y, sizeY);
  axis(0, z, sizeZ);
  // Rows scaled for display move and stretch the ellipsoid alike: the
  // scaling of the row each axis shows (X row R, Y row R-1, Z row 1).
  const int rows = table_->SizeRows();
  const auto scale = [&](int row, float& centre, float& size) {
    if (row < 1 || row > rows || !table_->HasScaling(row)) return;
    // The offset moves the centre only. With scaling 2 and offset 5, a size of 12 becomes 24 and a
    // centre of 1 becomes 7.
    if (size != kOpenAxis) size *= table_->GetScaling(row);
    centre = centre * table_->GetScaling(row) + table_->GetOffset(row);
  };
  scale(rows, x, sizeX);
  scale(rows - 1, y, sizeY);
  scale(1, z, sizeZ);
  return true;
}

// Call after Update, whose title and region state it reads. A missing style is added, while an
// existing one is only retitled so that its settings survive; it is cleared once there is no
// region.
void ProjectDataPlot3DRegion::UpdateRegionStyles() {
  const unsigned n = Plot3DStyles::size();
  if (n == 0 && hasRegion_) {
    StylePtr style = AddStyleFromDefaultStyle(title_, DefaultRegionStyle(), "Ellipse");
    if (style) style->SetScale(GetDefaultScale());
  } else if (n == 1) {
    if (hasRegion_)
      SetStyleTitle(0, title_);
    else
      clear();
  }
}
