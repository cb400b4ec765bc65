/*
 * Turns a click into a text label on a plot. MouseDown either asks for the text in a modal dialog
 * and adds the label at once, when a 3D plot finds data under the mouse, or opens a LabelEdit box
 * on the chart window. The box then works without the tool: OnChar or OnKillFocus calls Commit,
 * which writes the label, and the box deletes itself when its window goes. Tool and box share a
 * small heap slot holding the box's address, through which the tool learns that the box has gone.
 * The tool owns the font that the box uses.
 */
#include "plot/tools/TextTool.h"

#include <algorithm>

#include "platform/window/CCmdTarget.h"
#include "platform/window/CDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/SystemServices.h"
#include "plot/info/LabelInfo.h"
#include "plot/plots/Plot.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot3D.h"
#include "plot/plots/Plot3DBase.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/dialogs/OvInputDialog.h"

namespace {
constexpr UINT kTextCursor = 12158;
constexpr UINT kEditId = 1;
// "Add Label", "Specify the label to insert.", "Label Name:".
constexpr UINT kAddLabelTitle = 12472, kAddLabelPrompt = 12473, kAddLabelField = 12474;
// Marks a coordinate not filled in: MouseDown starts x, y and z with it and adds no label while x
// or y still equals it.
constexpr int kNoCoordinate = -99;

// A surface turned in space: its plot area takes the mouse for turning and
// zooming, so the text tool leaves it alone there.
bool IsTurnedSurface(Plot* plot) {
  auto* surface = dynamic_cast<Plot3D*>(plot);
  return surface != nullptr && !surface->IsContoured();
}
}  // namespace

TextTool::~TextTool() = default;

TextTool* TextTool::Instance() {
  static TextTool tool;
  return &tool;
}

bool TextTool::MouseDown(PlotInfo* info, short button, short, const CPoint& point, GridLayout*) {
  if (button != 1 || !info) return false;
  Plot2D* plot = Plot2DOf(info);
  auto* plot3D = plot ? nullptr : dynamic_cast<Plot3DBase*>(info->GetPlot());
  if (!plot && !plot3D) return false;
  // Clicks outside the plot area of a turned surface still go on to the edit box.
  if (plot3D && IsTurnedSurface(plot3D) && InPlotArea(plot3D, point)) return false;
  // On the data of a 3D plot the label is asked for and fixed to the
  // coordinates under the mouse, proposing their height.
  double x = kNoCoordinate, y = kNoCoordinate, z = kNoCoordinate;
  // GetCoord serves as the hit test too: when it returns false, the click falls through to the
  // edit box below.
  if (plot3D && plot3D->GetCoord(point, x, y, z)) {
    CString text;
    text.Format("%g", z);
    OvInputDialog ask(LanguageString::Get(kAddLabelTitle), LanguageString::Get(kAddLabelPrompt),
                      LanguageString::Get(kAddLabelField), text, 64);
    if (ask.DoModal() == IDOK && x != kNoCoordinate && y != kNoCoordinate) plot3D->AddLabel(x, y, z, text);
    return false;
  }
  Plot* target = plot ? static_cast<Plot*>(plot) : static_cast<Plot*>(plot3D);
  CWnd* chart = CWnd::FromHandle(target->GetPlotWnd());
  if (!chart) return false;
  m_font.reset();
  // A new slot for each box: an older box that goes later clears its own slot and leaves this one
  // alone.
  m_edit = std::make_shared<LabelEdit*>(nullptr);
  LabelEdit* edit = nullptr;
  auto label = std::make_unique<LabelInfo>();
  LOGFONT font{};
  bool haveFont = false;
  if (plot && plot->LabelAtPixel(point, *label)) {
    // Read the font before the move below, which leaves label null.
    font = label->GetLogFont();
    haveFont = true;
    edit = new LabelEdit(info, std::move(label), m_edit);
  } else {
    haveFont = plot ? plot->GetDefaultFont(font) : plot3D->GetDefaultFont(font);
    edit = new LabelEdit(info, point, CString(), m_edit);
  }
  if (haveFont) {
    m_font = std::make_unique<CFont>();
    // Without a font the box still opens, as CreateBox skips a null one and the control keeps its
    // default.
    if (!m_font->CreateFontIndirect(&font)) m_font.reset();
  }
  if (!edit->CreateBox(chart, m_font.get())) {
    delete edit;
    *m_edit = nullptr;
  }
  return false;
}

void TextTool::Resize(PlotInfo*, UINT, int, int) {
  // The box stands at fixed pixels of the chart, so a resize closes it. DestroyWindow ends in
  // PostNcDestroy, which deletes the box: edit must not be used after this call.
  if (LabelEdit* edit = GetEdit(); edit && edit->GetSafeHwnd()) edit->DestroyWindow();
  m_edit.reset();
}

void TextTool::MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  // Unlike MouseDown, this leaves out the whole chart of a turned surface, not just its plot area.
  if (info && IsTurnedSurface(info->GetPlot())) return;
  ScreenReaderTool::MouseMove(info, point, layout);
}

bool TextTool::SetCursor(PlotInfo* info, CWnd* window) {
  if (info && window && IsTurnedSurface(info->GetPlot())) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // GetCursorPos answers in screen coordinates, while InPlotArea is given those of the chart
    // window.
    window->ScreenToClient(&cursor);
    if (InPlotArea(info->GetPlot(), cursor)) return false;
  }
  if (!m_cursor && AfxGetApp()) m_cursor = AfxGetApp()->LoadCursor(kTextCursor);
  if (m_cursor) ::SetCursor(m_cursor);
  return true;
}

BEGIN_MESSAGE_MAP(LabelEdit, CEdit)
ON_WM_CHAR()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

LabelEdit::LabelEdit(PlotInfo* info, const CPoint& anchor, const CString& text, std::shared_ptr<LabelEdit*> handle)
    : m_initial(text), m_anchor(anchor), m_handle(std::move(handle)) {
  m_info.Connect(info);
  if (m_handle) *m_handle = this;
}

// Members are initialised in the order the class declares them. m_initial and m_anchor read label,
// so m_label, which empties it, must stay declared after them.
LabelEdit::LabelEdit(PlotInfo* info, std::unique_ptr<LabelInfo> label, std::shared_ptr<LabelEdit*> handle)
    : m_initial(label ? label->GetText() : CString()),
      m_anchor(label ? CPoint(label->GetRect().left, label->GetRect().bottom) : CPoint(0, 0)),
      m_handle(std::move(handle)),
      m_label(std::move(label)) {
  m_info.Connect(info);
  if (m_handle) *m_handle = this;
}

LabelEdit::~LabelEdit() {
  if (m_handle && *m_handle == this) *m_handle = nullptr;
}

// Needs an existing window. A fresh context starts with the system font, so the box's own font is
// selected for measuring. A text 60 pixels wide with a "W" of 11 gives 60 + 11 + 5 = 76.
int LabelEdit::WantedWidth(const CString& text) {
  CClientDC dc(this);
  CFont* font = GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const int width = dc.GetTextExtent(text).cx + dc.GetTextExtent(CString("W")).cx + 5;
  if (old) dc.SelectObject(old);
  return width;
}

bool LabelEdit::CreateBox(CWnd* chart, CFont* font) {
  if (!Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), chart, kEditId)) return false;
  if (font) SetFont(font, TRUE);
  SetWindowText(m_initial);
  int height = 20;
  {
    CClientDC dc(this);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    // An empty text has no extent, so "TEXTTEXT" stands in for it and a new box opens with room to
    // type.
    height = std::max(20, static_cast<int>(dc.GetTextExtent(m_initial.IsEmpty() ? CString("TEXTTEXT") : m_initial).cy));
    if (old) dc.SelectObject(old);
  }
  const int width = std::max(50, WantedWidth(m_initial.IsEmpty() ? CString("TEXTTEXT") : m_initial));
  // Windows are placed by their top left corner, the anchor is the lower left one: anchor y 200
  // and height 24 put the top at 176.
  MoveWindow(m_anchor.x, m_anchor.y - height, width, height);
  SetFocus();
  // Selects the whole text, so that typing replaces it.
  SetSel(0, -1);
  return true;
}

void LabelEdit::OnChar(UINT ch, UINT, UINT) {
  if (ch == 27) {
    // Set before DestroyWindow, because losing the focus during destruction runs OnKillFocus,
    // which commits unless the flag is set.
    m_cancelled = true;
    DestroyWindow();
    return;
  }
  if (ch == 13) {
    // Committed here, not by the loss of focus on the way out: a window
    // layer that moves no focus while destroying must not lose the text.
    Commit();
    // Here the flag means "finished", not "discarded": it stops a second commit from OnKillFocus.
    // IsCancelled is therefore true after Enter as well.
    m_cancelled = true;
    DestroyWindow();
    return;
  }
  // The control must take the character first, or the text read below would lack it.
  Default();
  CString text;
  GetWindowText(text);
  const int wanted = WantedWidth(text);
  CRect client;
  GetClientRect(&client);
  // The box grows but does not shrink when characters are deleted.
  if (client.Width() >= wanted) return;
  CRect rect;
  GetWindowRect(&rect);
  CWnd* parent = GetParent();
  parent->ScreenToClient(&rect);
  CRect limit;
  parent->GetClientRect(&limit);
  // Stops at the chart's right edge: left 100, wanted 150 and a limit of 220 give a width of 120,
  // and the text scrolls inside it.
  const int right = std::min(static_cast<int>(rect.left) + wanted, static_cast<int>(limit.right));
  MoveWindow(rect.left, rect.top, right - rect.left, rect.Height());
}

void LabelEdit::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  if (!m_cancelled) Commit();
  // Committed once: the destruction below takes the focus again.
  m_cancelled = true;
  if (GetSafeHwnd()) DestroyWindow();
}

void LabelEdit::Commit() {
  // If the plot info has gone while the box was open, the text is dropped.
  if (!m_info.IsConnected()) return;
  CString text;
  GetWindowText(text);
  Plot* plot = m_info.GetPlotInfo()->GetPlot();
  if (!plot) return;
  if (m_label) {
    // A label being changed takes the text, even an empty one.
    m_label->SetText(text);
    if (auto* plot2D = dynamic_cast<Plot2D*>(plot)) plot2D->SetLabel(*m_label);
    return;
  }
  if (text.IsEmpty()) return;
  int textHeight = 0;
  {
    CClientDC dc(nullptr);
    textHeight = dc.GetTextExtent(text).cy;
  }
  // Moves from the box's corner to about the middle of the text line: anchor (100, 200) and text
  // height 16 give (103, 189).
  const CPoint point(m_anchor.x + 3, m_anchor.y - textHeight / 2 - 3);
  double x, y, z;
  // Data coordinates are tried first. Where the plot has none at the point, the last branch fixes
  // the label to the pixel position instead.
  if (auto* plot3D = dynamic_cast<Plot3DBase*>(plot); plot3D && plot3D->GetCoord(point, x, y, z))
    plot3D->AddLabel(x, y, z, text);
  else if (auto* plot2D = dynamic_cast<Plot2D*>(plot); plot2D && plot2D->GetCoord(point, x, y))
    plot2D->AddLabel(x, y, text, "", 0);
  else
    plot->AddLabel(point, text, "");
}

void LabelEdit::PostNcDestroy() {
  CEdit::PostNcDestroy();
  // The box must come from new, and nothing may touch it once its window is destroyed. The
  // destructor empties the shared slot.
  delete this;
}
