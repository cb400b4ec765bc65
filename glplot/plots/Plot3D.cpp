/*
 * Assembles a 3D plot from axes, cube, labels, data, regions and styles and keeps them in step.
 * New data or regions rescale the axes at once when auto scaling is on, and later through their
 * range signals. Header and footer follow the data's titles until a text is set directly. Styles
 * and labels are linked to the settings document by whichever comes second, the part or the
 * document. DropDots is called whenever data, styles or mapper are replaced or the data range
 * changes.
 */
#include "glplot/plots/Plot3D.h"

#include "glplot/axes/GLAxis3D.h"
#include "glplot/axes/PlotTitles.h"
#include "glplot/camera/Camera.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/plots/GLCube3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/plots/Plot3DLabels.h"
#include "glplot/plots/Plot3DRegion.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/DataToStyleMapper.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/OvMultiLineLabel.h"
#include "glplot/styles/Plot3DStyles.h"
#include "glplot/styles/SymbolStyle.h"

#include <boost/bind/bind.hpp>

namespace OvPlot {

namespace {

boost::shared_ptr<OvFont> FetchFont(const std::string& name, FTFontType type, int size) {
  FontInfo f;
  f.name = name;
  f.style = Regular;
  f.type = type;
  f.size = size;
  f.billboarded = true;
  return boost::shared_ptr<OvFont>(FTHandler::Instance()->GetFont(f, nullptr, 0));
}

// Stores only the font's description in the label; the font itself is fetched by FetchFont and set
// separately, so both must be given the same values.
void SetLabelFont(OvLabelStyle& label, const std::string& name, FTFontType type, int size) {
  FontInfo f;
  f.name = name;
  f.style = Regular;
  f.type = type;
  f.size = size;
  f.billboarded = true;
  label.SetFontInfo(f);
}

}  // namespace

// Axes and cube have to exist before SetCamera, which uses both without a check. The header keeps
// the font its label starts with, while footer and legend are given their own.
Plot3D::Plot3D(Camera* camera) : camera_(camera) {
  axes_.reset(new GLAxis3D(camera));
  cube_.reset(new GLCube3D(camera));
  SetCamera(camera);

  header_.reset(new OvMultiLineLabel);
  header_->SetAttachPoint(AttachEnum::TopLeft);
  header_->SetDistance(Vector3D(5, 5, 0));
  header_->SetFont(FetchFont(header_->GetFontInfo().name, header_->GetFontInfo().type, header_->GetFontInfo().size));
  header_->TextChangedSignal.connect(boost::bind(&Plot3D::HeaderTitleChanged, this));

  footer_.reset(new OvMultiLineLabel);
  footer_->SetAttachPoint(AttachEnum::BottomLeft);
  footer_->SetDistance(Vector3D(5, 5, 0));
  SetLabelFont(*footer_, FTHandler::GetDefaultMonospaceName(), Bitmap, 10);
  footer_->SetFont(FetchFont(FTHandler::GetDefaultMonospaceName(), Bitmap, 10));
  footer_->SetBorderVisible(false);
  footer_->TextChangedSignal.connect(boost::bind(&Plot3D::FooterTitleChanged, this));

  legend_.reset(new OvLegend);
  legend_->SetAttachPoint(AttachEnum::TopRight);
  legend_->SetDistance(Vector3D(5, 5, 0));
  SetLabelFont(*legend_, FTHandler::GetDefaultFontName(), Pixmap, 11);
  legend_->SetFont(FetchFont(FTHandler::GetDefaultFontName(), Pixmap, 11));
}

Plot3D::~Plot3D() = default;

void Plot3D::SetCamera(Camera* camera) {
  camera_ = camera;
  cube_->SetCamera(camera);
  axes_->SetCamera(camera);
  // Without a camera there is no pixel ratio to take, so the previous font scale stays.
  if (camera) {
    fontScale_ = camera->PixelGLRatio(Vector3D(2, 0, 0));
    axes_->SetFontScaleFactor(fontScale_);
  }
}

void Plot3D::SetFontScale(float scale) {
  // Holds until the next SetCamera with a camera, which computes the scale anew.
  fontScale_ = scale;
  axes_->SetFontScaleFactor(scale);
}

Cube3D& Plot3D::GetPlotCube() { return *cube_; }
const Cube3D& Plot3D::GetPlotCube() const { return *cube_; }
boost::shared_ptr<Axis> Plot3D::GetAxis() const { return axes_; }

// Needs non-null data. The current range is applied by hand because the signal reports only later
// changes.
void Plot3D::SetData(const boost::shared_ptr<Plot3DData>& data) {
  data_ = data;
  DropDots();
  dotsRange_ = data_->BoundingRangeChanged.connect([this](const std::vector<Interval>&) { DropDots(); });
  const std::vector<Interval> range = data_->GetBoundingRange();
  if (axes_->IsAutoScale()) axes_->AutoScaleAxes(range);
  // The handler holds its own shared pointer to the axes, so they stay alive as long as the
  // connection does.
  boost::shared_ptr<GLAxis3D> axes = axes_;
  dataRange_ = data_->BoundingRangeChanged.connect([axes](const std::vector<Interval>& r) { axes->AutoScaleAxes(r); });
  // The title signals are connected only if the data has titles at this moment.
  if (data_->GetTitles()) {
    titlesChanged_ = data_->GetTitles()->TitlesChanged.connect(boost::bind(&Plot3D::UpdateTitles, this));
    titlesReplaced_ = data_->TitlesReplaced.connect(boost::bind(&Plot3D::UpdateTitles, this));
  }
  UpdateTitles();
}

// Needs non-null regions. The axes are updated through UpdateAutoScaleAxes, not through
// AutoScaleAxes as for the data.
void Plot3D::SetRegions(const boost::shared_ptr<Plot3DRegion>& regions) {
  regions_ = regions;
  if (axes_->IsAutoScale()) axes_->UpdateAutoScaleAxes(regions_->GetBoundingRange());
  boost::shared_ptr<GLAxis3D> axes = axes_;
  regionsRange_ =
      regions_->BoundingRangeChanged.connect([axes](const std::vector<Interval>& r) { axes->UpdateAutoScaleAxes(r); });
}

// Needs a non-null mapper. It is given the styles and region styles set so far, and
// StyleMapperChanged comes last so that listeners see it complete.
void Plot3D::SetDataToStyleMapper(const boost::shared_ptr<DataToStyleMapper>& mapper) {
  // Marking colors and the highlight style are carried over, so replacing the mapper does not lose
  // them. This has to happen while the old mapper is still held.
  if (mapper_) {
    for (unsigned g = 0; g < mapper_->NumberOfMarkingColors(); ++g)
      mapper->SetMarkedColor(int(g), mapper_->GetMarkedColor(int(g)));
    *mapper->GetHighlightStyle() = *mapper_->GetHighlightStyle();
  }
  mapper_ = mapper;
  DropDots();
  mapper_->SetStyles(styles_);
  if (regionStyles_) mapper_->SetRegionStyles(regionStyles_);
  StyleMapperChanged(mapper_);
}

// If a document is already there, the styles are linked to its node now; otherwise SetConfig does
// it later. Region styles and labels work the same way.
void Plot3D::SetStyles(const boost::shared_ptr<Plot3DStyles>& styles) {
  styles_ = styles;
  DropDots();
  ConfigNode plot = GetPlotConfigNode(config_.get());
  if (config_ && plot.IsValid()) styles_->SetConfigNode(GetOrAddChild(plot, "Plot3DStyles"));
}

void Plot3D::SetRegionStyles(const boost::shared_ptr<Plot3DStyles>& styles) {
  regionStyles_ = styles;
  ConfigNode plot = GetPlotConfigNode(config_.get());
  if (config_ && plot.IsValid()) regionStyles_->SetConfigNode(GetOrAddChild(plot, "RegionStyles"));
}

void Plot3D::SetLabels(const boost::shared_ptr<Plot3DLabels>& labels) {
  labels_ = labels;
  ConfigNode plot = GetPlotConfigNode(config_.get());
  if (config_ && plot.IsValid()) labels_->SetConfigNode(GetOrAddChild(plot, "Plot3DLabels"));
}

void Plot3D::UpdateTitles() {
  // Without data or titles the labels keep their present text.
  if (!data_ || !data_->GetTitles()) return;
  PlotTitles& titles = *data_->GetTitles();
  if (!headerSet_) header_->SetText(titles.GetHeader(), false);
  if (!footerSet_) footer_->SetText(titles.GetFooter(), false);
}

// A header set directly wins; otherwise the data's titles are asked, and without them the result
// is empty.
std::string Plot3D::GetHeader() const {
  if (headerSet_) return header_->GetText();
  return data_ && data_->GetTitles() ? data_->GetTitles()->GetHeader() : std::string();
}

void Plot3D::SetHeader(const std::string& text) {
  // Raised for an empty text too, so setting one hides the header of the titles.
  headerSet_ = true;
  header_->SetText(text, true);
}

std::string Plot3D::GetFooter() const {
  if (footerSet_) return footer_->GetText();
  return data_ && data_->GetTitles() ? data_->GetTitles()->GetFooter() : std::string();
}

void Plot3D::SetFooter(const std::string& text) {
  footerSet_ = true;
  footer_->SetText(text, true);
}

// The axis's own title comes first, and an empty one falls back on the data's titles.
std::string Plot3D::GetAxisTitle(int dimension) const {
  std::string t = axes_->GetAxis(dimension).GetTitle();
  if (t.empty() && data_ && data_->GetTitles()) t = data_->GetTitles()->GetAxisTitle(dimension);
  return t;
}

// An invalid plot node gives false and leaves the earlier document and links alone. Parts not yet
// set are skipped here and linked by their setters.
bool Plot3D::SetConfig(const boost::shared_ptr<ConfigObj>& document) {
  ConfigNode plot = GetPlotConfigNode(document);
  if (!plot.IsValid()) return false;
  config_ = document;
  if (styles_) styles_->SetConfigNode(GetOrAddChild(plot, "Plot3DStyles"));
  if (regionStyles_) regionStyles_->SetConfigNode(GetOrAddChild(plot, "RegionStyles"));
  if (labels_) labels_->SetConfigNode(GetOrAddChild(plot, "Plot3DLabels"));
  // The legend exists from construction on, so it needs no check.
  legend_->SetConfigNode(GetOrAddChild(plot, "Legend"));
  return true;
}

// Parts without a child keep their current settings. Styles, region styles and labels are absent
// here because they receive their nodes through SetConfig or their setters.
void Plot3D::InitFromConfig(const ConfigNode& node) {
  if (node.HasChild("Cube3D")) cube_->InitFromConfig(node.GetChild("Cube3D"));
  if (node.HasChild("Axis")) axes_->InitFromConfig(node.GetChild("Axis"));
  if (mapper_ && node.HasChild("StyleMapper")) mapper_->InitFromConfig(node.GetChild("StyleMapper"));
  if (node.HasChild("Header")) header_->InitFromConfig(node.GetChild("Header"));
  if (node.HasChild("Footer")) footer_->InitFromConfig(node.GetChild("Footer"));
  if (node.HasChild("Legend")) legend_->InitFromConfig(node.GetChild("Legend"));
}

// Writes each part under the child name that InitFromConfig, SetConfig or the setters look up, so
// the names must be changed together. Optional parts that are not set are left out, and a child
// saved for them earlier is not touched.
void Plot3D::SaveToConfig(ConfigNode& node) const {
  ConfigNode cube = GetOrAddChild(node, "Cube3D");
  cube_->SaveToConfig(cube);
  ConfigNode axis = GetOrAddChild(node, "Axis");
  axes_->SaveToConfig(axis);
  if (styles_) {
    ConfigNode n = GetOrAddChild(node, "Plot3DStyles");
    styles_->SaveToConfig(n);
  }
  if (labels_) {
    ConfigNode n = GetOrAddChild(node, "Plot3DLabels");
    labels_->SaveToConfig(n);
  }
  if (mapper_) {
    ConfigNode n = GetOrAddChild(node, "StyleMapper");
    mapper_->SaveToConfig(n);
  }
  ConfigNode header = GetOrAddChild(node, "Header");
  header_->SaveToConfig(header);
  ConfigNode footer = GetOrAddChild(node, "Footer");
  footer_->SaveToConfig(footer);
  ConfigNode legend = GetOrAddChild(node, "Legend");
  legend_->SaveToConfig(legend);
  if (regionStyles_) {
    ConfigNode n = GetOrAddChild(node, "RegionStyles");
    regionStyles_->SaveToConfig(n);
  }
}

}  // namespace OvPlot
