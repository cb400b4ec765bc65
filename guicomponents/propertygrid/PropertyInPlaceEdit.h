#pragma once
// In-place editors of the property grid: a single-line edit with an
// optional validation call-back and a drop-down list of three windows. They
// report to their owner (the property list) with PLM_SETDATA only.
#include "platform/window/BasicControls.h"
#include "platform/window/CFileDialog.h"
#include "guicomponents/propertygrid/PropertyMessages.h"

class PropertyInPlaceEdit : public CEdit {
public:
  using ValidateFunc = void (*)(PropertyInPlaceEdit* edit, void* user);
  explicit PropertyInPlaceEdit(const CString& initialText = CString());

  static PropertyInPlaceEdit* CreateInPlaceControl(const char* text, CWnd* parent, CRect rect, unsigned long style,
                                                   ValidateFunc validate, void* user);
  void SetText(const CString& text);
  void MoveControl(CRect rect);
  virtual void ProcessData();
  BOOL PreTranslateMessage(void* msg) override;

  // The band one text line high, centred in rect and inset 3 pixels.
  static CRect EditBand(CWnd* parent, CRect rect);

protected:
  int OnCreate(void* createStruct);
  void OnKillFocus(CWnd* newWnd);
  DECLARE_MESSAGE_MAP()

private:
  CString m_initialText;
  ValidateFunc m_validate = nullptr;
  void* m_user = nullptr;
};

class PropertyInPlaceComboBoxListBox : public CListBox {
public:
  BOOL PreTranslateMessage(void* msg) override;

protected:
  // The open list holds the mouse: dragging with the button down picks the
  // entry under the pointer, releasing inside or pressing outside confirms.
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

private:
  void Confirm();
  bool InClient(CPoint point) const;
};

// The text part of the drop-down list: it takes no typing, and a click on it
// opens or closes the list as the arrow does.
class PropertyInPlaceComboBoxEdit : public CEdit {
protected:
  // The chosen text on the window colour, one line centred, inset 3 pixels:
  // it reads as the value, not as a greyed read-only field.
  void DrawDefault(CDC& dc) override;
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

// The arrow of the drop-down list: a flat scroll-down arrow, drawn pushed
// while the list is open.
class PropertyInPlaceComboBoxButton : public CButton {
public:
  void SetList(const CListBox* list) { m_list = list; }
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

private:
  const CListBox* m_list = nullptr;
};

class PropertyInPlaceComboBox : public CWnd {
public:
  static PropertyInPlaceComboBox* CreateInPlaceControl(CWnd* parent, CRect rect);
  ~PropertyInPlaceComboBox() override;

  int AddString(const char* text, unsigned long data);
  void ResetContent();
  int GetCurSel() const;
  int SetCurSel(int index, bool notify);
  void ResetListBoxHeight();
  void MoveControl(CRect rect);
  CEdit& GetEdit() { return m_edit; }
  CButton& GetButton() { return m_button; }
  CListBox& GetList() { return m_list; }
  // Height the pop-up list takes for its entries.
  int ListHeight() const;
  // Opens the pop-up list below the composite, or closes it.
  void ToggleList();

protected:
  int OnCreate(void* createStruct);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDblClk(UINT flags, CPoint point);
  LRESULT OnSelectionOk(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelectionCancel(WPARAM wParam, LPARAM lParam);
  LRESULT OnNewSelection(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  void HideList();
  PropertyInPlaceComboBoxEdit m_edit;
  PropertyInPlaceComboBoxButton m_button;
  PropertyInPlaceComboBoxListBox m_list;
};

// The composite of an edit and a "..." button that opens a dialog.
class PropertyInPlaceEditAndBrowse : public CWnd {
public:
  void SetData(const CString& data);
  void GetData(CString& data) const { data = m_data; }
  void MoveControl(CRect rect);
  CEdit& GetEdit() { return m_edit; }
  CButton& GetButton() { return m_button; }
  virtual bool OnBrowse() = 0;
  // Runs the browse step: on success the data is shown and the owner told.
  void Browse();

protected:
  int OnCreate(void* createStruct);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDblClk(UINT flags, CPoint point);
  LRESULT OnEditDone(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  BOOL CreateComposite(CWnd* parent, CRect rect);

  CString m_data;
  class BrowseEdit : public CEdit {
  public:
    BOOL PreTranslateMessage(void* msg) override;
  protected:
    void OnKillFocus(CWnd* newWnd);
    DECLARE_MESSAGE_MAP()
  };
  BrowseEdit m_edit;
  CButton m_button;
};

class PropertyInPlaceBrowseForFolder : public PropertyInPlaceEditAndBrowse {
public:
  static PropertyInPlaceBrowseForFolder* CreateInPlaceControl(CWnd* parent, CRect rect);
  bool OnBrowse() override;
};

// A save-style file dialog (a file that does not exist yet may be named)
// titled "Select File", whose accept button reads "Select".
class SelectFileDialog : public CFileDialog {
public:
  SelectFileDialog(LPCTSTR defExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter, CWnd* parent);

protected:
  void OnInitDone() override;
};

class PropertyInPlaceBrowseForFile : public PropertyInPlaceEditAndBrowse {
public:
  static PropertyInPlaceBrowseForFile* CreateInPlaceControl(CWnd* parent, CRect rect);
  bool OnBrowse() override;
};

class PropertyInPlaceBrowseForColor : public PropertyInPlaceEditAndBrowse {
public:
  static PropertyInPlaceBrowseForColor* CreateInPlaceControl(CWnd* parent, CRect rect);
  bool OnBrowse() override;
  using PropertyInPlaceEditAndBrowse::GetData;
  using PropertyInPlaceEditAndBrowse::SetData;
  void SetData(COLORREF color);
  void GetData(COLORREF& color) const { color = m_color; }
  static CString FormatEditString(COLORREF color);

private:
  COLORREF m_color = 0;
};
