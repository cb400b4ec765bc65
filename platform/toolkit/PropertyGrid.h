#pragma once
// The toolkit's property grid: categories of items, each a caption and a
// value text, with a help panel below that shows the selected item's
// caption and description, and an optional tool bar above. Items are owned
// by their parents; the grid owns the categories. Editing goes through the
// in-place editor (EditItemValue, which a click and typing, or the driver,
// end in): the item's OnValueChanged hook sets the value and the grid tells
// its owner (XTPWM_PROPERTYGRID_NOTIFY with XTP_PGN_ITEMVALUE_CHANGED) and
// its own OnItemValueChanged.
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"

class CDC;
class CXTPPropertyGrid;
class CXTPPropertyGridItem;

// Item flags.
constexpr UINT xtpGridItemHasEdit = 1;
constexpr UINT xtpGridItemHasExpandButton = 2;
constexpr UINT xtpGridItemHasComboButton = 4;

// The in-place buttons' ids.
constexpr UINT XTP_ID_PROPERTYGRID_EXPANDBUTTON = 100;
constexpr UINT XTP_ID_PROPERTYGRID_COMBOBUTTON = 101;

// The message the grid sends its owner (wParam: what, lParam: the item).
constexpr UINT XTPWM_PROPERTYGRID_NOTIFY = 0x0400 + 9950;
constexpr WPARAM XTP_PGN_SORTORDER_CHANGED = 1;
constexpr WPARAM XTP_PGN_SELECTION_CHANGED = 2;
constexpr WPARAM XTP_PGN_ITEMVALUE_CHANGED = 3;
constexpr WPARAM XTP_PGN_ITEMEXPANDCHANGED = 4;
constexpr WPARAM XTP_PGN_INPLACEBUTTONDOWN = 5;

enum XTPPropertyGridSortOrder { xtpGridSortCategorized, xtpGridSortAlphabetical, xtpGridSortNoSort };

// One entry of an item's drop-down list: a text with an integer.
struct CXTPPropertyGridItemConstraint {
  CString m_strConstraint;
  DWORD_PTR m_dwData = 0;
  int m_nIndex = 0;
};

class CXTPPropertyGridItemConstraints {
public:
  CXTPPropertyGridItemConstraint* AddConstraint(LPCTSTR text, DWORD_PTR data = 0);
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CString GetAt(int index) const;
  CXTPPropertyGridItemConstraint* GetConstraintAt(int index);
  // -1 when there is no such entry.
  int FindConstraint(LPCTSTR text) const;
  int FindConstraint(DWORD_PTR data) const;
  void RemoveAll() { m_items.clear(); }
  bool IsEmpty() const { return m_items.empty(); }

private:
  friend class CXTPPropertyGridItem;
  std::vector<CXTPPropertyGridItemConstraint> m_items;
  CXTPPropertyGridItem* m_owner = nullptr;
};

class CXTPPropertyGridInplaceButton {
public:
  CXTPPropertyGridInplaceButton(UINT id, CXTPPropertyGridItem* item) : m_id(id), m_item(item) {}
  UINT GetID() const { return m_id; }
  CXTPPropertyGridItem* GetItem() const { return m_item; }

private:
  UINT m_id;
  CXTPPropertyGridItem* m_item;
};

class CXTPPropertyGridItem {
public:
  // A caption "caption\ndescription" gives both.
  explicit CXTPPropertyGridItem(LPCTSTR caption, LPCTSTR value = nullptr, CString* bind = nullptr);
  explicit CXTPPropertyGridItem(UINT id, LPCTSTR value = nullptr, CString* bind = nullptr);
  virtual ~CXTPPropertyGridItem();
  CXTPPropertyGridItem(const CXTPPropertyGridItem&) = delete;
  CXTPPropertyGridItem& operator=(const CXTPPropertyGridItem&) = delete;

  CString GetCaption() const { return m_caption; }
  void SetCaption(LPCTSTR caption) { m_caption = caption; }
  CString GetDescription() const { return m_description; }
  void SetDescription(LPCTSTR description) { m_description = description; }
  CString GetValue() const { return m_value; }
  // The plain setter: no notification.
  virtual void SetValue(CString value);
  CString GetDefaultValue() const { return m_defaultValue; }
  void SetDefaultValue(LPCTSTR value) { m_defaultValue = value; }
  UINT GetID() const { return m_id; }
  void SetID(UINT id) { m_id = id; }
  UINT GetFlags() const { return m_flags; }
  void SetFlags(UINT flags) { m_flags = flags; }
  BOOL GetReadOnly() const { return m_readOnly ? TRUE : FALSE; }
  void SetReadOnly(BOOL readOnly = TRUE) { m_readOnly = readOnly != FALSE; }
  BOOL GetHidden() const { return m_hidden ? TRUE : FALSE; }
  void SetHidden(BOOL hidden);
  BOOL IsCategory() const { return m_category ? TRUE : FALSE; }
  BOOL IsExpanded() const { return m_expanded ? TRUE : FALSE; }
  void Expand();
  void Collapse();
  BOOL IsVisible() const;
  DWORD_PTR GetItemData() const { return m_data; }
  void SetItemData(DWORD_PTR data) { m_data = data; }

  // Takes ownership of item; runs its OnAddChildItem.
  CXTPPropertyGridItem* AddChildItem(CXTPPropertyGridItem* item);
  BOOL HasChilds() const { return m_children.empty() ? FALSE : TRUE; }
  const std::vector<CXTPPropertyGridItem*>& GetChilds() const { return m_childList; }
  CXTPPropertyGridItem* GetParentItem() const { return m_parent; }
  CXTPPropertyGrid* GetGrid() const { return m_grid; }
  CXTPPropertyGridItemConstraints* GetConstraints() { return &m_constraints; }
  void Select();
  BOOL IsSelected() const;
  void RedrawItem();

  // Hooks. OnValueChanged sets the value and tells the grid's owner; the
  // in-place button hook gets the pressed button ("..." is 100); the
  // changed test is true while the value differs from the default.
  virtual void OnValueChanged(CString value);
  virtual void OnAddChildItem() {}
  virtual void OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button);
  virtual BOOL IsValueChanged() const { return m_value != m_defaultValue ? TRUE : FALSE; }
  // The in-place editor's check of a typed or chosen text; a refused text
  // leaves the value as it was.
  virtual BOOL AcceptEditedValue(const CString& text) const;
  // What the value column shows (a bool item as a check box shows its text
  // all the same).
  virtual CString GetViewValue() const { return m_value; }
  // The drop-down entries were added or removed.
  virtual void OnConstraintsChanged() {}

protected:
  CString m_value;
  CString* m_bind = nullptr;

private:
  friend class CXTPPropertyGrid;
  void Attach(CXTPPropertyGrid* grid, CXTPPropertyGridItem* parent);

  CString m_caption, m_description, m_defaultValue;
  UINT m_id = 0;
  UINT m_flags = xtpGridItemHasEdit;
  bool m_readOnly = false, m_hidden = false, m_category = false, m_expanded = false;
  DWORD_PTR m_data = 0;
  std::vector<std::unique_ptr<CXTPPropertyGridItem>> m_children;
  std::vector<CXTPPropertyGridItem*> m_childList;
  CXTPPropertyGridItem* m_parent = nullptr;
  CXTPPropertyGrid* m_grid = nullptr;
  CXTPPropertyGridItemConstraints m_constraints;
};

class CXTPPropertyGridItemBool : public CXTPPropertyGridItem {
public:
  CXTPPropertyGridItemBool(LPCTSTR caption, BOOL value = FALSE, BOOL* bind = nullptr);
  CXTPPropertyGridItemBool(UINT id, BOOL value = FALSE, BOOL* bind = nullptr);
  BOOL GetBool() const { return m_bool ? TRUE : FALSE; }
  void SetBool(BOOL value);
  void SetValue(CString value) override;
  // Shown as a check box instead of a True/False list.
  void SetCheckBoxStyle(BOOL checkBox = TRUE) { m_checkBox = checkBox != FALSE; }
  BOOL IsCheckBoxStyle() const { return m_checkBox ? TRUE : FALSE; }
  BOOL SetTrueFalseText(LPCTSTR trueText, LPCTSTR falseText);
  CString GetTrueText() const { return m_true; }
  CString GetFalseText() const { return m_false; }
  BOOL AcceptEditedValue(const CString& text) const override;

private:
  void Init(BOOL value, BOOL* bind);
  bool m_bool = false;
  bool m_checkBox = false;
  BOOL* m_boolBind = nullptr;
  CString m_true = "True", m_false = "False";
};

class CXTPPropertyGridItemEnum : public CXTPPropertyGridItem {
public:
  CXTPPropertyGridItemEnum(LPCTSTR caption, int value = 0, int* bind = nullptr);
  CXTPPropertyGridItemEnum(UINT id, int value = 0, int* bind = nullptr);
  int GetEnum() const { return m_enum; }
  // A value no entry carries keeps the item as it was.
  void SetEnum(int value);
  void SetValue(CString value) override;
  BOOL AcceptEditedValue(const CString& text) const override;
  // The entries are added after construction: the shown text follows them.
  void OnConstraintsChanged() override;

private:
  int m_enum = 0;
  int* m_enumBind = nullptr;
};

class CXTPPropertyGridItemNumber : public CXTPPropertyGridItem {
public:
  CXTPPropertyGridItemNumber(LPCTSTR caption, long value = 0, long* bind = nullptr);
  CXTPPropertyGridItemNumber(UINT id, long value = 0, long* bind = nullptr);
  long GetNumber() const { return m_number; }
  void SetNumber(long value);
  void SetValue(CString value) override;
  // Only whole numbers in range are taken.
  BOOL AcceptEditedValue(const CString& text) const override;

private:
  long m_number = 0;
  long* m_numberBind = nullptr;
};

class CXTPPropertyGrid : public CWnd {
public:
  CXTPPropertyGrid();
  ~CXTPPropertyGrid() override;

  BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD listStyle = 0);

  CXTPPropertyGridItem* AddCategory(LPCTSTR caption, CXTPPropertyGridItem* category = nullptr);
  CXTPPropertyGridItem* AddCategory(UINT id, CXTPPropertyGridItem* category = nullptr);
  const std::vector<CXTPPropertyGridItem*>& GetCategories() const { return m_categoryList; }
  void ResetContent();
  // Depth first over every item, categories too; null when none.
  CXTPPropertyGridItem* FindItem(UINT id) const;
  CXTPPropertyGridItem* FindItem(LPCTSTR caption) const;

  void ShowHelp(BOOL show = TRUE);
  BOOL IsHelpVisible() const { return m_help ? TRUE : FALSE; }
  void ShowToolBar(BOOL show = TRUE);
  BOOL IsBarVisible() const { return m_toolBar ? TRUE : FALSE; }
  void SetShowInplaceButtonsAlways(BOOL always) { m_buttonsAlways = always != FALSE; }
  BOOL GetShowInplaceButtonsAlways() const { return m_buttonsAlways ? TRUE : FALSE; }
  void NavigateItems(BOOL tabItems, BOOL tabCategories = TRUE);
  void SetTheme(int theme);
  int GetCurrentTheme() const { return m_theme; }
  void HighlightChangedItems(BOOL highlight) { m_highlightChanged = highlight != FALSE; }
  BOOL IsHighlightChangedItems() const { return m_highlightChanged ? TRUE : FALSE; }
  void SetPropertySort(XTPPropertyGridSortOrder sort);
  XTPPropertyGridSortOrder GetPropertySort() const { return m_sort; }
  void SetViewDivider(double divider);

  CXTPPropertyGridItem* GetSelectedItem() const { return m_selected; }
  void SetSelectedItem(CXTPPropertyGridItem* item);

  // What the in-place editor does when the user ends an edit of item with
  // text: a read-only or hidden item, or a text the item refuses, changes
  // nothing (false); an unchanged text is no change.
  bool EditItemValue(CXTPPropertyGridItem* item, const CString& text);
  // A press of item's in-place button; false when it does not show one.
  bool PressInplaceButton(CXTPPropertyGridItem* item, UINT buttonId);
  // A click on a bool item shown as a check box toggles it.
  bool ToggleCheckBox(CXTPPropertyGridItem* item);

  // Rows shown now, top to bottom, with their rectangles in client
  // coordinates (categories span the width).
  struct Row {
    CXTPPropertyGridItem* item;
    int level;
    CRect rect;
  };
  std::vector<Row> GetRows() const;
  CRect GetToolBarRect() const;
  CRect GetHelpRect() const;
  // The item drawn bold as changed.
  bool IsDrawnChanged(const CXTPPropertyGridItem* item) const;
  static constexpr int kRowHeight = 18;
  static constexpr int kToolBarHeight = 25;
  static constexpr int kHelpHeight = 58;

  // Called by an item when its value changed through its hook.
  void NotifyValueChanged(CXTPPropertyGridItem* item);
  void OnItemVisibilityChanged();
  void OnItemRemoved(CXTPPropertyGridItem* item);

protected:
  // The grid's own hook for a changed value, after the owner was told.
  virtual void OnItemValueChanged(CXTPPropertyGridItem* item) { (void)item; }
  void DrawDefault(CDC& dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void Notify(WPARAM what, CXTPPropertyGridItem* item);
  std::vector<std::unique_ptr<CXTPPropertyGridItem>> m_categories;
  std::vector<CXTPPropertyGridItem*> m_categoryList;
  CXTPPropertyGridItem* m_selected = nullptr;
  bool m_help = true, m_toolBar = false, m_buttonsAlways = false, m_highlightChanged = false;
  bool m_tabItems = false, m_tabCategories = false;
  int m_theme = 0;
  double m_divider = 0.5;
  XTPPropertyGridSortOrder m_sort = xtpGridSortCategorized;
};
