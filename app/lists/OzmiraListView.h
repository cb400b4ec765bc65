#pragma once
// The window of every list: a worksheet window whose content is a list
// (OzmiraListInterface), and a data-series holder, so that the shell, the
// task pane, the report and the marks treat it like a plot.
#include "app/dataseries/OzDataSeriesHolder.h"
#include "worksheet/window/VirtualWorksheet.h"

class OzmiraListInterface;

class OzmiraListView : public VirtualWorksheet, public OzDataSeriesHolder {
  DECLARE_DYNCREATE(OzmiraListView)

public:
  OzmiraListView();
  ~OzmiraListView() override;

  // A right-button release over the worksheet shows the list's popup
  // menu and goes no further; the usual editing keys (Ctrl+C, Ctrl+A, ...)
  // pressed in the worksheet run the popup's commands.
  BOOL PreTranslateMessage(void* message) override;
  // The command an editing key pressed with these modifiers stands for in
  // a list, 0 for none.
  static unsigned ListKeyCommand(unsigned key, bool control, bool shift, bool alt);
  // Runs command as the popup menu does, when it is enabled; false when it is not.
  bool RunListCommand(unsigned command);
  // The settings and find panes follow the active list as they follow
  // the active plot.
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
  // The list's context menu at the screen position: the main window's mini
  // tool bar (199) with its popup bar 172, else the popup "ListPopup"
  // (menu 172); its commands go to the main window (this view without one).
  void ShowListContextMenu(int x, int y);
  static constexpr unsigned kListPopupMenu = 172, kMiniToolBar = 199;

  // The content, when it is a list.
  OzmiraListInterface* GetListInterface() const;
  // Makes list the view's content (the view owns it from then on); a
  // previous content goes.
  void AttachList(OzmiraListInterface* list);

  // ---- data-series holder ----
  void SetDataSeries(OzDataSeries* series) override;
  OzDataSeries* GetDataSeries() override;
  // The list refilled, then announced as the active holder.
  void Refresh() override;
  void Close() override;
  // The view's settings as the placeholder's data (see
  // EncodeListPlaceholderData); true.
  bool SaveToPlaceholder(PlaceholderItem* item) override;
  void SetReportState(int state) override { m_reportState = state; }
  int GetReportState() override { return m_reportState; }
  void SetTitle(const char* title) override { m_title = title != nullptr ? title : ""; }
  // The title set, else the list's caption.
  void GetTitle(CString& title) override;
  void WriteXML(ConfigurationSection& section) override;
  // A list built from the settings becomes the content; false (nothing
  // attached) when it cannot be built.
  bool ReadXML(ConfigurationSection& section) override;

private:
  CString m_title;
  int m_reportState = 0;
};
