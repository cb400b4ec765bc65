#pragma once
// The program's options: how drill-down plots open and update, two
// optional features, the size and title format of report plots, the
// plug-in folder, and two resets (hidden messages, plot settings). Every
// value is a profile value written as soon as it is changed; the resets act
// when the dialog closes.
#include "platform/toolkit/PropertyGrid.h"
#include "winframework/dialogs/OvDialog.h"

// A width and a height, shown and typed as "width; height".
class PropertyGridItemSize : public CXTPPropertyGridItem {
public:
  PropertyGridItemSize(UINT id, CSize size);
  CSize GetSize() const { return m_size; }
  void SetSize(CSize size);
  void SetValue(CString value) override;
  BOOL AcceptEditedValue(const CString& text) const override;
  static bool Parse(const CString& text, CSize& size);

private:
  CSize m_size;
};

// A folder typed in place or chosen with the folder browser behind "...".
class PropertyGridItemBrowse : public CXTPPropertyGridItem {
public:
  PropertyGridItemBrowse(UINT id, LPCTSTR value);
  void OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) override;
};

class GeneralOptionsPropertyGrid : public CXTPPropertyGrid {
public:
  enum ItemId : UINT {
    kPlotSize = 4,
    kHeaderFormat = 5,
    kOpenConnectedPlotsBelow = 8,
    kAutoUpdateConnectedPlots = 9,
    kPluginDirectory = 11,
    kRestoreMessages = 12,
    kEnableHtmlView = 13,
    kEnableAddAndRemoveSeries = 14
  };
  GeneralOptionsPropertyGrid() { HighlightChangedItems(TRUE); }
  void Fill();
  BOOL m_restorePlotSettings = FALSE;

protected:
  void OnItemValueChanged(CXTPPropertyGridItem* item) override;
};

class OzmiraOptionsDialog : public OvDialog {
public:
  static constexpr UINT kTemplateId = 111;
  static constexpr UINT kPlaceholderId = 1074;
  explicit OzmiraOptionsDialog(CWnd* parent = nullptr);
  GeneralOptionsPropertyGrid& GetGrid() { return m_grid; }
  // Close put the default plot settings back (2D and 3D): the caller
  // regenerates the report and reloads the open plots' settings.
  bool PlotSettingsWereRestored() const { return m_plotSettingsRestored; }

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  void WidenForValues(int gridWidth);

  GeneralOptionsPropertyGrid m_grid;
  bool m_plotSettingsRestored = false;
};
