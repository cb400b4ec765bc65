/*
 * Keeps the points of a 3D plot as a flat numbered list laid over named series, and reports when
 * their range changes. A flat index is walked through the series lengths to find its series and
 * the point within it, and values, label texts and symbol styles are looked up from there. A
 * coordinate of -99 means missing: it stays out of the ranges, and a point that has one is
 * reported as incomplete. Edits between BeginUpdate and EndUpdate are remembered and announced
 * once at the end.
 */
#include "glplot/plots/Plot3DData.h"

#include "glplot/axes/PlotTitles.h"
#include "glplot/base/OvValues.h"
#include "glplot/styles/OvLabel.h"
#include "glplot/styles/SymbolStyle.h"

#include <limits>

namespace OvPlot {

namespace {

constexpr float kMissingCoordinate = -99.0f;

// Widens lo..hi to take in v. A bound still at -99 counts as unset and takes the first real value:
// from -99..-99, the value 5 gives 5..5 and then 3 gives 3..5.
void WidenRange(float v, float& lo, float& hi) {
  if (v == kMissingCoordinate) return;
  if (lo == kMissingCoordinate || v < lo) lo = v;
  if (hi == kMissingCoordinate || v > hi) hi = v;
}

}  // namespace

Plot3DData::~Plot3DData() = default;

void Plot3DData::SetTitles(const boost::shared_ptr<PlotTitles>& titles) {
  titles_ = titles;
  TitlesReplaced();
}

bool Plot3DData::GetValue(unsigned i, float& x, float& y, float& z) const {
  x = GetXVal(i);
  y = GetYVal(i);
  z = GetZVal(i);
  return x != kMissingCoordinate && y != kMissingCoordinate && z != kMissingCoordinate;
}

std::vector<Interval> Plot3DData::GetBoundingRange() const {
  const unsigned n = size();
  if (n == 0) return {};
  float lo[3], hi[3];
  // Point 0 seeds the bounds even where it is missing a coordinate, which is why WidenRange must
  // treat -99 as unset.
  lo[0] = hi[0] = GetXVal(0);
  lo[1] = hi[1] = GetYVal(0);
  lo[2] = hi[2] = GetZVal(0);
  for (unsigned i = 1; i < n; ++i) {
    const float x = GetXVal(i);
    // A point without x adds nothing to the y and z ranges either.
    if (x == kMissingCoordinate) continue;
    WidenRange(x, lo[0], hi[0]);
    WidenRange(GetYVal(i), lo[1], hi[1]);
    WidenRange(GetZVal(i), lo[2], hi[2]);
  }
  return {Interval(lo[0], hi[0]), Interval(lo[1], hi[1]), Interval(lo[2], hi[2])};
}

// ---- series data

Series3DData::Series3DData() : seriesTitles_(new VectorTitles(3)) {
  LabelPtr style = Plot3DLabels::AddLabel(std::string());
  style->SetAttachPoint(AttachEnum::Left);
  style->SetDistance(Vector3D(0.05f, 0, 0));
  SetTitles(seriesTitles_);
}

// Plot3DData cannot be copied, so that base starts afresh and listeners of the source's signals
// are not attached to the copy. The titles are duplicated, not shared. The notify state is copied
// too, so a copy taken between BeginUpdate and EndUpdate needs its own EndUpdate.
Series3DData::Series3DData(const Series3DData& o)
    : Plot3DData(), Plot3DStyles(o), Plot3DLabels(o), names_(o.names_), x_(o.x_), y_(o.y_), z_(o.z_),
      notify_(o.notify_), changedWhileSuspended_(o.changedWhileSuspended_) {
  if (o.GetTitles()) {
    seriesTitles_.reset(new VectorTitles(*o.seriesTitles_));
    SetTitles(seriesTitles_);
  }
}

Series3DData::~Series3DData() = default;

unsigned Series3DData::size() const {
  std::size_t n = 0;
  for (const auto& z : z_) n += z.size();
  return unsigned(n);
}

float Series3DData::Flat(const Lists& lists, unsigned i) const {
  std::size_t sum = 0;
  for (const auto& l : lists) {
    if (i < sum + l.size()) return l[i - sum];
    sum += l.size();
  }
  // Past the end the answer is NaN, not -99, so GetValue does not take it for missing; a range
  // test written to fail on NaN has to reject it.
  return std::numeric_limits<float>::quiet_NaN();
}

// With series of 3 and 2 points, index 4 passes the first series (sum becomes 3) and gives {1, 1};
// index 5 gives {2, 0}. Empty series are stepped over.
std::pair<unsigned, unsigned> Series3DData::GetRealIndex(unsigned i) const {
  unsigned sum = 0;
  for (unsigned s = 0; s < z_.size(); ++s) {
    const unsigned n = unsigned(z_[s].size());
    if (i < sum + n) return {s, i - sum};
    sum += n;
  }
  return {unsigned(z_.size()), 0};
}

bool Series3DData::HasLabel(unsigned i) const {
  auto it = labels_.find(GetRealIndex(i));
  // An empty text counts as no label here, although its entry still makes HasAnyLabels true.
  return it != labels_.end() && !it->second.empty();
}

std::string Series3DData::GetLabel(unsigned i) {
  auto it = labels_.find(GetRealIndex(i));
  return it != labels_.end() ? it->second : std::string();
}

std::string Series3DData::GetLabel(unsigned s, unsigned k) const {
  auto it = labels_.find({s, k});
  return it != labels_.end() ? it->second : std::string();
}

// Unlike the base version, this takes each coordinate list by itself, so the y and z of a point
// without x still count.
std::vector<Interval> Series3DData::GetBoundingRange() const {
  if (size() == 0) return {};
  std::vector<Interval> out;
  for (const Lists* lists : {&x_, &y_, &z_}) {
    float lo = kMissingCoordinate, hi = kMissingCoordinate;
    for (const auto& l : *lists) {
      const auto [a, b] = GetValidMinMax(l);
      if (a != kMissingCoordinate && (lo == kMissingCoordinate || a < lo)) lo = a;
      if (b != kMissingCoordinate && (hi == kMissingCoordinate || b > hi)) hi = b;
    }
    out.emplace_back(lo, hi);
  }
  return out;
}

boost::shared_ptr<SymbolStyle> Series3DData::GetStyle(unsigned i) { return GetStyleIndex(GetRealIndex(i).first); }

SymbolStyle* Series3DData::GetStylePointer(unsigned i) const { return GetStyleIndex(GetRealIndex(i).first).get(); }

const Plot3DLabels::LabelPtr& Series3DData::GetDefaultLabelStyle(unsigned) const { return GetLabelStyleIndex(0); }

OvLabel* Series3DData::GetDefaultLabelStylePointer(unsigned) const { return GetLabelStyleIndex(0).get(); }

void Series3DData::AddSeries(const std::string& name) {
  z_.emplace_back();
  names_.push_back(name);
  AddStyle(name, "");
}

void Series3DData::SetNumSeries(unsigned n) {
  z_.resize(n);
  names_.resize(n);
  Plot3DStyles::resize(n);
  if (x_.size() > n) x_.resize(n);
  if (y_.size() > n) y_.resize(n);
}

void Series3DData::RemoveSeries(unsigned s) {
  // The x and y lists can be fewer than the z lists, because AddSeries grows z_ and not these;
  // hence the checks.
  if (s < x_.size()) x_.erase(x_.begin() + s);
  if (s < y_.size()) y_.erase(y_.begin() + s);
  z_.erase(z_.begin() + s);
  names_.erase(names_.begin() + s);
  erase(s);
  // The label texts go with their series, and later series keep theirs.
  std::map<std::pair<unsigned, unsigned>, std::string> kept;
  for (auto& [key, text] : labels_) {
    if (key.first == s) continue;
    // Removing series 1 turns the key {2, 5} into {1, 5}.
    kept[{key.first > s ? key.first - 1 : key.first, key.second}] = std::move(text);
  }
  labels_.swap(kept);
}

// Creates the series up to s if needed and keeps existing values; added points start at 0, 0, 0.
// Sends no range signal itself.
void Series3DData::SetNumPoints(unsigned s, unsigned n) {
  if (z_.size() < s + 1) {
    z_.resize(s + 1);
    names_.resize(s + 1);
    Plot3DStyles::resize(s + 1);
  }
  if (x_.size() < s + 1) x_.resize(s + 1);
  if (y_.size() < s + 1) y_.resize(s + 1);
  x_[s].resize(n, 0.0f);
  y_[s].resize(n, 0.0f);
  z_[s].resize(n, 0.0f);
}

void Series3DData::Changed() {
  if (notify_)
    BoundingRangeChanged(GetBoundingRange());
  else
    changedWhileSuspended_ = true;
}

void Series3DData::SetValue(unsigned s, unsigned k, double x, double y, double z) {
  x_[s][k] = float(x);
  y_[s][k] = float(y);
  z_[s][k] = float(z);
  Changed();
}

void Series3DData::GetValue(unsigned s, unsigned k, double& x, double& y, double& z) const {
  x = x_[s][k];
  y = y_[s][k];
  z = z_[s][k];
}

// Updates do not nest: the first EndUpdate resumes the signals and a second one returns at once.
void Series3DData::EndUpdate() {
  if (notify_) return;
  notify_ = true;
  if (changedWhileSuspended_) {
    // Cleared before the signal goes out, so a listener that starts another update finds a clean
    // flag.
    changedWhileSuspended_ = false;
    BoundingRangeChanged(GetBoundingRange());
  }
}

void Series3DData::SetSeriesName(unsigned s, const std::string& name) {
  names_[s] = name;
  SetStyleTitle(s, name);
}

}  // namespace OvPlot
