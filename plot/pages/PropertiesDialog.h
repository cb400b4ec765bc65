#pragma once
// The frame shared by the plot property dialogs: a tree of plot elements on
// the left, one sheet of pages per tree item on the right (or a default
// sheet with one empty page when the selection has no pages), and OK,
// Cancel, Apply, Apply to All, Help and Save Settings below. Derived
// dialogs fill the tree, own the pages and sheets, and decide what is
// changed and what Apply and Apply to All do.
#include <map>
#include <memory>
#include <vector>

#include "platform/window/BasicControls.h"
#include "plot/pages/PlotSettingsPropertyPage.h"
#include "winframework/controls/tree/OvTreeCtrl.h"
#include "winframework/dialogs/OvDialog.h"

class GridLayout;
class PlotInfo;

class OvPlotTreeCtrl : public OvTreeCtrl {
public:
  class EditItem {
  public:
    virtual ~EditItem() = default;
    virtual bool CanEdit(HTREEITEM item) = 0;
    virtual void ItemRenamed(HTREEITEM item, const CString& text) = 0;
    virtual void SelectionChanged() = 0;
  };

  OvPlotTreeCtrl();
  ~OvPlotTreeCtrl() override;
  // Takes ownership; a previous edit item is deleted.
  void SetEditItem(EditItem* item);
  EditItem* GetEditItem() const { return m_editItem.get(); }
  bool CanEdit(HTREEITEM item);
  // What the tree's label editing reports when it ends: the new text is
  // handed to the edit item and the item shows it; false (the edit
  // refused, the label kept) without one.
  bool EndLabelEdit(HTREEITEM item, const char* text);
  void OnSelectionChanged() override;

  // In-place editing of an item's label, for items the edit item lets be
  // renamed: a box over the label, which Enter (or leaving it) ends and
  // Escape cancels.
  bool EditLabel(HTREEITEM item);
  bool IsEditingLabel() const { return m_labelItem != nullptr; }
  CEdit* GetEditControl() const;
  void FinishLabelEdit(bool cancel);
  BOOL PreTranslateMessage(void* message) override;

private:
  class LabelEdit;
  std::unique_ptr<EditItem> m_editItem;
  std::unique_ptr<LabelEdit> m_labelEdit;
  HTREEITEM m_labelItem = nullptr;
};

// The placeholder that marks where the sheets go.
class CColorStatic : public CStatic {
public:
  CColorStatic();
  COLORREF GetBackgroundColor() const { return m_colour; }

private:
  COLORREF m_colour;
};

class PropertiesDialog : public OvDialog {
public:
  PropertiesDialog(PlotInfo* info, CWnd* parent);
  ~PropertiesDialog() override;

  // Whether any page of the dialog is changed.
  virtual BOOL CanApply() = 0;
  virtual BOOL CanApplyToAll() = 0;
  // The sheet now shown and the selected tree items that belong to it.
  virtual void OnSheetSelected(CWnd* sheet, const std::vector<HTREEITEM>& items);

  void OnHelp() override;
  void OnUpdateHelp(CCmdUI* cmdUI) override;

  OvPlotTreeCtrl& GetTree() { return m_tree; }
  PlotInfo* GetPlotInfo() const { return m_info; }
  PlotSettingsPropertySheet& GetDefaultSheet() { return m_defaultSheet; }
  // The sheet of the item or of its nearest ancestor with one; null for none.
  CWnd* FindSheet(HTREEITEM item) const;
  CWnd* GetSelectedSheet() const;
  // The sheet on screen (a registered one or the default sheet), or null.
  CWnd* GetShownSheet() const;
  void ShowSelectedSheet();
  void SelectItem(HTREEITEM item);

protected:
  struct SheetEntry {
    CPropertySheet* sheet = nullptr;
    bool singlePage = false;
  };

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  void AddSheet(CPropertySheet* sheet, HTREEITEM item, bool singlePage);
  void LayoutSheets();
  void HideApplyToAll();
  void HideSaveSettings();
  const SheetEntry* FindSheetEntry(HTREEITEM item) const;

  // Command handlers; derived dialogs give Apply and Apply to All their work.
  virtual void OnApply() {}
  virtual void OnApplyToAll() {}
  virtual void OnSaveSettings();
  // Yes/No question of Save Settings for a configuration name (empty: the
  // default settings).
  bool AskSaveSettings(const std::string& name);
  // Save Settings of a dialog opened for a grid: the grid's configuration
  // (its name asked about as for one plot) receives the settings of its
  // active plot and the grid's own bands.
  void SaveGridSettings(GridLayout& grid);

  void OnApplyCommand() { OnApply(); }
  void OnApplyToAllCommand() { OnApplyToAll(); }
  void OnSaveSettingsCommand() { OnSaveSettings(); }
  void OnRename();
  void OnUpdateSaveSettings(CCmdUI* cmdUI);
  void OnUpdateApply(CCmdUI* cmdUI);
  void OnUpdateApplyToAll(CCmdUI* cmdUI);
  void OnUpdateHelpCommand(CCmdUI* cmdUI) { OnUpdateHelp(cmdUI); }
  void OnSize(UINT type, int cx, int cy);
  void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

  PlotInfo* m_info;

private:
  class PropertiesEditItem;
  CPropertyPage* ShownPageOf(HTREEITEM item) const;
  void HideAllSheets();
  void CreateChildSheet(CPropertySheet& sheet);

  CColorStatic m_placeholder;
  OvPlotTreeCtrl m_tree;
  std::map<HTREEITEM, SheetEntry> m_sheets;
  PlotSettingsPropertySheet m_defaultSheet;
  PlotSettingsPropertyPage m_defaultPage;
};
