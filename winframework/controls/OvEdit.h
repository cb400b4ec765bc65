#pragma once
// Edit fields of the system. OvEdit: an optional numeric mode (digits and,
// if allowed, a leading minus), a hint text shown in grey italics while the
// field is empty and unfocused, its own colours, and a WM_APP + 1 message
// to the parent on every change of the selection. OvTimedEdit: reacts to
// typing only after a pause (TimedEditBox hands the pause to an owner;
// OvFindAndSelectEdit selects the matching items of a list).
#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"
#include "platform/window/GdiObjects.h"

class CListCtrl;

// The message OvEdit posts to its parent: wParam the edit's handle, lParam
// the selection end (low word) and start (high word).
constexpr UINT WM_OVEDIT_SELCHANGE = WM_APP + 1;

class OvEdit : public CEdit {
  DECLARE_DYNAMIC(OvEdit)

public:
  OvEdit();
  void SetNumeric(int numeric, int allowNegative);
  void SetHintText(const char* text);
  void SetBackgroundColor(COLORREF colour);
  void SetTextColor(COLORREF colour);
  bool IsHintShown() const { return m_hintShown; }
  COLORREF GetHintColor() const { return m_hintColour; }
  // The font the field draws with now (made at the first colour request).
  const CFont& GetShownFont() const { return m_hintShown ? m_italicFont : m_normalFont; }

protected:
  HBRUSH CtlColor(CDC* dc, UINT kind);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnSetFocusReflect();
  void OnKillFocusReflect();
  DECLARE_MESSAGE_MAP()

private:
  void PostSelection(bool remember);
  void MakeFonts();

  CBrush m_brush;
  COLORREF m_bkColour;
  COLORREF m_textColour;
  COLORREF m_hintColour;
  bool m_mouseSelecting = false;
  int m_lastStart = 0;
  int m_lastEnd = 0;
  int m_numeric = 0;
  int m_allowNegative = 1;
  CString m_hint;
  bool m_hintShown = false;
  CFont m_normalFont;
  CFont m_italicFont;
};

class OvTimedEdit : public CEdit {
public:
  static constexpr int kTimerId = 76354;
  OvTimedEdit(int delay = 500, int timerId = kTimerId);
  void SetDelayTime(int delay) { m_delay = delay; }
  int GetDelayTime() const { return m_delay; }
  virtual void StartTimer();
  virtual void EditTriggered(const char* text) = 0;

protected:
  void OnTimer(UINT_PTR id);
  void OnChange();
  DECLARE_MESSAGE_MAP()

  int m_timerId;
  int m_delay;
};

class TimedEditBox;

class TimedEditParent {
public:
  virtual void OnEditTriggered(TimedEditBox* box) = 0;
};

class TimedEditBox : public OvTimedEdit {
public:
  TimedEditBox(int delay, TimedEditParent* owner) : OvTimedEdit(delay, kTimerId), m_owner(owner) {}
  // Sets the text without starting the timer.
  void SetText(const char* text);
  void StartTimer() override;
  void EditTriggered(const char* text) override;

private:
  bool m_settingText = false;
  TimedEditParent* m_owner;
};

class OvFindAndSelectEdit : public OvTimedEdit {
public:
  enum HowToFind { BeginsWith = 0, Contains = 1, Automatic = 2, Limits = 3, Exact = 4 };
  OvFindAndSelectEdit() : OvTimedEdit(500, kTimerId) {}
  OvFindAndSelectEdit(int delay, CListCtrl* list, bool limits)
      : OvTimedEdit(delay, kTimerId), m_howToFind(limits ? Limits : BeginsWith), m_list(list) {}
  OvFindAndSelectEdit(int delay, CListCtrl* list, HowToFind rule)
      : OvTimedEdit(delay, kTimerId), m_howToFind(rule), m_list(list) {}

  void SetFindInColumn(int column, bool findNow);
  int GetFindInColumn() const { return m_column; }
  void SetHowToFind(HowToFind rule, bool findNow);
  HowToFind GetHowToFind() const { return m_howToFind; }
  void SetSelectionMode(bool add) { m_selectionMode = add; }
  void SetListCtrl(CListCtrl* list) { m_list = list; }
  CListCtrl* GetListCtrl() const { return m_list; }
  // Element i + 1 belongs to item i; the caller keeps it alive.
  void SetVector(const float* values) { m_values = values; }
  void EditTriggered(const char* text) override;

private:
  void FindNow();
  bool m_selectionMode = false;
  int m_column = 0;
  HowToFind m_howToFind = BeginsWith;
  const float* m_values = nullptr;
  CListCtrl* m_list = nullptr;
};
