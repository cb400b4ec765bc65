#pragma once
// The drawing objects of the worksheet window: every visible header button
// and cell remembers its rectangle, text and look and draws itself through
// the window's device context; they are reused while the window scrolls.
#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"
#include "worksheet/model/FieldDef.h"

class CDC;
class CPen;
class CWnd;

// The drawing switches shared by all worksheet windows of the process.
struct VWS_UpdateControlTag {
  bool bDrawNow = true;
  bool bNoUpdates = false;
};
extern VWS_UpdateControlTag VWS_UpdateControl;

// Blend(a, b, w): per channel (w * a + (255 - w) * b) / 255.
COLORREF WorksheetBlend(COLORREF a, COLORREF b, int weight);

class WorksheetButtonPens {
public:
  WorksheetButtonPens() = default;
  ~WorksheetButtonPens();
  WorksheetButtonPens(const WorksheetButtonPens&) = delete;
  WorksheetButtonPens& operator=(const WorksheetButtonPens&) = delete;
  void SetPens(COLORREF shadow, COLORREF face, COLORREF highlight);
  void DealocatePens();
  CPen* ShadowPen() const { return m_shadowPen; }
  CPen* HighlightPen() const { return m_highlightPen; }
  CPen* FacePen() const { return m_facePen; }
  COLORREF ShadowColor() const { return m_shadow; }
  COLORREF FaceColor() const { return m_face; }
  COLORREF HighlightColor() const { return m_highlight; }

private:
  CPen* m_shadowPen = nullptr;
  CPen* m_highlightPen = nullptr;
  CPen* m_facePen = nullptr;
  COLORREF m_shadow = 0, m_face = 0, m_highlight = 0;
};

class WorksheetField {
public:
  WorksheetField(int column, int row, const char* text, int x, int y, int width, int height);
  virtual ~WorksheetField() = default;
  // A copy has its own text: destroying either leaves the other intact.
  WorksheetField(const WorksheetField&) = default;
  // Takes the contents (text and look), not the place: scrolling shifts
  // contents between fields.
  WorksheetField& operator=(const WorksheetField& other);

  // Draws into dc (subject to the drawing switches).
  virtual void Show(CDC* dc) = 0;

  void GetFieldRect(CRect* rect) const;
  int GetX() const { return m_x; }
  int GetY() const { return m_y; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  FieldDef::Adjustments GetAdjustment() const { return m_adjustment; }
  StandardFont::FontType GetFont() const { return m_font; }
  FieldDef::FieldType GetType() const { return m_type; }
  int GetIDX() const { return m_column; }
  int GetIDY() const { return m_row; }
  bool GetMarked() const { return m_marked; }
  const CString& GetText() const { return m_text; }
  COLORREF GetTextColor() const { return m_textColor; }
  StandardPen::PenStyle GetHorizontalLine() const { return m_horizontal; }
  StandardPen::PenStyle GetVerticalLine() const { return m_vertical; }
  bool IsVisible() const { return m_visible; }
  bool IsSelected() const { return m_selected; }
  bool IsActive() const { return m_active; }
  bool IsPending() const { return m_pending; }
  void SetType(FieldDef::FieldType type) { m_type = type; }
  void SetAdjustment(FieldDef::Adjustments adjustment) { m_adjustment = adjustment; }
  void SetFont(StandardFont::FontType font) { m_font = font; m_textHeight = 0; }
  void SetMarked(bool marked) { m_marked = marked; }
  void SetTextColor(COLORREF color) { m_textColor = color; }
  void SetHorizontalLine(StandardPen::PenStyle style) { m_horizontal = style; }
  void SetVerticalLine(StandardPen::PenStyle style) { m_vertical = style; }

  void SetData(const char* text, CWnd* window);
  void SetActive(bool active, CWnd* window);
  void SetState(bool selected, int borderFlags, CWnd* window);
  void SetVisibility(bool visible);
  void MoveField(const CRect& rect, CWnd* window);
  bool CanShowAllText(CDC* dc, bool* fitsWidth);
  // The window the field belongs to (its focus decides the outline pen).
  void SetOwner(CWnd* owner) { m_owner = owner; }
  void DoPendingUpdates(CDC* dc);

protected:
  // The drawing rule every change ends with.
  void Redraw(CWnd* window);
  // False when the switches say not to draw now (the field may be marked).
  bool MayDraw();
  void ShowBase(CDC* dc, COLORREF background);

  bool m_selected = false;
  bool m_active = false;
  bool m_visible = false;
  bool m_pending = false;
  int m_width, m_height, m_x, m_y;
  int m_borderFlags = 0;
  FieldDef::FieldType m_type = FieldDef::StaticField;
  int m_column, m_row;
  CString m_text;
  FieldDef::Adjustments m_adjustment = FieldDef::AdjustRight;
  StandardFont::FontType m_font = StandardFont::Message;
  COLORREF m_textColor = 0;
  int m_textHeight = 0;
  StandardPen::PenStyle m_vertical = StandardPen::Solid;
  StandardPen::PenStyle m_horizontal = StandardPen::Solid;
  bool m_marked = false;
  CWnd* m_owner = nullptr;
};

class WorksheetCell : public WorksheetField {
public:
  WorksheetCell(int column, int row, const char* text, int x, int y, int width, int height);
  WorksheetCell(const WorksheetCell&) = default;
  WorksheetCell& operator=(const WorksheetCell& other);
  void Show(CDC* dc) override;
  void SetCellProperties(const FieldDef* def, CWnd* window);
  COLORREF GetBackground() const { return m_background; }
  // The size of the drop-down mark of combo cells.
  static int GetDropDownWidth() { return 16; }
  static int GetDropDownHeight() { return 16; }

private:
  COLORREF m_background;
};

class WorksheetButton : public WorksheetField {
public:
  WorksheetButton(int column, int row, const char* text, int x, int y, int width, int height,
                  WorksheetButtonPens* pens);
  WorksheetButton& operator=(const WorksheetButton& other) {
    WorksheetField::operator=(other);
    return *this;
  }
  void Show(CDC* dc) override;
  static int GetDropDownWidth() { return 18; }
  bool HitMenuButton(CPoint point) const;

private:
  void DrawArrow(CDC* dc);
  WorksheetButtonPens* m_pens;
};
