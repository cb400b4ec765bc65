// The single-choice lists of the settings pane: the X-axis quantity of an
// S-plot, the components of each axis, the Y and X variables and the one
// data source. Each fills itself from a series and writes the user's choice
// into the series of the active view, which then redraws; the lists that
// change what the pane itself shows keep it still while the view redraws
// (the pane's updating flag).
#pragma once

#include <vector>

#include "app/plottasks/SeriesChoices.h"
#include "app/shell/controls/OvXtpComboBox.h"
#include "platform/toolkit/ToolkitControls.h"

class OzDataSeries;
class OzDataSeriesHolder;
class PlotTaskPane;

// The holder of the active view of the main window's active child frame
// and its series; null when either is missing.
OzDataSeriesHolder* FindActiveSeriesHolder(OzDataSeries** series = nullptr);
// Redraws the holder's view; with pane set, the pane stays as it is until
// the redraw is over (also when it throws).
void UpdateSeriesView(OzDataSeriesHolder& holder, PlotTaskPane* pane);

// The reflected SELCHANGE and CLOSEUP of the settings lists.
class PlotSettingComboBase {
public:
  virtual ~PlotSettingComboBase() = default;
  virtual void OnSelChange() {}
  virtual void OnCloseUp() {}
  // The pane whose updating flag a quiet update sets; null for none.
  PlotTaskPane* Pane = nullptr;
};

class AxisComboBox : public CXTPComboBox, public PlotSettingComboBase {
public:
  void SetChoices(const std::vector<AxisChoice>& choices) { m_choices = choices; }
  void Fill(OzDataSeries* series);
  void OnSelChange() override;
  int m_mode = 0;

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  std::vector<AxisChoice> m_choices;
};

class ComponentComboBox : public CXTPComboBox, public PlotSettingComboBase {
public:
  void SetMode(int mode) { m_mode = mode; }
  int GetMode() const { return m_mode; }
  void Fill(OzDataSeries* series, int componentLimit);
  void OnSelChange() override;

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  int m_mode = FirstComponent;
};

class VariableComboBox : public OvXtpComboBox, public PlotSettingComboBase {
public:
  void Fill(OzDataSeries* series);
  void OnSelChange() override;

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class VariableXComboBox : public OvXtpComboBox, public PlotSettingComboBase {
public:
  void Fill(OzDataSeries* series);
  void OnSelChange() override;

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class SinglePredictionsetComboBox : public CXTPComboBox, public PlotSettingComboBase {
public:
  void Fill(OzDataSeries* series);
  void OnSelChange() override;

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Reflection shared by the lists: true when the notification was theirs.
bool RoutePlotSettingNotify(PlotSettingComboBase& combo, UINT message, WPARAM wParam);
