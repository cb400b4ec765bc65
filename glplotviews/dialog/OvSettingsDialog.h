#pragma once
// The one plot settings window of the process: the tree of the active plot
// view's settings handlers on the left, the selected handler's pages on the
// right, OK, Cancel and Apply. A hidden dialog holds no handlers.
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "glplotviews/settings/OvSettingsHandler.h"
#include "platform/classlib/CString.h"
#include "winframework/controls/tree/OvTreeCtrl.h"
#include "winframework/dialogs/OvDialog.h"

class CBitmap;
class CImageList;
class CSplitterControl;
class OvSettingsPropertySheet;

constexpr UINT IDD_PLOT_SETTINGS = 15003;
constexpr UINT IDC_SETTINGS_TREE = 15047;
constexpr UINT IDC_SETTINGS_PAGE_AREA = 15048;
constexpr UINT IDC_SETTINGS_APPLY = 15049;
constexpr UINT IDC_SETTINGS_SEPARATOR = 15050;
constexpr UINT IDC_SETTINGS_SPLITTER = 15051;
// The picture of the tree's nodes that have none of their own.
constexpr UINT IDB_SETTINGS_NODE = 15131;

// The dialog's tree: tells its owner every selection change.
class OvSignalTreeCtrl : public OvTreeCtrl {
public:
  void OnSelectionChanged() override { SelectionChanged(); }
  void ClearSelection() override {
    OvTreeCtrl::ClearSelection();
    SelectionChanged();
  }
  boost::signals2::signal<void()> SelectionChanged;
};

class OvSettingsDialog : public OvDialog {
public:
  explicit OvSettingsDialog(CWnd* parent = nullptr);
  ~OvSettingsDialog() override;

  static OvSettingsDialog* Instance();

  void ShowDialog(OvPropertyHandlerAdder* adder, const std::string& node);
  void ToggleWindow(OvPropertyHandlerAdder* adder, const std::string& node);
  void UpdatePropertyHandlers(OvPropertyHandlerAdder* adder);
  void UpdatePropertyHandler();
  // picture (16 x 16, black clear) goes beside the node; none: no picture.
  void AddSettingsHandler(const CString& text, const std::shared_ptr<OvPlot::OvSettingsHandler>& handler,
                          const CBitmap* picture = nullptr);
  // The same with the picture of that plot part ("Cube", "Axis", "Header",
  // "Footer", "Legend", "Symbols", "Regions", "Labels", "Colors"), a bitmap
  // of the program's resources, when the program has it.
  void AddPlotPartHandler(const CString& text, const std::shared_ptr<OvPlot::OvSettingsHandler>& handler);
  // The bitmap resource of a plot part's node; 0 for any other text.
  static UINT PlotPartPicture(const CString& text);
  void RemovePropertiesHandler(const CString& text);
  void ClearPropertiesHandler();
  CString GetHandlerNode(const std::shared_ptr<OvPlot::OvSettingsHandler>& handler) const;
  void UpdateSettingsHandler(const OvPlot::OvSettingsHandler* handler);
  void ClearAllChanges();
  virtual bool OnApply();

  BOOL OnInitDialog() override;
  OvSignalTreeCtrl& GetTree() { return *m_tree; }
  CImageList& GetPictures() { return *m_pictures; }
  OvSettingsPropertySheet& GetSheet() { return *m_sheet; }
  CSplitterControl& GetSplitter() { return *m_splitter; }
  size_t HandlerCount() const { return m_handlers.size(); }
  bool IsApplyEnabled() const;

  // The button handlers, public so that the plot views' tests and the
  // automation can press them the same way the buttons do.
  void OnApplyAll();
  void OnOK() override;
  void OnCancel() override;
  void OnClose();

protected:
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  struct HandlerEntry {
    CString text;
    std::shared_ptr<OvPlot::OvSettingsHandler> handler;
    int picture = -1;  // in the pictures; -1: none
    boost::signals2::scoped_connection subHandlersChanged;
  };

  void ResizePropertySheet();
  // Makes the dialog larger when the sheet's pages need more room than its
  // page area has (it never shrinks while it is open).
  void FitSheetToPages();
  void UpdateSplitterChild(HWND window);
  void UpdateApplyButton();
  void AddSubPropertiesHandler(const CString& text, const CString& parent);
  void OnTreeCtrlSelectionChanged();
  void SelectNodeByText(const CString& text);
  void SelectNodesByText(const std::vector<CString>& texts);
  HTREEITEM FindNode(const CString& text, HTREEITEM start = nullptr);
  bool HasWindow() const { return GetSafeHwnd() != nullptr; }
  HandlerEntry* EntryOf(const CString& text);

  std::unique_ptr<CSplitterControl> m_splitter;
  std::unique_ptr<OvSettingsPropertySheet> m_sheet;
  std::unique_ptr<OvSignalTreeCtrl> m_tree;
  // The tree's pictures: 0 that of the nodes without their own, then those
  // of the nodes registered with one.
  std::unique_ptr<CImageList> m_pictures;
  std::vector<std::unique_ptr<HandlerEntry>> m_handlers;
  boost::signals2::scoped_connection m_splitterMoved, m_sheetChanged, m_sheetUnchanged, m_treeSelection;
};
