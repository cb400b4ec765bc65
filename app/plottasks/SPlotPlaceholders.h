// The report placeholders that show S-plot related results: a list or plot
// filtered by the S-plot's selection ("MoC", "Uncert" or "PCorr" series
// under a "Filter") and the variable averages ("VarAvg"). The settings pane
// offers to update them in the report when variables are marked.
#pragma once

class PlaceholderItem;

bool IsSPlotFilteredPlaceholder(const PlaceholderItem& item);
bool IsVarAvgPlaceholder(const PlaceholderItem& item);
// The same tests on a placeholder's data (its stored XML).
bool IsSPlotFilteredPlaceholderData(const char* data);
bool IsVarAvgPlaceholderData(const char* data);
