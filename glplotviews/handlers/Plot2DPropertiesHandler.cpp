/*
 * Builds a settings handler for each configurable part of a 2D plot and gives them to the settings
 * dialog as tree nodes. Apart from the optional labels handler they are all made together, so a
 * set m_axis stands for the whole group in later checks. Each child receives this object as its
 * helper, and UpdatePropertyHandlers carries plot changes back into the pages.
 */
#include "glplotviews/handlers/Plot2DPropertiesHandler.h"

#include "glplot/axes/GLAxis2D.h"
#include "glplot/axes/PlotTitles.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/plots/PlotPartEnum.h"
#include "glplotviews/axes/AxisSettingsHandlers.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/handlers/Plot3DPropertiesHandler.h"
#include "glplotviews/labels/Label2DStyleSettings.h"
#include "glplotviews/pages/LegendSettings.h"
#include "glplotviews/pages/TitleSettings.h"

namespace OvPlot {

Plot2DPropertiesHandler::Plot2DPropertiesHandler(const boost::shared_ptr<Plot2D>& plot) : Plot2DViewHandler(plot) {
  CreatePropertyHandlers();
}

Plot2DPropertiesHandler::~Plot2DPropertiesHandler() {
  // The children are released while the base class still holds the plot they were built from.
  m_legend.reset();
  m_labels.reset();
  m_header.reset();
  m_footer.reset();
  m_axis.reset();
}

void Plot2DPropertiesHandler::CreatePropertyHandlers() {
  const boost::shared_ptr<Plot2D>& plot = GetPlot();
  // Without a plot no handler is made; AddProperties and UpdatePropertyHandlers then return early.
  if (!plot) return;
  m_axis = std::make_shared<Axis2DParentHandler>(this);
  m_axis->SetAxis(plot->GetAxis(), plot->GetTitles(), this);
  m_header = std::make_shared<TitleHandler>(plot->GetHeaderLabel(), this);
  m_footer = std::make_shared<TitleHandler>(plot->GetFooterLabel(), this);
  m_legend = std::make_shared<LegendHandler>(plot->GetLegend(), this);
  if (plot->GetLabels()) {
    m_labels = std::make_shared<Label2DStyleParentHandler>(this);
    m_labels->SetLabels(plot->GetLabels(), this);
  }
}

void Plot2DPropertiesHandler::AddProperties(OvSettingsDialog* dialog) {
  if (dialog == nullptr || !m_axis) return;
  dialog->AddPlotPartHandler("Axis", m_axis);
  dialog->AddPlotPartHandler("Header", m_header);
  dialog->AddPlotPartHandler("Footer", m_footer);
  dialog->AddPlotPartHandler("Legend", m_legend);
  if (m_labels) dialog->AddPlotPartHandler("Labels", m_labels);
}

void Plot2DPropertiesHandler::UpdatePropertyHandlers() {
  const boost::shared_ptr<Plot2D>& plot = GetPlot();
  if (!plot || !m_axis) return;
  // Axis and titles are fetched from the plot again, as it may hold other objects by now. The
  // working axis is reset before the pages are updated, so that they show the new values and not
  // the former copy.
  m_axis->SetAxis(plot->GetAxis(), plot->GetTitles(), this);
  m_axis->ResetWorkingAxis();
  m_axis->UpdatePages();
  m_header->UpdatePages();
  m_footer->UpdatePages();
  if (m_labels) m_labels->UpdatePages();
  m_legend->UpdatePages();
}

std::string Plot2DPropertiesHandler::GetAreaHandlerString(const std::string& part) const {
  // Parts that only a 3D plot has fall back to "Axis": AxisZ, Cube and Symbols all give "Axis",
  // while AxisX gives "Axis X".
  return Plot3DPropertiesHandler::NodeOfPart(PlotPartEnum::FromString(part.c_str()), false, "Axis");
}

std::shared_ptr<OvSettingsHandler> Plot2DPropertiesHandler::GetSettingsHandler(const std::string& node) const {
  if (node == "Axis") return m_axis;
  if (node == "Header") return m_header;
  if (node == "Footer") return m_footer;
  if (node == "Labels") return m_labels;
  return std::shared_ptr<OvSettingsHandler>();
}

}  // namespace OvPlot
