// The menu commands, clipboard texts, column sizing and zoom of a worksheet
// interface.
#include "worksheet/model/WorksheetTexts.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "platform/classlib/CMenu.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/Clipboard.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/window/GdiObjects.h"
#include "winframework/controls/HtmlClipboard.h"
#include "worksheet/export/ListSpreadsheetFileSaver.h"
#include "worksheet/html/ListToHtml.h"
#include "worksheet/interface/BaseWorksheetInterface.h"
#include "worksheet/interface/WorksheetCommands.h"
#include "worksheet/model/ComboSettings.h"
#include "worksheet/window/VirtualWorksheet.h"
#include "worksheet/window/WorksheetField.h"

namespace {


}  // namespace

// Several commands share one update handler: cut is enabled by the copy handler and print set-up
// by the print handler, so a change to either handler reaches more than one menu item.
BEGIN_MESSAGE_MAP(BaseWorksheetInterface, CCmdTarget)
  ON_COMMAND(ID_EDIT_COPY, &BaseWorksheetInterface::OnEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &BaseWorksheetInterface::OnUpdateEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &BaseWorksheetInterface::OnUpdateEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &BaseWorksheetInterface::OnUpdateEditPaste)
  ON_COMMAND(ID_FILE_PRINT, &BaseWorksheetInterface::OnFilePrint)
  ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, &BaseWorksheetInterface::OnUpdateFilePrint)
  ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_SETUP, &BaseWorksheetInterface::OnUpdateFilePrint)
  ON_UPDATE_COMMAND_UI(0xE109, &BaseWorksheetInterface::OnUpdateFilePrint)
  ON_COMMAND(ID_FILE_SAVE_AS, &BaseWorksheetInterface::OnFileSaveAs)
  ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, &BaseWorksheetInterface::OnUpdateFileSaveAs)
END_MESSAGE_MAP()

void BaseWorksheetInterface::OnEditCopy() {
  if (m_window) m_window->EditCopy();
}

// The copy has to run before the clear, since the cleared cells would leave nothing to put on the
// clipboard.
void BaseWorksheetInterface::OnEditCut() {
  if (!m_window) return;
  m_window->EditCopy();
  m_window->EditClear();
}

void BaseWorksheetInterface::OnEditPaste() {
  if (m_window) m_window->EditPaste();
}

void BaseWorksheetInterface::OnFilePrint() {
  if (m_window) m_window->Print(true);
}

// Turns characters that Windows forbids in file names into spaces and then trims the ends, so
// "Doses: A/B?" becomes "Doses  A B", with two spaces after the first word. A caption made only of
// such characters gives an empty name.
CString BaseWorksheetInterface::ProposedFileName(const CString& caption) {
  CString name = caption;
  for (int i = 0; i < name.GetLength(); ++i)
    if (std::strchr("\\/:*?\"<>|", name[i]) != nullptr) name.SetAt(i, ' ');
  name.Trim();
  return name;
}

void BaseWorksheetInterface::OnFileSaveAs() {
  if (!m_window) return;
  ListSpreadsheetFileSaver saver(this);
  const CString title = LoadWorksheetText(22046, "Save List As");
  if (!saver.Save(-1, ProposedFileName(GetCaption()), true, title))
    OvMessageBox(m_window->GetLinkWindow(),
                 LoadWorksheetText(22047, "The list could not be saved. No further information was available."), title,
                 MB_OK | MB_ICONWARNING);
}

void BaseWorksheetInterface::OnUpdateEditCopy(CCmdUI* cmd) {
  if (cmd) cmd->Enable(TRUE);
}
void BaseWorksheetInterface::OnUpdateEditCut(CCmdUI* cmd) {
  if (cmd) cmd->Enable(TRUE);
}
// The window is asked each time the menu item is updated, so the item follows what can be pasted
// at that moment. Without a window it is disabled.
void BaseWorksheetInterface::OnUpdateEditPaste(CCmdUI* cmd) {
  if (cmd) cmd->Enable(m_window != nullptr && m_window->EditPasteEnable());
}
void BaseWorksheetInterface::OnUpdateFilePrint(CCmdUI* cmd) {
  if (cmd) cmd->Enable(TRUE);
}
void BaseWorksheetInterface::OnUpdateFileSaveAs(CCmdUI* cmd) {
  if (cmd) cmd->Enable(m_window != nullptr);
}

void BaseWorksheetInterface::MenuSelected(unsigned) {}
bool BaseWorksheetInterface::EnableMenu(unsigned) { return true; }
void BaseWorksheetInterface::RButtonDown(CPoint) {}
CMenu* BaseWorksheetInterface::GetWorksheetButtonDropDownMenu(int, int) { return nullptr; }

// Loads the new menu before the old one is destroyed. A null module with id 0 just removes the
// menu, and a failed load has the same effect, because the member was emptied by the move.
void BaseWorksheetInterface::SetPopupMenu(HINSTANCE module, unsigned menuId, CCmdTarget* owner) {
  // The old menu has to live until the function ends: the window may still point to it, and its
  // address is compared below.
  std::unique_ptr<CMenu> previous = std::move(m_popupMenu);
  m_popupMenuModule = module;
  m_popupMenuId = menuId;
  m_popupMenuOwner = owner;
  if (module != nullptr || menuId != 0) {
    auto menu = std::make_unique<CMenu>();
    // The scope has to be in place before LoadMenu, which finds the menu id in the current
    // resource module.
    OvResourceModuleScope scope(module);
    if (menu->LoadMenu(menuId)) m_popupMenu = std::move(menu);
  }
  // The window must not keep showing the menu that goes now.
  if (m_window != nullptr && (m_popupMenu != nullptr || m_window->GetPopupMenu() == previous.get()))
    m_window->SetPopupMenu(m_popupMenu.get());
}

// A menu set while there was no window is handed over here. The window is held as a plain pointer
// and is not owned; null detaches it.
void BaseWorksheetInterface::AttachWindow(WorksheetWindowLink* window) {
  m_window = window;
  if (m_window != nullptr && m_popupMenu != nullptr) m_window->SetPopupMenu(m_popupMenu.get());
}

// ---- clipboard texts ----

HGLOBAL BaseWorksheetInterface::MakeClipString(int firstCol, int lastCol, int firstRow, int lastRow) {
  // Works in two passes over the same cells: the first adds up the bytes, the second writes them.
  // Both must count alike, or the second runs past the block. Cells "ab" and "c" in one row need 1
  // + 2 + 1 + 1 + 2 = 7 bytes: the final zero, the texts, one tab and the line end.
  std::uint64_t size = 1;
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstCol; c <= lastCol; ++c) size += static_cast<std::uint64_t>(GetData(c, r).GetLength());
    // One tab between neighbouring columns plus carriage return and line feed. The max keeps an
    // empty column range from subtracting bytes.
    size += static_cast<std::uint64_t>(std::max(0, lastCol - firstCol)) + 2;
  }
  CWnd* parent = m_window ? m_window->GetLinkWindow() : nullptr;
  // The sum is kept in 64 bits so that a huge selection is caught here instead of wrapping round
  // to a small size.
  if (size > std::numeric_limits<std::uint32_t>::max()) {
    OvMessageBox(parent, LoadWorksheetText(22030, "The selection is too large."), nullptr, MB_OK | MB_ICONERROR);
    return nullptr;
  }
  // The clipboard takes movable global memory, so the text is written through a locked pointer.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<std::size_t>(size));
  char* out = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
  // Covers both a failed allocation and a failed lock; in the second case the block exists and has
  // to be freed.
  if (out == nullptr) {
    if (block) GlobalFree(block);
    OvMessageBox(parent, LoadWorksheetText(22031, "Could not allocate memory."), nullptr, MB_OK | MB_ICONERROR);
    return nullptr;
  }
  char* at = out;
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstCol; c <= lastCol; ++c) {
      if (c > firstCol) *at++ = '\t';
      const CString text = GetData(c, r);
      std::memcpy(at, static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength()));
      at += text.GetLength();
    }
    *at++ = '\r';
    *at++ = '\n';
  }
  *at = 0;
  // The block leaves here unlocked, as the clipboard expects, and the caller becomes responsible
  // for it.
  GlobalUnlock(block);
  return block;
}

HGLOBAL BaseWorksheetInterface::MakeHTMLClipString(int firstCol, int lastCol, int firstRow, int lastRow) {
  ListToHtml html(this);
  html.SetSelection(firstCol, lastCol, firstRow, lastRow);
  return MakeHTMLClipStringFromText(html.SaveAsHtml(true));
}

// ---- column sizing ----

int BaseWorksheetInterface::GetTextWidth(int col, int row, HDC dc) const {
  // Returns the width in the units of the device context, without any padding. GetData is called
  // through a non-const pointer, while this method stays const for its callers.
  auto* self = const_cast<BaseWorksheetInterface*>(this);
  // Used for measuring only when the caller passes no device context; its destructor releases it.
  CClientDC mainDc(dc == nullptr ? AfxGetMainWnd() : nullptr);
  CDC* target = dc != nullptr ? CDC::FromHandle(dc) : &mainDc;
  // Row 0 and column 0 are headers. They have no field definition here and are measured in the
  // message font.
  const bool data = col != 0 && row != 0;
  const FieldDef* def = data ? GetFieldDef(col, row, true) : nullptr;
  const StandardFont::FontType fontType = def != nullptr ? def->GetFont() : StandardFont::Message;
  CFont* font = CFont::FromHandle(StandardFont::GetFont(fontType));
  CFont* old = font ? target->SelectObject(font) : nullptr;
  CString text;
  // Numbered headers show their own index: column 12 measures "12" in row 0. The corner cell gets
  // no text and so has width 0.
  if (!data && m_autoNumberButtons) {
    if (row == 0 && col != 0) text.Format("%d", col);
    else if (col == 0 && row != 0) text.Format("%d", row);
  } else {
    text = self->GetData(col, row);
  }
  int width = 0;
  // A combo cell is measured by the widest of its choices, not by its present text, so that the
  // column fits whichever is picked. Choices count from 1.
  if (def != nullptr && def->GetType() == FieldDef::ComboField && def->GetComboSettings() != nullptr) {
    const ComboSettings* combo = def->GetComboSettings();
    for (int i = 1; i <= combo->Size(); ++i)
      width = std::max(width, static_cast<int>(target->GetTextExtent(combo->GetSetting(i)).cx));
    width += WorksheetCell::GetDropDownWidth();
  } else if (!text.IsEmpty()) {
    width = static_cast<int>(target->GetTextExtent(text).cx);
  }
  // The font must not stay selected in a device context that belongs to the caller.
  if (old) target->SelectObject(old);
  return width;
}

// Picks the rows to measure, so that long sheets stay quick: rows 0 to 10, then about forty more
// at even steps. For lastRow 1000 the step is 990 / 40 = 24, giving rows 34, 58 and so on to 994,
// 52 rows in all. Text in a row between the samples does not count. A negative or too large
// lastRow means the whole sheet.
std::vector<int> BaseWorksheetInterface::SampledRows(int lastRow, int rows) {
  if (lastRow < 0 || lastRow > rows) lastRow = rows;
  std::vector<int> sampled;
  for (int r = 0; r <= std::min(10, lastRow); ++r) sampled.push_back(r);
  const int step = std::max(1, (lastRow - 10) / 40);
  for (int r = 10 + step; r <= lastRow; r += step) sampled.push_back(r);
  return sampled;
}

int BaseWorksheetInterface::GetMaxTextColWidth(int col, int lastRow) const {
  int widest = 0;
  for (int r : SampledRows(lastRow, m_rows)) widest = std::max(widest, GetTextWidth(col, r, nullptr));
  return widest;
}

// The margin of 10 is added before the minimum is applied: a text of 43 with minWidth 60 gives 60,
// not 70.
void BaseWorksheetInterface::AutoFormatColumn(int col, int minWidth, int lastRow) {
  const int width = std::max(GetMaxTextColWidth(col, lastRow) + 10, minWidth);
  SetColumnWidth(col, width);
}

// A lastCol of -1 stands for the last column. ResetOff and ResetOn have to stay paired around the
// loop.
void BaseWorksheetInterface::AutoFormatColumns(int firstCol, int lastCol, int minWidth, int lastRow) {
  if (lastCol == -1) lastCol = m_cols;
  ResetOff();
  for (int c = firstCol; c <= lastCol; ++c) AutoFormatColumn(c, minWidth, lastRow);
  ResetOn();
}

// Works as a toggle: when already zoomed, a call restores the saved sizes whatever zoom says. The
// redraw flag counts only on that way back; zooming in always resets the window.
void BaseWorksheetInterface::ZoomToMiniature(bool zoom, bool redraw) {
  if (m_zoomed) {
    // Zooming again, or back: the saved sizes return.
    m_colWidths = std::move(m_savedColWidths);
    m_rowHeights = std::move(m_savedRowHeights);
    m_zoomed = false;
    if (redraw) ResetWorksheetWindow();
    return;
  }
  // Also protects the divisions by m_cols and m_rows below.
  if (!zoom || m_cols < 1 || m_rows < 1) return;
  // Without a window the area stays empty, and the sizes below end at their minimum of 5.
  CRect client(0, 0, 0, 0);
  if (m_window && m_window->GetLinkWindow()) m_window->GetLinkWindow()->GetClientRect(&client);
  // The real sizes are moved aside, not copied, so new arrays must be in place before anything
  // reads a width or height.
  m_savedColWidths = std::move(m_colWidths);
  m_savedRowHeights = std::move(m_rowHeights);
  m_colWidths = std::make_unique<DimensionArray>();
  m_rowHeights = std::make_unique<DimensionArray>();
  const int headerWidth = m_savedColWidths->GetSize(0), headerHeight = m_savedRowHeights->GetSize(0);
  m_colWidths->SetDefaultSize(m_savedColWidths->GetDefaultSize());
  m_rowHeights->SetDefaultSize(m_savedRowHeights->GetDefaultSize());
  // The header keeps its width only if an even share of the window is larger. With 800 pixels, 19
  // columns and a header of 30, the share is 800 / 20 = 40, so it stays.
  if (client.Width() / (m_cols + 1) > headerWidth) m_colWidths->SetSize(0, headerWidth);
  // All data columns get one width, never above the saved default and never below 5. In the same
  // example (800 - 30) / 19 gives 40; with 199 columns it would be 3, raised to 5, so such a sheet
  // is still wider than the window.
  m_colWidths->SetDefaultSize(
      std::max(5, std::min(m_savedColWidths->GetDefaultSize(), (static_cast<int>(client.Width()) - headerWidth) / m_cols)));
  if (client.Height() / (m_rows + 1) > headerHeight) m_rowHeights->SetSize(0, headerHeight);
  m_rowHeights->SetDefaultSize(std::max(
      5, std::min(m_savedRowHeights->GetDefaultSize(), (static_cast<int>(client.Height()) - headerHeight) / m_rows)));
  m_zoomed = true;
  ResetWorksheetWindow();
}
