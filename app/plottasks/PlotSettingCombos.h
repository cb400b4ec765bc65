// The single-choice lists of the settings pane: the X-axis quantity of an
// S-plot, the components of each axis, the Y and X variables and the one
// data source. Each fills itself from a series and writes the user's choice
// into the series of the active view, which then redraws; the lists that
// change what the pane itself shows keep it still while the view redraws
// (the pane's updating flag).
#pragma once

#include <vector>

#include "app/core/controls/OvXtpComboBox.h"
#include "app/plottasks/SeriesChoices.h"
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

// Reflection shared by the lists: true when the notification was theirs.
bool RoutePlotSettingNotify(PlotSettingComboBase& combo, UINT message, WPARAM wParam);

// A list of the pane over a window combo box: the reflected choice
// notifications go to OnSelChange and OnCloseUp.
template <class ComboBase>
class PlotSettingCombo : public ComboBase, public PlotSettingComboBase {
protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    return RoutePlotSettingNotify(*this, message, wParam) ? TRUE
                                                          : ComboBase::OnChildNotify(message, wParam, lParam, result);
  }
};

class AxisComboBox : public PlotSettingCombo<CXTPComboBox> {
public:
  void SetChoices(const std::vector<AxisChoice>& choices) { m_choices = choices; }
  void Fill(OzDataSeries* series);
  void OnSelChange() override;
  int m_mode = 0;

private:
  std::vector<AxisChoice> m_choices;
};

class ComponentComboBox : public PlotSettingCombo<CXTPComboBox> {
public:
  void SetMode(int mode) { m_mode = mode; }
  int GetMode() const { return m_mode; }
  void Fill(OzDataSeries* series, int componentLimit);
  void OnSelChange() override;

private:
  int m_mode = FirstComponent;
};

class VariableComboBox : public PlotSettingCombo<OvXtpComboBox> {
public:
  void Fill(OzDataSeries* series);
  void OnSelChange() override;
};

class VariableXComboBox : public PlotSettingCombo<OvXtpComboBox> {
public:
  void Fill(OzDataSeries* series);
  void OnSelChange() override;
};

class SinglePredictionsetComboBox : public PlotSettingCombo<CXTPComboBox> {
public:
  void Fill(OzDataSeries* series);
  void OnSelChange() override;
};

class LabelComboBox : public PlotSettingCombo<CXTPComboBox> {
public:
  void Fill(OzDataSeries* series);
  void OnSelChange() override;

private:
  bool m_filling = false;
};

class ColorByComboBox : public PlotSettingCombo<OvXtpComboBox> {
public:
  void Fill(OzDataSeries* series);
  void OnSelChange() override;
};

