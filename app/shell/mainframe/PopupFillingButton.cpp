/*
 * Rebuilds a popup's entries each time it opens. FillDynamicControls finds the filling controls,
 * and OnCalcDynamicSize on each one clears the old entries, resets the insert position and lets
 * the derived class add new ones through AddEntry, which moves that position on.
 */
#include "app/shell/mainframe/PopupFillingButton.h"

#include <vector>

#include "platform/toolkit/commandbars/XTPCommandBar.h"

namespace {
bool g_customizeMode = false;
}  // namespace

IMPLEMENT_DYNCREATE(PopupFillingButton, CXTPControlButton)

void PopupFillingButton::SetCustomizeMode(bool on) { g_customizeMode = on; }
bool PopupFillingButton::IsCustomizeMode() { return g_customizeMode; }

void PopupFillingButton::OnCalcDynamicSize() {
  CXTPCommandBar* bar = GetParent();
  // Outside a popup nothing may run: RemoveEntries would take away the control's neighbours on the
  // bar.
  if (bar == nullptr || bar->GetType() != xtpBarTypePopup || GetControls() == nullptr) return;
  RemoveEntries();
  m_nextEntry = GetIndex() + 1;
  // The filler often shares its command with the ribbon control whose
  // drop-down it fills (the phase chooser's 129): that command's update
  // rule would show the hidden filler again as an entry of its own popup.
  SetFlags(GetFlags() | xtpFlagManualUpdate);
  if (g_customizeMode) {
    SetVisible(TRUE);
    return;
  }
  SetVisible(FALSE);
  if (HasContent()) AddEntries();
}

void PopupFillingButton::RemoveEntries() {
  CXTPControls* controls = GetControls();
  // Taking from the end leaves self valid: with self at 2 among 6 controls, 5, 4 and 3 go.
  const int self = GetIndex();
  while (controls->GetCount() > self + 1) controls->Remove(controls->GetCount() - 1);
}

CXTPControl* PopupFillingButton::AddEntry(CXTPControl* control, int id, const char* caption) {
  CXTPControls* controls = GetControls();
  if (control == nullptr || controls == nullptr) return nullptr;
  control->SetFlags(control->GetFlags() | xtpFlagManualUpdate);
  if (caption != nullptr) {
    control->SetCaption(caption);
    control->SetTooltip(caption);
  }
  CXTPControl* added = controls->Add(control, id, nullptr, m_nextEntry);
  // A control that could not be added leaves the position unchanged, so the next one closes up.
  if (added != nullptr) ++m_nextEntry;
  return added;
}

CXTPControl* PopupFillingButton::AddEntry(XTPControlType type, int id, const char* caption) {
  CXTPControl* made = CXTPControls::CreateControl(GetParent(), type, id);
  return AddEntry(made, id, caption);
}

CXTPControl* PopupFillingButton::AddLabel(const char* caption) {
  CXTPControl* label = AddEntry(new CXTPControlLabel, 0, caption);
  if (label != nullptr) label->SetStyle(xtpButtonCaption);
  return label;
}

void FillDynamicControls(CXTPCommandBar& popup) {
  CXTPControls* controls = popup.GetControls();
  if (controls == nullptr) return;
  // Filling changes the collection, so the fillers are gathered first. The reference keeps each
  // one alive even if an earlier filler removes it; the comparison below then skips it.
  std::vector<PopupFillingButton*> fillers;
  for (int i = 0; i < controls->GetCount(); ++i)
    if (auto* filler = dynamic_cast<PopupFillingButton*>(controls->GetAt(i))) {
      filler->InternalAddRef();
      fillers.push_back(filler);
    }
  for (PopupFillingButton* filler : fillers) {
    if (filler->GetControls() == controls) filler->OnCalcDynamicSize();
    filler->InternalRelease();
  }
}
