#pragma once
// The small import page: a wizard page on which the user checks an
// imported table before it is taken over. One colour-coded button per data
// type marks the selected rows or columns, a commands button drops down the
// table commands, and the page guesses a first marking and checks the
// marking before it can be left.
#include <memory>
#include <vector>

#include "guicomponents/BrowseButtons.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/GdiObjects.h"
#include "winframework/controls/MenuButtons.h"
#include "winframework/dialogs/OvPropertySheet.h"
#include "worksheet/hosting/VWSControl.h"
#include "worksheet/miniimport/InDataTypes.h"
#include "worksheet/miniimport/MiniImportInterface.h"

struct OvAcceleratorTable;

namespace OvMiniImport {

// A 13 x 13 swatch of colour with a black frame; the caller owns it.
CBitmap* CreateBitmap(COLORREF colour, CWnd* window);

class Page : public OvPropertyPage {
public:
  using TypeList = std::vector<InDataTypes>;
  static constexpr UINT kTemplateId = 22049;
  static constexpr UINT kFirstTypeButton = 22049;
  static constexpr UINT kCommandsButton = 22056;
  static constexpr UINT kWorksheetPlace = 22057;
  static constexpr UINT kAccelerators = 22050;

  // Takes the types list (made with new).
  Page(Interface* sheet, TypeList* types, int defaultRowType, int defaultColumnType, UINT menuId);
  ~Page() override;
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  BOOL Create(UINT id, CWnd* parent);
  virtual Interface* GetInterface() const { return m_interface; }
  void SetLongDescription(const char* text) { m_longDescription = text ? text : ""; }
  void SetShortDescription(const char* text) { m_shortDescription = text ? text : ""; }
  // Redraws the worksheet.
  void ReColorSpreadSheet();

  // ---- the type model ----
  const TypeList& GetDataTypes() const { return *m_types; }
  void SetDataTypes(TypeList* types);
  const std::vector<int>& GetColumnTypes() const { return m_columnTypes; }
  const std::vector<int>& GetRowTypes() const { return m_rowTypes; }
  int GetColumnType(int column) const { return m_columnTypes.at(static_cast<std::size_t>(column - 1)); }
  int GetRowType(int row) const { return m_rowTypes.at(static_cast<std::size_t>(row - 1)); }
  void SetColumnType(int column, int type);
  void SetRowType(int row, int type);
  int GetDefaultColumnType() const { return m_defaultColumnType; }
  void SetDefaultColumnType(int type) { m_defaultColumnType = type; }
  int GetDefaultRowType() const { return m_defaultRowType; }
  void SetDefaultRowType(int type) { m_defaultRowType = type; }
  int SizeColumns() const { return m_interface->GetCols(); }
  int SizeRows() const { return m_interface->GetRows(); }
  int FindTypeStr(const char* name) const;
  virtual int GetCols(const char* name);
  virtual int GetRows(const char* name);
  virtual int FindNextColumn(int start, int& found, int type1, int type2, int type3);
  virtual int FindNextColumn(int type, int start);
  virtual int FindNextRow(int type, int start);
  void ResetFormating(int rowType, int columnType);
  void AddColumn(int column, int count);

  // Guesses the marking of a fresh table; true when a header row was found.
  virtual bool AutoColorSpreadSheet();
  virtual void UserResize(int first, int count, Interface::ResizeAction action);
  virtual const FieldDef* GetDynamicFieldDef(int column, int row, int& x);
  // Marks the selection with type (from 1).
  virtual void OnButton(int type);
  void OnExcludeType();
  void OnUpdateExcludeType(CCmdUI* cmd);
  // Whether the page may be left (every required type placed, unique
  // values unique).
  virtual bool CheckData();

  // ---- the window ----
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;
  BOOL OnWizardFinish() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
  BOOL PreTranslateMessage(void* message) override;
  void DoDataExchange(CDataExchange* dx) override;
  OvMultiButton& TypeButton(int index) { return m_typeButtons[static_cast<std::size_t>(index - 1)]; }
  OvDropDownMenuButton& CommandsButton() { return m_commands; }
  VWSControl& WorksheetControl() { return m_control; }

  // Registers the page's dialog template when the program has none.
  static void RegisterTemplate();

protected:
  virtual void Update();
  void OnReColorSpreadSheet();
  void OnImpwizButton1() { OnButton(1); }
  void OnImpwizButton2() { OnButton(2); }
  void OnImpwizButton3() { OnButton(3); }
  void OnImpwizButton4() { OnButton(4); }
  void OnImpwizButton5() { OnButton(5); }
  void OnImpwizButton6() { OnButton(6); }
  void OnImpwizButton7() { OnButton(7); }
  DECLARE_MESSAGE_MAP()

private:
  const InDataTypes* Type(int number) const;
  int LastExcludeType() const;
  void SizeTypeLists();
  void Redraw();

  OvDropDownMenuButton m_commands;
  OvMultiButton m_typeButtons[7];
  std::shared_ptr<CBitmap> m_swatches[7];
  TypeList m_lastShownTypes;
  VWSControl m_control;
  CMenu m_menu;
  OvAcceleratorTable* m_accelerators = nullptr;
  UINT m_menuId;
  CString m_longDescription;
  CString m_shortDescription;
  Interface* m_interface;
  std::shared_ptr<TypeList> m_types;
  std::vector<int> m_columnTypes;
  std::vector<int> m_rowTypes;
  int m_defaultRowType;
  int m_defaultColumnType;
};

}  // namespace OvMiniImport
