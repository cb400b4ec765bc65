#pragma once
// The report's command-bar controls that a plain button cannot be: the
// block-format list, the font name and size lists, the text colour palette
// and the "Edit with" popup, as the bars ask for them by command id.
#include <functional>
#include <vector>

#include "platform/classlib/CString.h"

class GenerateReportView;

// The block-format list: it refills its entries only when the view's names
// change, and a choice sends the view 1028 + the entry's index.
class FormatComboBox {
public:
  std::vector<CString>& GetStringArray() { return m_formats; }
  void ClearStringArray() { m_formats.clear(); }
  int GetCurSel() const { return m_selection; }
  void SetCurSel(int index) { m_selection = index >= 0 && index < int(m_entries.size()) ? index : -1; }
  const std::vector<CString>& Entries() const { return m_entries; }
  void SetFocus(bool focus) { m_focus = focus; }
  // The idle update: names and the current format from the view.
  void Update(GenerateReportView& view);
  // The choice: the command goes to send (the view's command handler).
  void OnExecute(const std::function<void(UINT)>& send) const;

private:
  std::vector<CString> m_formats, m_entries;
  int m_selection = -1;
  bool m_focus = false;
};

namespace GenerateReportCommandBars {

enum class ControlKind { None, FormatCombo, FontNameCombo, FontSizeCombo, ColorPopup, SplitButtonPopup,
                         ButtonPopup, EditWithPopup };

struct CreatedControl {
  ControlKind kind = ControlKind::None;
  int width = 0;                 // pixels; 0 for the bar's default
  std::vector<CString> entries;  // the font sizes
  std::vector<UINT> popupIds;    // the colour popup's controls in order
  CString caption;               // the torn-off palette's caption
};

// What the bars make for id: onToolbar says whether a toolbar is being
// built and barIsToolbar whether that bar is a real toolbar. ControlKind::None
// leaves the bar's default.
CreatedControl OnCreateControl(UINT id, bool onToolbar, bool barIsToolbar);

}  // namespace GenerateReportCommandBars
