#pragma once
// The tool that draws a new alarm zone on a 2D plot: the dragged rectangle
// becomes the zone after its name and colour are asked for. It is also the
// subject through which the select tools report zones moved or deleted.
#include "platform/window/CDialog.h"
#include "plot/tools/AlarmZonesSubject.h"
#include "plot/tools/MarkAreaPlotTool.h"

class CColourPickerXP;

class AlarmZoneTool : public MarkAreaPlotTool, public AlarmZonesSubject {
public:
  // The tool registered as "AlarmZoneTool".
  static AlarmZoneTool* Instance();

  bool MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  void ReleasedMarkedArea(const CRect& rect, PlotInfo* info, GridLayout* layout) override;
  bool SetCursor(PlotInfo* info, CWnd* window) override;

protected:
  AlarmZoneTool() = default;
  ~AlarmZoneTool() override;

private:
  HCURSOR m_cursor = nullptr;
};

// Name and colour of a new zone.
class AlarmZoneNameDlg : public CDialog {
public:
  enum { IDD = 12169 };
  explicit AlarmZoneNameDlg(COLORREF colour, CWnd* parent = nullptr);
  ~AlarmZoneNameDlg() override;

  CString m_name;
  COLORREF m_colour;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

private:
  CColourPickerXP* m_picker;
};
