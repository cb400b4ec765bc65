#pragma once
// The combo box of command bars: an edit part and a list. The list is a
// popup bar of its own (CXTPControlComboBoxList) holding the entries;
// another popup may replace it (a gallery, CXTPControlComboBoxGalleryPopupBar,
// or the caller's own CXTPControlComboBoxPopupBar). Picking an entry sets
// the selection and the edit text and executes the control. The font combo
// box lists the font families fontconfig knows.
#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControl.h"

class CXTPControlComboBoxList : public CXTPPopupBar {
  DECLARE_DYNCREATE(CXTPControlComboBoxList)

public:
  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CString GetText(int index) const;
  int FindStringExact(int start, LPCTSTR text) const;
  void DeleteString(int index);
  void ResetContent() { m_items.clear(); m_data.clear(); }
  void SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;

private:
  std::vector<CString> m_items;
  std::vector<DWORD_PTR> m_data;
};

// The base of popups a combo box opens instead of its list.
class CXTPControlComboBox;

class CXTPControlComboBoxPopupBar : public CXTPPopupBar {
  DECLARE_DYNCREATE(CXTPControlComboBoxPopupBar)

public:
  static CXTPControlComboBoxPopupBar* CreateComboBoxPopupBar(CXTPCommandBars* bars);
  // The combo box this drop-down belongs to: the one given it last, or the
  // one that opened it (copies of a box share its drop-down); null when
  // none is. A pick in a gallery of the drop-down is that box's choice.
  CXTPControlComboBox* GetComboBox() const { return m_comboBox; }
  void SetComboBox(CXTPControlComboBox* box) { m_comboBox = box; }

private:
  CXTPControlComboBox* m_comboBox = nullptr;
};

class CXTPControlComboBoxGalleryPopupBar : public CXTPControlComboBoxPopupBar {
  DECLARE_DYNCREATE(CXTPControlComboBoxGalleryPopupBar)

public:
  static CXTPControlComboBoxGalleryPopupBar* CreateComboBoxGalleryPopupBar(CXTPCommandBars* bars);
};

class CXTPControlComboBox : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlComboBox)

public:
  CXTPControlComboBox();
  ~CXTPControlComboBox() override;

  // Entries (of the list; nothing when another popup replaced it).
  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int GetCount() const;
  CString GetLBText(int index) const;
  void GetLBText(int index, CString& text) const { text = GetLBText(index); }
  int FindStringExact(int start, LPCTSTR text) const;
  void DeleteItem(int index);
  void ResetContent();
  void SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // -1: none. Selecting an entry puts its text into the edit part.
  int GetCurSel() const { return m_selected; }
  void SetCurSel(int index);
  void SetEditText(LPCTSTR text) { m_editText = text != nullptr ? text : ""; }
  CString GetEditText() const { return m_editText; }
  // The text the edit part shows (the edit text by default).
  virtual CString GetListBoxText() const { return m_editText; }

  void SetDropDownListStyle(BOOL dropDownList = TRUE) { m_dropDownList = dropDownList; }
  BOOL GetDropDownListStyle() const { return m_dropDownList; }
  void SetDropDownWidth(int width) { m_dropDownWidth = width; }
  void SetDropDownItemCount(int count) { m_dropDownCount = count; }
  void EnableAutoComplete(BOOL enable = TRUE) { m_autoComplete = enable; }
  BOOL IsAutoComplete() const { return m_autoComplete; }

  // The popup (the list until replaced); the control holds a reference.
  CXTPCommandBar* GetCommandBar() const override { return m_bar; }
  void SetCommandBar(CXTPCommandBar* bar);
  CXTPControlComboBoxList* GetList() const { return dynamic_cast<CXTPControlComboBoxList*>(m_bar); }

  // The user picked entry index: selection, edit text, execution.
  bool ChooseEntry(int index) override;
  // The entries as a popup menu at (x, y) of the screen, owned by owner,
  // the selected one checked, as a single choice shows which one holds:
  // the index of the entry picked, -1 when none was. Nothing is chosen
  // here; the caller passes the pick to ChooseEntry.
  int TrackEntriesMenu(int x, int y, CWnd* owner) const;
  // The list is opened on screen (its site hears of it as of any popup
  // that opens, and fills it) or closed again (OnListClosed).
  void DropDown(bool open);
  virtual void OnListClosed() {}
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;
  std::string Describe() const override;

private:
  CXTPCommandBar* m_bar;
  int m_selected = -1;
  CString m_editText;
  BOOL m_dropDownList = FALSE;
  BOOL m_autoComplete = FALSE;
  int m_dropDownWidth = 0;
  int m_dropDownCount = 12;
};

// A font family as the font list knows it.
struct CXTPFontDesc {
  CString m_strFaceName;
  // The face text renders in (the window layer's mapping: "Arial" is
  // Liberation Sans, "Courier New" Liberation Mono).
  CString m_strRenderFace;
  // A face whose letters are not letters (mathematical symbols, dingbats):
  // its own name drawn in it cannot be read.
  bool m_bSymbolFont = false;
};

class CXTPControlFontComboBoxList : public CXTPControlComboBoxList {
  DECLARE_DYNCREATE(CXTPControlFontComboBoxList)

public:
  // The process's list of font families, sorted by name without case,
  // made on first use.
  class CFontDescHolder {
  public:
    static CFontDescHolder& Instance();
    // Reads the families from fontconfig again.
    void EnumerateFonts();
    const std::vector<CXTPFontDesc>& GetFonts() const { return m_arrayFontDesc; }
    // Whether the family of that name is a symbol font (false for a name
    // not listed).
    bool IsSymbolFace(LPCTSTR faceName) const;
    std::vector<CXTPFontDesc> m_arrayFontDesc;
  };
  // Fills the list with the families.
  void EnumFontFamilies();
  // The face a name renders in.
  static CString ResolveFace(LPCTSTR faceName);
  // Whether the font file draws the 52 Latin letters as letters: each is in
  // its character map and, where the file names its glyphs, under its own
  // name (a mathematical font maps "a" to a glyph named "coproductdisplay"),
  // and its "o" and "l" drawn as a ring and as a stroke.
  static bool DrawsLatinLetters(const char* fontFile);
};

class CXTPControlFontComboBox : public CXTPControlComboBox {
  DECLARE_DYNCREATE(CXTPControlFontComboBox)

public:
  // fontTypes is kept for the callers (1: the families); the list holds
  // every family fontconfig knows.
  explicit CXTPControlFontComboBox(int fontTypes = 1);
  int GetFontTypes() const { return m_fontTypes; }
  // Selects the entry of face, or shows the face in the edit part when the
  // list has none.
  void SetFontName(LPCTSTR face);

private:
  int m_fontTypes;
};
