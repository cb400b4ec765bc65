#pragma once
// The dialog templates and texts of the plot area dialog and its pages,
// entered into the window layer's tables next to those of the other plot
// dialogs.

// Idempotent; every page of the plot area dialog calls it.
void OvRegisterPlotAreaPageTemplates();

namespace PlotAreaPageIds {
constexpr unsigned kSymbolStylePage = 12194;
constexpr unsigned kColumnStylePage = 12730;
// Symbol controls.
constexpr unsigned kShowSymbols = 12078;
constexpr unsigned kShape = 12072;
constexpr unsigned kSize = 12135;
constexpr unsigned kSizeLabel = 12763;
constexpr unsigned kSymbolColour = 12031;
constexpr unsigned kSymbolSeparator = 12731;
// Column controls.
constexpr unsigned kFillPattern = 12061;
constexpr unsigned kFillColour = 12011;
}  // namespace PlotAreaPageIds
