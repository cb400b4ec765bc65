#pragma once
// The toolkit's themed list box, list control, combo box and push button:
// the window layer's controls with the toolkit's look settings. The look is kept as
// state (and drawn by the backend); behaviour is the base control's.
#include "platform/window/BasicControls.h"
#include "platform/window/CListCtrl.h"

enum XTPListBoxStyle { xtpListBoxStandard, xtpListBoxOfficeXP, xtpListBoxOffice2007 };

class CXTPListBox : public CListBox {
public:
  void SetListStyle(XTPListBoxStyle style) { m_style = style; }
  XTPListBoxStyle GetListStyle() const { return m_style; }

private:
  XTPListBoxStyle m_style = xtpListBoxStandard;
};

class CXTPListCtrl : public CListCtrl {
public:
  // Sorting by a header click is the caller's (the base's notification);
  // the control only shows the arrow of the column it is told.
  void SetSortImage(int column, BOOL ascending);
  int GetSortColumn() const { return m_sortColumn; }
  BOOL IsSortAscending() const { return m_ascending ? TRUE : FALSE; }

private:
  int m_sortColumn = -1;
  bool m_ascending = true;
};

class CXTPComboBox : public CComboBox {
public:
  void SetTheme(int theme) { m_theme = theme; }
  int GetTheme() const { return m_theme; }
  void SetFlatStyle(BOOL flat = TRUE) { m_flat = flat != FALSE; }
  BOOL IsFlatStyle() const { return m_flat ? TRUE : FALSE; }
  void SetUseVisualStyle(BOOL use = TRUE) { m_visual = use != FALSE; }

private:
  int m_theme = 0;
  bool m_flat = false, m_visual = true;
};

// A push button that shows the picture of a command from the process-wide
// image manager (XTPImageManager), left of its text and vertically centred,
// or centred on a button without text.
class CXTPButton : public CButton {
public:
  void SetTheme(int theme) { m_theme = theme; }
  int GetTheme() const { return m_theme; }
  // The command's picture at size (its width picks the icon); 0 shows none.
  void SetIcon(CSize size, UINT commandId);
  UINT GetIconCommand() const { return m_iconCommand; }
  // Where DrawDefault puts the picture in the client rectangle (empty when
  // the image manager has none for the command).
  CRect GetIconRect() const;

protected:
  void DrawDefault(CDC& dc) override;

private:
  int m_theme = 0;
  UINT m_iconCommand = 0;
  CSize m_iconSize{0, 0};
};
