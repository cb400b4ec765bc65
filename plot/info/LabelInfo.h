#pragma once
// The description of one chart label (a text placed on a plot) that the
// plot layer hands to the application and the label dialogs: how it is
// attached, where, its text, names, rectangle, colours and font.
#include "platform/classlib/CString.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/WinDefs.h"

class LabelInfo {
public:
  enum AttachType { AttachPixel = 0, AttachCoord = 1, AttachYLabel = 2, AttachXLabel = 3, AttachIndex = 4 };

  LabelInfo();

  AttachType GetAttachType() const { return m_attach; }
  const CPoint& GetPixel() const { return m_pixel; }
  double GetXCoord() const { return m_x; }
  double GetYCoord() const { return m_y; }
  double GetZCoord() const { return m_z; }
  const CString& GetText() const { return m_text; }
  int GetSeries() const { return m_series; }
  int GetPoint() const { return m_point; }
  int GetRow() const { return m_row; }
  int GetColumn() const { return m_column; }
  const CString& GetName() const { return m_name; }
  const CString& GetUniqueName() const { return m_uniqueName; }
  const CRect& GetRect() const { return m_rect; }
  COLORREF GetTextColor() const { return m_textColor; }
  COLORREF GetBackgroundColor() const { return m_backgroundColor; }
  LOGFONT& GetLogFont() { return m_font; }
  const LOGFONT& GetLogFont() const { return m_font; }
  bool IsConnected() const { return m_connected; }

  void SetText(const CString& text) { m_text = text; }
  void SetName(const CString& name) { m_name = name; }
  void SetUniqueName(const CString& name) { m_uniqueName = name; }
  void SetRect(const CRect& rect) { m_rect = rect; }
  void SetIsConnected(bool connected) { m_connected = connected; }
  // Background first.
  void SetColors(COLORREF background, COLORREF text) {
    m_backgroundColor = background;
    m_textColor = text;
  }

  // Each sets the attach type and its own fields only.
  void AttachToPixel(const CPoint& pixel);
  void AttachToCoord(double x, double y, double z);
  void AttachToYLabel(int series, int point);
  void AttachToIndex(int series, int point);
  void AttachToMesh(int row, int column);

private:
  AttachType m_attach = AttachPixel;
  CPoint m_pixel{0, 0};
  double m_x = -99, m_y = -99, m_z = -99;
  CString m_text;
  int m_series = 0, m_point = 0, m_row = 0, m_column = 0;
  CString m_name;
  CString m_uniqueName;
  CRect m_rect;
  COLORREF m_textColor = 0;
  COLORREF m_backgroundColor = 0;
  LOGFONT m_font;
  bool m_connected = false;
};
