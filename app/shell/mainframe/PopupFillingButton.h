#pragma once
// The ribbon's controls that fill their drop-down popup from the open
// project each time it opens. The control sits in the popup itself: on
// opening it takes away what an earlier opening added, hides itself and
// puts its entries right after itself (marked for manual update, so the
// toolkit's automatic pass leaves their enabled and checked state alone).
// In the toolkit's customisation mode it stays visible and adds nothing.
#include "platform/toolkit/commandbars/XTPControl.h"

class CXTPCommandBar;

class PopupFillingButton : public CXTPControlButton {
  DECLARE_DYNCREATE(PopupFillingButton)

public:
  // What runs when the popup that holds the control opens.
  void OnCalcDynamicSize();
  // Customisation mode of the program's command bars (shared by all).
  static void SetCustomizeMode(bool on);
  static bool IsCustomizeMode();

protected:
  // Removes what an earlier opening added; by default everything after
  // the control.
  virtual void RemoveEntries();
  // Whether there is anything to list (a project, an active model...).
  virtual bool HasContent() const { return false; }
  // Appends the entries (through AddEntry).
  virtual void AddEntries() {}
  // Puts control (the caller's reference) after the entries added so far;
  // id 0 keeps the control's own id.
  CXTPControl* AddEntry(CXTPControl* control, int id, const char* caption);
  CXTPControl* AddEntry(XTPControlType type, int id, const char* caption);
  // A bold caption-only heading.
  CXTPControl* AddLabel(const char* caption);

private:
  int m_nextEntry = 0;
};

// Runs every popup-filling control of popup (the popup's opening).
void FillDynamicControls(CXTPCommandBar& popup);
