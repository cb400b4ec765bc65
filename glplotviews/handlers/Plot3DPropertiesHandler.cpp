/*
 * Builds and refreshes the settings handlers of a 3D plot and adds them to the settings dialog in
 * a fixed order. SetPlot starts everything: it stores the plot, subscribes to its style mapper
 * changes and creates a handler for each part the plot has. Symbols, regions, labels and colours
 * are optional, so their pointers may stay empty and are tested before use. Each handler gets this
 * object as its helper. The mapping from plot parts to node names serves the 2D handler as well.
 */
#include "glplotviews/handlers/Plot3DPropertiesHandler.h"

#include <boost/bind/bind.hpp>

#include "glplot/axes/Axis.h"
#include "glplot/axes/PlotTitles.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/styles/DataToStyleMapper.h"
#include "glplotviews/axes/AxisSettingsHandlers.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/labels/LabelStyleSettings.h"
#include "glplotviews/pages/CubeSettings.h"
#include "glplotviews/pages/LegendSettings.h"
#include "glplotviews/pages/TitleSettings.h"
#include "glplotviews/symbols/ColorHandler.h"
#include "glplotviews/symbols/SymbolStyleHandlers.h"

namespace OvPlot {

// AddProperties adds the nodes in this order. A new name also needs a branch in GetSettingsHandler
// or, like "Colors", special treatment in the loop, or it is silently left out.
const char* const Plot3DPropertiesHandler::kNodeOrder[9] = {"Cube",    "Axis",    "Header", "Legend", "Footer",
                                                            "Symbols", "Regions", "Labels", "Colors"};

// Creates no handlers; they come with the first SetPlot call.
Plot3DPropertiesHandler::Plot3DPropertiesHandler() : BasePropertyPageHelper(0) {}

Plot3DPropertiesHandler::Plot3DPropertiesHandler(const boost::shared_ptr<Plot3D>& plot) : BasePropertyPageHelper(0) {
  // Calls made during construction run this class's own functions, so a derived class that
  // replaces a creation step has to use the default constructor and call SetPlot itself.
  SetPlot(plot);
}

Plot3DPropertiesHandler::~Plot3DPropertiesHandler() {
  // The slot captures this object, and the plot may outlive it through other owners, so the
  // connection is cut before anything it would touch is released.
  m_mapperConnection.disconnect();
  m_colors.reset();
  m_labels.reset();
  m_regions.reset();
  m_symbols.reset();
  m_legend.reset();
  m_footer.reset();
  m_header.reset();
  m_axis.reset();
  m_cube.reset();
  m_plot.reset();
}

void Plot3DPropertiesHandler::SetPlot(const boost::shared_ptr<Plot3D>& plot) {
  m_plot = plot;
  // The former plot must stop reporting here, or its mapper changes would still reach the colour
  // handler of the new one.
  m_mapperConnection.disconnect();
  if (m_plot)
    m_mapperConnection = m_plot->StyleMapperChanged.connect(
        [this](const boost::shared_ptr<DataToStyleMapper>& mapper) { OnUpdatedStyleMapper(mapper); });
  CreatePropertyHandlers();
}

void Plot3DPropertiesHandler::CreatePropertyHandlers() {
  if (!m_plot) return;
  BasePropertyPageHelper* helper = this;
  // The cube handler gets a plain pointer into the plot, valid because m_plot keeps the plot
  // alive; the destructor therefore drops m_cube before m_plot.
  m_cube = std::make_shared<Cube3DHandler>(&m_plot->GetPlotCube(), helper);
  CreateAxisHandler();
  if (m_plot->GetStyles()) {
    m_symbols = std::make_shared<SymbolStyleParentHandler>();
    m_symbols->SetStyles(m_plot->GetStyles(), helper);
  }
  if (m_plot->GetRegionStyles()) {
    m_regions = std::make_shared<RegionStyleParentHandler>();
    m_regions->SetStyles(m_plot->GetRegionStyles(), helper);
  }
  CreateLabelsHandler();
  m_header = std::make_shared<TitleHandler>(m_plot->GetHeaderLabel(), helper);
  m_footer = std::make_shared<TitleHandler>(m_plot->GetFooterLabel(), helper);
  m_legend = std::make_shared<LegendHandler>(m_plot->GetLegend(), helper);
  if (m_plot->GetDataToStyleMapper()) m_colors = std::make_shared<ColorHandler>(m_plot->GetDataToStyleMapper(), helper);
}

void Plot3DPropertiesHandler::AddProperties(OvSettingsDialog* dialog) {
  if (dialog == nullptr) return;
  for (const char* node : kNodeOrder) {
    // GetSettingsHandler does not know "Colors", so that handler is taken from its field.
    std::shared_ptr<OvSettingsHandler> handler = std::string(node) == "Colors" ? m_colors : GetSettingsHandler(node);
    // A part without a handler (no region styles, no mapper yet) has no node;
    // nor have the regions while the plot draws none (an axis of point
    // numbers has no ellipsoid), where the node showed a page saying there
    // was nothing to set.
    if (handler && handler == m_regions) {
      // Reloading first makes the count reflect the region styles as they are now, not as they
      // were when the handler was created.
      m_regions->ReloadStyles();
      if (m_regions->NumSettingsHandlers() == 0) continue;
    }
    if (handler) dialog->AddPlotPartHandler(node, handler);
  }
}

void Plot3DPropertiesHandler::UpdatePropertyHandlers() {
  if (!m_plot) return;
  if (m_cube) m_cube->UpdatePages();
  UpdateAxisHandler();
  if (m_symbols) m_symbols->UpdatePages();
  UpdateLabelsHandler();
  if (m_header) m_header->UpdatePages();
  if (m_footer) m_footer->UpdatePages();
  if (m_legend) m_legend->UpdatePages();
  if (m_regions) m_regions->UpdatePages();
  // The mapper is handed over again before the refresh, because the pages read their values
  // through it.
  if (m_colors) {
    m_colors->SetMapper(m_plot->GetDataToStyleMapper());
    m_colors->UpdatePages();
  }
}

void Plot3DPropertiesHandler::OnUpdatedStyleMapper(const boost::shared_ptr<DataToStyleMapper>& mapper) {
  // An existing handler is kept and given the new mapper, so pointers to it held elsewhere, such
  // as by an open dialog, remain good. Only the first mapper of a plot that had none creates a
  // handler, which gets its node the next time AddProperties runs.
  if (m_colors) {
    m_colors->SetMapper(mapper);
    m_colors->UpdatePages();
    return;
  }
  m_colors = std::make_shared<ColorHandler>(mapper, this);
}

// The flag threeD decides for the parts a 2D plot lacks: Symbols gives "Symbols" when it is true,
// but the preferred node when it is false. Unknown parts give the preferred node in both cases.
std::string Plot3DPropertiesHandler::NodeOfPart(PlotPartEnum::Part part, bool threeD, const std::string& preferred) {
  switch (part) {
    case PlotPartEnum::Cube: return threeD ? "Cube" : preferred;
    case PlotPartEnum::Header: return "Header";
    case PlotPartEnum::Footer: return "Footer";
    case PlotPartEnum::Legend: return "Legend";
    case PlotPartEnum::AxisPart: return "Axis";
    case PlotPartEnum::AxisX: return "Axis X";
    case PlotPartEnum::AxisY: return "Axis Y";
    case PlotPartEnum::AxisZ: return threeD ? "Axis Z" : preferred;
    case PlotPartEnum::Region: return "Regions";
    case PlotPartEnum::Labels: return "Labels";
    case PlotPartEnum::Symbols: return threeD ? "Symbols" : preferred;
    default: return preferred;
  }
}

std::string Plot3DPropertiesHandler::GetAreaHandlerString(PlotPartEnum::Part part) const {
  return NodeOfPart(part, true, "Cube");
}

// Names must match exactly. Others, "Axis X" among them, give an empty pointer, and so does a
// known node whose optional part is absent, so callers have to test the result.
std::shared_ptr<OvSettingsHandler> Plot3DPropertiesHandler::GetSettingsHandler(const std::string& node) const {
  if (node == "Cube") return m_cube;
  if (node == "Axis") return AxisHandler();
  if (node == "Header") return m_header;
  if (node == "Footer") return m_footer;
  if (node == "Symbols") return m_symbols;
  if (node == "Regions") return m_regions;
  if (node == "Labels") return LabelsHandler();
  if (node == "Legend") return m_legend;
  return std::shared_ptr<OvSettingsHandler>();
}

void Plot3DPropertiesHandler::CreateAxisHandler() {
  // Titles belong to the plot's data; a plot without data passes a null pointer on. The caller has
  // already checked m_plot.
  const boost::shared_ptr<PlotTitles> titles = m_plot->GetData() ? m_plot->GetData()->GetTitles() : nullptr;
  m_axis = std::make_shared<AxisParentHandler>(m_plot->GetAxis(), titles, this);
}

void Plot3DPropertiesHandler::UpdateAxisHandler() {
  if (!m_axis) return;
  const boost::shared_ptr<PlotTitles> titles = m_plot->GetData() ? m_plot->GetData()->GetTitles() : nullptr;
  // The data may have been replaced since creation, so axis and titles are both looked up anew.
  // Resetting the working axis has to follow this and precede the page update, or the pages would
  // show the previous axis.
  m_axis->SetAxis(m_plot->GetAxis(), titles, this);
  m_axis->ResetWorkingAxis();
  m_axis->UpdatePages();
}

std::shared_ptr<OvSettingsHandler> Plot3DPropertiesHandler::AxisHandler() const { return m_axis; }
void Plot3DPropertiesHandler::CreateLabelsHandler() {
  // Without a label set m_labels is left as it is, and on a first call the "Labels" node is then
  // missing from the dialog.
  if (!m_plot->GetLabels()) return;
  m_labels = std::make_shared<LabelStyleParentHandler>(this);
  m_labels->SetLabels(m_plot->GetLabels(), this);
}

void Plot3DPropertiesHandler::UpdateLabelsHandler() {
  if (m_labels) m_labels->UpdatePages();
}

std::shared_ptr<OvSettingsHandler> Plot3DPropertiesHandler::LabelsHandler() const { return m_labels; }

}  // namespace OvPlot
