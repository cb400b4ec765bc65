// The worksheet window's editing in place, clipboard, context menu, tips
// and save command.
#include "worksheet/model/WorksheetTexts.h"
#include <algorithm>
#include <clocale>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "platform/classlib/CMenu.h"
#include "platform/classlib/CString.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/Clipboard.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/OvString.h"
#include "winframework/controls/FlyByWindow.h"
#include "winframework/progress/Progress.h"
#include "worksheet/editing/VWSComboBox.h"
#include "worksheet/editing/VWSMoveableEditField.h"
#include "worksheet/export/ListSpreadsheetFileSaver.h"
#include "worksheet/interface/WorksheetCommands.h"
#include "worksheet/model/ComboSettings.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

// Ids and timer number are private to this source; OnTimer tells the tip timer from the selection
// drag timer by comparing with kTipTimer.
constexpr int kEditId = 2;
constexpr int kComboId = 4;
constexpr UINT kTipTimer = 7365;

// Closing an editor moves the focus, which would come back here.
bool g_closingEditors = false;


// Only ToFloat's verdict is used; the parsed value is dropped, because cells are stored as text.
// Callers let blank or empty text through before asking.
bool ReadsAsNumber(const char* text) {
  float value = 0;
  return OvString::ToFloat(text, value);
}

// True for the empty string as well, so a number cell can be emptied by deleting its text.
bool IsBlank(const char* text) {
  for (; *text; ++text)
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

}  // namespace

// ---- control access ----

void VirtualWorksheet::ControlGotFocus(int, CWnd* previous) { WeGotFocus(previous); }

// Focus moving between the window and its own editors is not news to the
// interface; only focus coming from elsewhere is.
void VirtualWorksheet::WeGotFocus(CWnd* previous) {
  // A null previous means the focus came from no window known here, so it counts as coming from
  // elsewhere and the interface is told.
  if (previous != nullptr && (previous == this || IsChild(previous))) return;
  if (m_interface) m_interface->GotFocus();
}

void VirtualWorksheet::OnSetFocus(CWnd* previous) {
  CView::OnSetFocus(previous);
  WeGotFocus(previous);
  // An open editor keeps the keys.
  if (m_edit != nullptr && m_edit->GetSafeHwnd() != nullptr && m_edit->IsWindowVisible()) m_edit->SetFocus();
  else if (m_combo != nullptr && m_combo->GetSafeHwnd() != nullptr && m_combo->IsWindowVisible()) m_combo->SetFocus();
  // The active cell's outline is drawn black only while the window has the focus.
  Invalidate(FALSE);
}

void VirtualWorksheet::OnKillFocus(CWnd* next) {
  CView::OnKillFocus(next);
  CheckLostFocus(next);
  Invalidate(FALSE);
}

void VirtualWorksheet::CheckLostFocus(CWnd* next) {
  // With no next window, or the sheet itself as the next one, an open edit stays open and
  // uncommitted.
  if (next == nullptr || next == this) return;
  // The window holding the focus now decides, not next: while that is a child of the sheet, such
  // as one of its editors, the input is not finished.
  CWnd* focus = CWnd::GetFocus();
  if (focus != nullptr && IsChild(focus)) return;
  FinishInput();
}

UINT VirtualWorksheet::GetDlgCode() { return m_interface ? m_interface->GetDlgCode() : 0; }
void VirtualWorksheet::ControlGotEditPaste() {
  if (m_interface) m_interface->MenuSelected(ID_EDIT_PASTE);
}
void VirtualWorksheet::ControlGotEditCopy() {
  if (m_interface) m_interface->MenuSelected(ID_EDIT_COPY);
}
void VirtualWorksheet::ControlGotEditCut() {
  if (m_interface) m_interface->MenuSelected(ID_EDIT_CUT);
}

// Forced: a refused text does not keep the editor open, since ResetControls then ignores the
// verdict of EditHasChanged.
void VirtualWorksheet::FinishInput() { ResetControls(true, true); }
// Also true when no edit was open. Success hides both editors, so a caller that goes on works with
// stored data only.
bool VirtualWorksheet::IsValid() { return ResetControls(true, false); }

// ---- the edit field ----

void VirtualWorksheet::ShowMoveableEditField(const char* text, bool arrowKeysToEdit) {
  if (!m_edit || !m_cells || m_interface == nullptr || m_active.x < 1 || m_active.y < 1) return;
  // Cell fields exist only for what is in view, so the scroll must come before the conversion to
  // cell coordinates. If the cell still has none, no editor is opened.
  MakeVisible(m_active.x, m_active.y);
  const int c = WorksheetToCellCol(m_active.x), r = WorksheetToCellRow(m_active.y);
  if (c < 1 || r < 1) return;
  WorksheetCell* cell = m_cells->GetCell(c, r);
  if (cell == nullptr) return;
  CRect rect;
  cell->GetFieldRect(&rect);
  // The field overlaps the cell by two pixels on each side: a cell of 60 by 16 gets an edit field
  // of 64 by 20.
  rect.InflateRect(2, 2);
  m_edit->MoveWindow(&rect);
  m_edit->ShowWindow(SW_SHOW);
  m_edit->EnableWindow(TRUE);
  // Whatever the field held before is replaced, which is why OnChar brings back an edit that is
  // scrolled out of sight instead of calling this again.
  m_edit->SetWindowText(text ? text : "");
  m_edit->IgnoreArrowKeys(arrowKeysToEdit);
  m_edit->SetFocus();
  m_edit->SetFont(CFont::FromHandle(StandardFont::GetFont(cell->GetFont())));
  // The caret has to stand behind the text: when a typed character opened the field, the next one
  // must follow it.
  SetCaretInEdit();
  // Position and size stay as they are; the null window to insert after puts the field on top of
  // its siblings.
  m_edit->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_edit->Invalidate();
  // Set last: ResetControls commits only while this is true, so focus messages caused by SetFocus
  // above cannot commit a newly opened field that is still being set up.
  m_editing = true;
}

HBRUSH VirtualWorksheet::OnCtlColorEdit(HDC dc, HWND control) {
  // The field takes the ground of the cell it edits; anything else keeps
  // the standard colours.
  if (!m_editing || !m_edit || control == nullptr || control != m_edit->GetSafeHwnd() || m_interface == nullptr ||
      m_active.x < 1 || m_active.y < 1)
    return nullptr;
  const FieldDef* def = m_interface->GetFieldDef(m_active.x, m_active.y, true);
  if (def == nullptr) return nullptr;
  const COLORREF colour = static_cast<COLORREF>(def->GetColor());
  // The brush is a member because the caller paints with the returned handle after this method has
  // ended. It is replaced only when the active cell's colour differs from the one it was made
  // with.
  if (!m_editBrush || m_editBrushColour != colour) {
    m_editBrush = std::make_unique<CBrush>(colour);
    m_editBrushColour = colour;
  }
  // The brush fills the ground, but the text is drawn on the device context's own background
  // colour, so both must match.
  if (CDC* context = dc != nullptr ? CDC::FromHandle(dc) : nullptr) context->SetBkColor(colour);
  return static_cast<HBRUSH>(*m_editBrush);
}

void VirtualWorksheet::SetCaretInEdit() {
  // Replacing the text up to the end by itself leaves the caret behind it.
  CString text;
  m_edit->GetWindowText(text);
  m_edit->SetSel(0, text.GetLength());
  m_edit->ReplaceSel(text);
}

// The result says whether the edit may close, not whether the text differs: true for unchanged,
// disabled or stored text, false only after a refusal, when the old text is back in the field.
// ResetControls has checked the interface and the edit field before calling.
bool VirtualWorksheet::EditHasChanged() {
  const CString old = m_interface->GetData(m_active.x, m_active.y);
  if (!m_edit->IsWindowEnabled()) return true;
  CString typed;
  m_edit->GetWindowText(typed);
  // Blanks around the text do not count: " 12 " typed over "12" is unchanged and never reaches the
  // interface.
  typed.Trim();
  if (typed == old) return true;
  // Shared by both refusals: it puts the stored text back, scrolls the cell into view with the
  // caret at the end, and returns false so that the caller can return it directly.
  auto revert = [&] {
    m_edit->SetWindowText(old);
    m_edit->SetFocus();
    MakeVisible(m_active.x, m_active.y);
    SetCaretInEdit();
    return false;
  };
  const FieldDef* def = m_interface->GetFieldDef(m_active.x, m_active.y, true);
  // A cell without a definition is treated as a number cell; PasteString does the same.
  const FieldDef::FieldType type = def ? def->GetType() : FieldDef::NumberField;
  if (type == FieldDef::NumberField) {
    if (!IsBlank(typed) && !ReadsAsNumber(typed)) {
      OvMessageBox(this, LoadWorksheetText(22017, "Please enter a number."), nullptr, MB_OK | MB_ICONWARNING);
      return revert();
    }
    // The user's decimal separator: a number typed with "." is stored as
    // the locale writes it.
    const char* point = std::localeconv()->decimal_point;
    // Done after the number check and just before storing: where the locale writes a comma, "3.5"
    // goes to the interface as "3,5".
    if (point != nullptr && std::strcmp(point, ".") != 0) typed.Replace(".", point);
  } else if (type != FieldDef::TextField) {
    // Cells of other types take nothing from the edit field; it closes without storing.
    return true;
  }
  // Every ResetOff needs its ResetOn on both ways out. After a refusal it comes before revert, and
  // after success only once the cell has been updated.
  m_interface->ResetOff();
  if (!m_interface->UserChangedData(m_active.x, m_active.y, typed)) {
    m_interface->ResetOn();
    return revert();
  }
  UpdateCell(m_active.x, m_active.y);
  m_interface->ResetOn();
  return true;
}

// commit stores an open edit first; force closes the editors even if that was refused. False comes
// back only for a refused commit without force. A call made while the editors are being hidden
// returns true at once, so the focus change cannot start a second commit.
bool VirtualWorksheet::ResetControls(bool commit, bool force) {
  if (!GetSafeHwnd() || g_closingEditors) return true;
  if (commit && m_editing && m_edit && m_interface) {
    if (!EditHasChanged() && !force) return false;
  }
  g_closingEditors = true;
  m_editing = false;
  // An editor that had the keys gives them back to the sheet: hidden, it
  // would leave no window with the focus, and after Enter the next keys
  // (typing, the arrows, Ctrl+Z) went nowhere until a click.
  CWnd* focus = CWnd::GetFocus();
  // This must be asked before hiding, because a hidden window loses the focus. IsChild also
  // catches a window inside the combo box, such as its own edit part.
  const bool editorHadFocus = focus != nullptr && ((m_edit && (focus == m_edit.get() || m_edit->IsChild(focus))) ||
                                                   (m_combo && (focus == m_combo.get() || m_combo->IsChild(focus))));
  if (m_edit) m_edit->ShowWindow(SW_HIDE);
  if (m_combo) m_combo->ShowWindow(SW_HIDE);
  g_closingEditors = false;
  // By now the editors are hidden and the flag is cleared, so OnSetFocus finds no visible editor
  // to pass the focus on to and the sheet keeps it.
  if (editorHadFocus) SetFocus();
  return true;
}

// Shows the one combo box over the active cell, or hides it when that cell is not a combo field or
// is scrolled out of view.
void VirtualWorksheet::PlaceComboBox() {
  if (!m_combo || !m_cells || m_interface == nullptr || m_active.x < 1 || m_active.y < 1) return;
  const FieldDef* def = m_interface->GetFieldDef(m_active.x, m_active.y, true);
  const int c = WorksheetToCellCol(m_active.x), r = WorksheetToCellRow(m_active.y);
  if (def == nullptr || def->GetType() != FieldDef::ComboField || c < 1 || r < 1) {
    m_combo->ShowWindow(SW_HIDE);
    return;
  }
  WorksheetCell* cell = m_cells->GetCell(c, r);
  if (cell == nullptr) return;
  CRect rect;
  cell->GetFieldRect(&rect);
  m_combo->MoveWindow(&rect);
  // The same combo box serves every combo cell, so its choices are loaded anew for the cell before
  // it is shown.
  m_interface->FillComboBox(m_active.x, m_active.y, m_combo.get());
  m_combo->ShowWindow(SW_SHOW);
}

void VirtualWorksheet::OnChar(UINT key, UINT, UINT) {
  if (m_notReady || m_interface == nullptr || m_active.x < 1 || m_active.y < 1) return;
  if (m_editing && m_edit && m_edit->GetSafeHwnd() && !m_edit->IsWindowVisible()) {
    // The open edit was scrolled out of sight: it comes back and takes the
    // key, so that what was typed before is not started over.
    MakeVisible(m_active.x, m_active.y);
    // If the cell could not be brought into view the key is dropped, and the pending text stays as
    // it was.
    if (m_edit->IsWindowVisible()) m_edit->SendMessage(WM_CHAR, key, 0);
    return;
  }
  const FieldDef* def = m_interface->GetFieldDef(m_active.x, m_active.y, true);
  // Typing opens the edit field only on text and number cells; combo and static cells ignore it.
  if (def == nullptr || (def->GetType() != FieldDef::TextField && def->GetType() != FieldDef::NumberField)) return;
  if (key == VK_BACK) {
    // Backspace starts with an empty field. The stored text is untouched until the edit is
    // committed.
    ShowMoveableEditField("");
  } else if (key >= 0x20 && key != 0x7F) {
    // Only keys from the space upwards, without 0x7F, get here, so Enter (0x0D) or Escape (0x1B)
    // never open an editor.
    const char typed[2] = {static_cast<char>(key), 0};
    ShowMoveableEditField(typed);
  }
}

// The choice made for the active cell is given to all selected combo cells that offer it. Choosing
// what the active cell already holds does nothing, even if other selected cells differ.
void VirtualWorksheet::EvCBNSelChange() {
  if (!m_combo || m_interface == nullptr) return;
  const int index = m_combo->GetCurSel();
  if (index < 0) return;
  CString chosen;
  m_combo->GetLBText(index, chosen);
  const CString current = m_interface->GetData(m_active.x, m_active.y);
  if (chosen == current) return;
  m_interface->ResetOff();
  // Selected regions may overlap; the set makes sure that a cell lying in two of them is handed to
  // the interface once.
  std::set<std::pair<int, int>> visited;
  for (int n = 1; n <= m_selections.SizeSelectionRegions(); ++n) {
    int c1, c2, r1, r2;
    m_selections[n].GetColSelection(&c1, &c2);
    m_selections[n].GetRowSelection(&r1, &r2);
    for (int c = c1; c <= c2; ++c)
      for (int r = r1; r <= r2; ++r) {
        if (!visited.insert({c, r}).second) continue;
        const FieldDef* def = m_interface->GetFieldDef(c, r, true);
        if (def == nullptr || def->GetType() != FieldDef::ComboField) continue;
        const ComboSettings* combo = def->GetComboSettings();
        // An index of zero or less means that the cell's own list lacks this choice, so the cell
        // is passed over silently.
        if (combo == nullptr || combo->GetIndex(static_cast<const char*>(chosen)) <= 0) continue;
        if (m_interface->UserChangedData(c, r, chosen)) {
          UpdateCell(c, r);
        } else if (CPoint(c, r) == m_active) {
          // A refusal shows only at the active cell, where the combo box is set back to the former
          // value; the search begins at the first entry.
          m_combo->SelectString(-1, current);
        }
      }
  }
  m_interface->ResetOn();
}

// ---- clipboard ----

void VirtualWorksheet::PrimaryRange(int& c1, int& c2, int& r1, int& r2) const {
  m_selections[1].GetColSelection(&c1, &c2);
  m_selections[1].GetRowSelection(&r1, &r2);
  // Limits the range to the sheet. With 200 rows, a last row of -1 or of 500 becomes 200 and a
  // first row of -1 becomes 1. In a sheet without rows the last row is 0, below the first, so
  // loops over the range do nothing.
  if (m_interface) {
    if (c1 < 1) c1 = 1;
    if (r1 < 1) r1 = 1;
    if (c2 < 1 || c2 > m_interface->GetCols()) c2 = m_interface->GetCols();
    if (r2 < 1 || r2 > m_interface->GetRows()) r2 = m_interface->GetRows();
  }
}

void VirtualWorksheet::EditCopy() {
  if (m_interface == nullptr) return;
  int c1, c2, r1, r2;
  PrimaryRange(c1, c2, r1, r2);
  // Registered once for the process; the system returns the same id to every program that
  // registers this name.
  static const UINT htmlFormat = RegisterClipboardFormat("HTML Format");
  if (!OpenClipboard()) return;
  // Emptying also makes this window the clipboard's owner, which must happen before data is set.
  // From here on, the clipboard has to be closed on the way out.
  EmptyClipboard();
  if (HGLOBAL text = m_interface->MakeClipString(c1, c2, r1, r2)) {
    // A successful SetClipboardData passes the memory to the system, which then frees it; only
    // after a failure is it still ours to free. The same holds for the HTML block.
    if (SetClipboardData(CF_TEXT, text) == nullptr) GlobalFree(text);
  }
  if (HGLOBAL html = m_interface->MakeHTMLClipString(c1, c2, r1, r2)) {
    if (SetClipboardData(htmlFormat, html) == nullptr) GlobalFree(html);
  }
  CloseClipboard();
}

bool VirtualWorksheet::EditPasteEnable() { return IsClipboardFormatAvailable(CF_TEXT) != FALSE; }

namespace {
// The clipboard's text; empty when there is none or it cannot be opened.
std::string ClipboardText(CWnd* window) {
  std::string text;
  if (!IsClipboardFormatAvailable(CF_TEXT) || !window->OpenClipboard()) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    const char* bytes = static_cast<const char*>(GlobalLock(data));
    // The length is bounded by the size of the memory block in case the text has no terminating
    // zero. The text is copied because the handle belongs to the clipboard and may not be used
    // once it is closed.
    if (bytes != nullptr) text.assign(bytes, strnlen(bytes, GlobalSize(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}
}  // namespace

// "a\tb\r\nc\td\r\n" gives 2 rows and 2 columns, while "a\tb" without a line feed gives 0 rows and
// 2 columns. Tabs in later lines do not count. Null gives 0 and 0.
void VirtualWorksheet::MeasurePasteBlock(const char* text, int& rows, int& columns) {
  rows = columns = 0;
  if (text == nullptr) return;
  bool firstLine = true;
  columns = 1;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      ++rows;
      firstLine = false;
    } else if (*p == '\t' && firstLine) {
      ++columns;
    }
  }
}

void VirtualWorksheet::GetPasteBlockSize(int& rows, int& columns) {
  rows = columns = 0;
  if (!IsClipboardFormatAvailable(CF_TEXT)) return;
  const std::string text = ClipboardText(this);
  if (text.empty()) return;
  MeasurePasteBlock(text.c_str(), rows, columns);
}

void VirtualWorksheet::EditPaste() {
  if (m_interface == nullptr) return;
  int n = 0, m = 0;
  GetPasteBlockSize(n, m);
  if (m_interface->GetEnableAutomaticResize()) {
    // The sheet grows before pasting because PasteString skips what lies beyond its last row. A
    // block of 4 rows at active row 9 of 10 needs 9 + 4 - 1 - 10 = 2 more, or 3 when the sheet
    // uses an empty row.
    int k = m_active.y + n - 1 - m_interface->GetRows();
    if (m_interface->GetUseEmptyRow()) ++k;
    if (k > 0) m_interface->AddRow(m_interface->GetRows() + 1, k);
  }
  if (m_interface->GetEnableAutomaticColumnResize()) {
    // The same sum for columns: 3 columns pasted at column 5 of 6 need 5 + 3 - 1 - 6 = 1 more.
    const int k = m_active.x + m - 1 - m_interface->GetCols();
    if (k > 0) m_interface->AddColumn(m_interface->GetCols() + 1, k);
  }
  const std::string text = ClipboardText(this);
  if (!text.empty()) PasteString(text.c_str());
}

bool VirtualWorksheet::PasteString(const char* text) {
  if (text == nullptr || *text == 0 || m_interface == nullptr) return false;
  // An open edit is committed first; if it is refused, nothing is pasted and the editor stays
  // open.
  if (!ResetControls(true, false)) return false;
  const bool comboShown = m_combo && m_combo->IsWindowVisible();
  ResetControls(false, true);

  int c1, c2, r1, r2;
  PrimaryRange(c1, c2, r1, r2);
  const int w = c2 - c1 + 1, h = r2 - r1 + 1;
  int p = 0, q = 0;
  MeasurePasteBlock(text, p, q);
  // A single line without a line feed measures 0 rows; at least 1 is needed for the divisions
  // below.
  p = std::max(p, 1);
  q = std::max(q, 1);
  // Whole copies only: a selection 5 wide and 6 high takes a block of 2 columns by 3 rows twice
  // across and twice down, leaving the fifth column alone. A block larger than the selection is
  // pasted once and runs past it.
  const int across = std::max(1, w / q), down = std::max(1, h / p);
  const long long total = static_cast<long long>(across) * down * p * q;
  // Progress moves about a thousand times at most in a large paste: 5000 cells give a step of 5,
  // while fewer than 1000 give 1, which also keeps the modulo below from dividing by zero.
  const long long step = std::max<long long>(1, total / 1000);
  const CString question = LoadWorksheetText(22024, "Do you want to stop the pasting of data into the list?");
  Progress progress(this, LoadWorksheetText(22023, "Pasting data..."), 0, 1, true, true, false, question, nullptr, nullptr, 500);

  const int cols = m_interface->GetCols(), rows = m_interface->GetRows();
  bool badNumber = false, badChoice = false, broken = false;
  long long stored = 0;
  for (int a = 0; a < across && !broken; ++a) {
    for (int d = 0; d < down && !broken; ++d) {
      const int firstCol = c1 + a * q;
      int col = firstCol, row = r1 + d * p;
      // Each copy reads the text again from its beginning.
      const char* at = text;
      while (!broken) {
        const char* end = at;
        while (*end && *end != '\t' && *end != '\r' && *end != '\n') ++end;
        // Fields outside the sheet are still scanned, so that the position in the text stays
        // right, but not stored.
        if (col <= cols && row <= rows) {
          const std::string field(at, end);
          const FieldDef* def = m_interface->GetFieldDef(col, row, true);
          const FieldDef::FieldType type = def ? def->GetType() : FieldDef::NumberField;
          // Cells that are not number, combo or text fields keep this false and are skipped
          // without a message.
          bool take = false;
          if (type == FieldDef::NumberField) {
            // An empty field is accepted and clears the number, whereas a combo cell takes only
            // text found in its list.
            take = field.empty() || ReadsAsNumber(field.c_str());
            if (!take) badNumber = true;
          } else if (type == FieldDef::ComboField) {
            const ComboSettings* combo = def->GetComboSettings();
            take = combo != nullptr && combo->GetIndex(field.c_str()) > 0;
            if (!take) badChoice = true;
          } else if (type == FieldDef::TextField) {
            take = true;
          }
          if (take) {
            m_interface->ResetOff();
            const bool accepted = m_interface->UserChangedData(col, row, field.c_str());
            if (accepted) UpdateCell(col, row);
            m_interface->ResetOn();
            // A refusal ends pasting at once: the cells before it stay.
            if (!accepted) return false;
            // Only accepted cells count. When NextSpin returns false, all the loops end, the cells
            // stored so far stay, and the result is still true.
            if (++stored % step == 0 && !progress.NextSpin()) broken = true;
          }
        }
        if (*end == 0) break;
        if (*end == '\t') {
          ++col;
          at = end + 1;
          if (col > cols) {
            // The rest of this line lies beyond the sheet.
            while (*at && *at != '\r' && *at != '\n') ++at;
            if (*at == 0) break;
            // Moves on to the line break just found, so that the code below starts the next row.
            end = at;
          } else {
            continue;
          }
        }
        // A line break: CR, CR LF or LF.
        at = end;
        if (*at == '\r') ++at;
        if (*at == '\n') ++at;
        ++row;
        col = firstCol;
        // Stops below the sheet, after the block's own rows, or at the end of the text; the last
        // test keeps a final line break from storing an empty field in the next row.
        if (row > rows || row >= r1 + d * p + p || *at == 0) break;
      }
    }
  }
  if (comboShown) PlaceComboBox();
  // Skipped cells are reported once, after the whole paste, and do not make the result false.
  if (badNumber || badChoice) {
    CString message = LoadWorksheetText(22025, "At least one cell could not be pasted:\n");
    if (badChoice)
      message += LoadWorksheetText(22026,
                      "\nThe text that was pasted to a combo box was not one of the allowed settings for that combo box.");
    if (badNumber) message += LoadWorksheetText(22027, "\nText was pasted in a cell that can only contain numbers.");
    OvMessageBox(this, message, nullptr, MB_OK | MB_ICONWARNING);
  }
  return true;
}

void VirtualWorksheet::EditClear() {
  if (m_interface == nullptr) return;
  int c1, c2, r1, r2;
  PrimaryRange(c1, c2, r1, r2);
  m_interface->ResetOff();
  for (int c = c1; c <= c2; ++c)
    for (int r = r1; r <= r2; ++r) {
      const FieldDef* def = m_interface->GetFieldDef(c, r, true);
      // Static cells keep their contents. A cell without a definition is cleared like an editable
      // one.
      if (def != nullptr && FieldDef::IsStatic(def->GetType())) continue;
      m_interface->UserSetCellValue(c, r, "");
    }
  m_interface->ResetOn();
}

// ---- commands ----

void VirtualWorksheet::OnEditCopy() { EditCopy(); }
void VirtualWorksheet::OnFilePrint() { Print(true); }

void VirtualWorksheet::OnFileSaveAs() {
  if (m_interface == nullptr) return;
  const CString name = BaseWorksheetInterface::ProposedFileName(m_interface->GetCaption());
  ListSpreadsheetFileSaver saver(m_interface);
  const CString title = LoadWorksheetText(22046, "Save List As");
  if (!saver.Save(-1, name, true, title))
    OvMessageBox(this, LoadWorksheetText(22047, "The list could not be saved. No further information was available."), title,
                 MB_OK | MB_ICONWARNING);
}

void VirtualWorksheet::OnPopupCommandEnable(CCmdUI* cmd) {
  if (m_interface && cmd) cmd->Enable(m_interface->EnableMenu(cmd->m_nID));
}

void VirtualWorksheet::OnUpdateAlwaysEnabled(CCmdUI* cmd) {
  if (cmd) cmd->Enable(TRUE);
}

void VirtualWorksheet::OnPopupCommandHandler(UINT id) {
  if (m_interface) m_interface->MenuSelected(id);
}

BOOL VirtualWorksheet::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  // An interface that is a command target sees the commands first.
  if (m_interface != nullptr && m_interface->IsCommandTarget() &&
      m_interface->OnCmdMsg(id, code, extra, info))
    return TRUE;
  return CView::OnCmdMsg(id, code, extra, info);
}

void VirtualWorksheet::OnContextMenu(CWnd*, CPoint point) {
  if (m_notReady || m_interface == nullptr) return;
  if (CWnd* parent = GetParent()) parent->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetFocus();
  if (m_popupMenu == nullptr) {
    // Without a popup menu the right click is left to the interface, with the point still in
    // screen coordinates.
    m_interface->RButtonDown(point);
    return;
  }
  // A refused edit suppresses the menu, as its commands would otherwise act on data that lacks the
  // typed text.
  if (!IsValid()) return;
  // A menu opened from the keyboard arrives with the point (-1, -1); it is then placed at the
  // lower right corner of the active cell, converted to the screen coordinates that TrackPopupMenu
  // expects.
  if (point.x < 0 || point.y < 0) {
    MakeVisible(std::max(1, static_cast<int>(m_active.x)), std::max(1, static_cast<int>(m_active.y)));
    const int c = WorksheetToCellCol(m_active.x), r = WorksheetToCellRow(m_active.y);
    if (c >= 1 && r >= 1 && m_cells->GetCell(c, r)) {
      CRect rect;
      m_cells->GetCell(c, r)->GetFieldRect(&rect);
      point = CPoint(rect.right, rect.bottom);
      ClientToScreen(&point);
    }
  }
  CMenu* sub = m_popupMenu->GetSubMenu(0);
  if (sub == nullptr) return;
  CCmdTarget* owner = m_interface->GetPopupMenuOwner();
  // The owner may be a command target without a window. The menu still needs a window to run on,
  // so this one stands in.
  CWnd* ownerWindow = dynamic_cast<CWnd*>(owner);
  // With TPM_RETURNCMD the choice is returned instead of sent as a message, so it must be passed
  // on below; 0 means that nothing was chosen.
  const UINT chosen = sub->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y,
                                          ownerWindow ? ownerWindow : this);
  if (chosen == 0) return;
  if (owner != nullptr && ownerWindow == nullptr) {
    owner->OnCmdMsg(chosen, CN_COMMAND, nullptr, nullptr);
  } else {
    (ownerWindow ? ownerWindow : this)->SendMessage(WM_COMMAND, chosen, 0);
  }
}

void VirtualWorksheet::OnTimer(UINT_PTR id) {
  if (id == 83712) {
    SelectionDragStep();
    return;
  }
  if (id != kTipTimer) {
    Default();
    return;
  }
  // The timer would keep firing, so it is stopped at its first tick: each start gives one tip at
  // most.
  KillTimer(kTipTimer);
  if (m_interface == nullptr || !m_cells) return;
  CPoint now;
  GetCursorPos(&now);
  ScreenToClient(&now);
  // The system's hover rectangle.
  const int hoverWidth = 4, hoverHeight = 4;
  // The pointer must have rested: a distance of 4 pixels from the hover point still counts as
  // resting, 5 does not.
  if (std::abs(now.x - m_hoverPoint.x) > hoverWidth || std::abs(now.y - m_hoverPoint.y) > hoverHeight) return;
  WorksheetField* field = FieldAt(m_hoverPoint);
  if (field == nullptr || (field->GetIDX() == 0 && field->GetIDY() == 0)) return;
  const int column = CellToWorksheetCol(field->GetIDX()), row = CellToWorksheetRow(field->GetIDY());
  CString tip;
  // The interface's own tip comes first. Without one, the field's text is shown, but only if it is
  // cut off in the field.
  if (!m_interface->GetToolTipText(column, row, tip)) {
    CClientDC dc(this);
    bool fitsWidth = true;
    if (field->CanShowAllText(&dc, &fitsWidth)) return;
    tip = field->GetText();
  }
  if (tip.IsEmpty()) return;
  CPoint at = now;
  // The tip goes 20 pixels below the pointer, so that the pointer does not cover it.
  at.y += 20;
  ClientToScreen(&at);
  if (!m_flyBy) {
    // Made for the first tip and then reused. If creation fails the object is dropped, so that the
    // next tip tries again.
    m_flyBy = std::make_unique<FlyByWindow>();
    if (!m_flyBy->CreateFlyBy(this)) {
      m_flyBy.reset();
      return;
    }
  }
  m_flyBy->SetStr(tip);
  m_flyBy->PopDownOnMouseMove(true);
  m_flyBy->Move(&at);
}

// Tests the corner, then the column buttons, the row buttons and the cells, all numbered from 1,
// and returns the first visible field containing the client point, or null. The field stays owned
// by the window.
WorksheetField* VirtualWorksheet::FieldAt(CPoint point) {
  if (!m_cells) return nullptr;
  auto hit = [&](WorksheetField* field) {
    if (field == nullptr || !field->IsVisible()) return false;
    CRect rect;
    field->GetFieldRect(&rect);
    return rect.PtInRect(point) != FALSE;
  };
  if (hit(m_corner.get())) return m_corner.get();
  for (int c = 1; c <= m_columnButtons->GetNumButtons(); ++c)
    if (hit(m_columnButtons->GetButton(c))) return m_columnButtons->GetButton(c);
  for (int r = 1; r <= m_rowButtons->GetNumButtons(); ++r)
    if (hit(m_rowButtons->GetButton(r))) return m_rowButtons->GetButton(r);
  for (int c = 1; c <= m_cells->GetNumColumns(); ++c)
    for (int r = 1; r <= m_cells->GetNumRows(); ++r)
      if (hit(m_cells->GetCell(c, r))) return m_cells->GetCell(c, r);
  return nullptr;
}

CString VirtualWorksheet::GetShownTip() const { return m_flyBy ? CString(m_flyBy->GetStr()) : CString(); }
