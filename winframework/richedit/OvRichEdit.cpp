/*
 * Fills, formats, saves and prints a rich edit control. Text moves in and out through stream
 * callbacks: the control asks for or hands over one buffer at a time, and the cookie carries the
 * string or C++ stream behind it. The format setters only change a cached CHARFORMAT, which
 * InsertText applies to the selection just before streaming, so a format must be set before the
 * text it is meant for. Printing alternates measuring and rendering, and the position where one
 * page's text ended starts the next page.
 */
#include "winframework/richedit/OvRichEdit.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>

#include "platform/win/ModuleResources.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PrinterDC.h"
#include "winframework/drawing/StandardFont.h"

namespace {

// What a stream in hands out: a copy of the text, piece by piece.
struct TextSource {
  // Borrowed: the string must outlive the StreamIn call that reads it. InsertText keeps both on
  // its stack, which is enough because streaming ends before StreamIn returns.
  const std::string* text;
  std::size_t pos = 0;
};

// The control calls this until it reports 0 bytes. A text of 10 bytes read through a 4-byte buffer
// gives 4, 4, 2 and then 0.
DWORD ReadFromText(DWORD_PTR cookie, BYTE* buffer, LONG count, LONG* transferred) {
  auto* source = reinterpret_cast<TextSource*>(cookie);
  // A negative count is raised to 0 before the cast, since it would otherwise become a huge
  // unsigned size.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<LONG>(count, 0)),
                                              source->text->size() - source->pos);
  if (n > 0) std::memcpy(buffer, source->text->data() + source->pos, n);
  source->pos += n;
  *transferred = static_cast<LONG>(n);
  return 0;
}

DWORD ReadFromStream(DWORD_PTR cookie, BYTE* buffer, LONG count, LONG* transferred) {
  auto* in = reinterpret_cast<std::istream*>(cookie);
  in->read(reinterpret_cast<char*>(buffer), std::max<LONG>(count, 0));
  *transferred = static_cast<LONG>(in->gcount());
  // The last, short read sets the eof and fail bits although its bytes are good, so only a bad
  // stream counts as an error.
  return in->bad() ? 1 : 0;
}

DWORD WriteToStream(DWORD_PTR cookie, BYTE* buffer, LONG count, LONG* transferred) {
  auto* out = reinterpret_cast<std::ostream*>(cookie);
  out->write(reinterpret_cast<const char*>(buffer), std::max<LONG>(count, 0));
  *transferred = count;
  // A nonzero answer makes the control stop streaming, so a failed write ends the save early.
  return out->good() ? 0 : 1;
}

// Millimetres to device pixels along one axis.
int MmToPixels(CDC& dc, double mm, bool horizontal) {
  // At least 1, because the size is a divisor below.
  const int sizeMm = std::max(dc.GetDeviceCaps(horizontal ? HORZSIZE : VERTSIZE), 1);
  const int pixels = dc.GetDeviceCaps(horizontal ? HORZRES : VERTRES);
  // With 4800 pixels over 200 mm, 15 mm gives 15 * 4800 / 200 = 360 pixels; fractions are cut off.
  return static_cast<int>(mm * pixels / sizeMm);
}

}  // namespace

OvRichEdit::OvRichEdit() = default;
OvRichEdit::~OvRichEdit() = default;

BOOL OvRichEdit::CreateFromStatic(UINT id, CWnd* parent) {
  if (parent == nullptr) return FALSE;
  CWnd* placeholder = parent->GetDlgItem(static_cast<int>(id));
  if (placeholder == nullptr) return FALSE;
  CRect rect;
  placeholder->GetWindowRect(&rect);
  // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's
  // client coordinates.
  parent->ScreenToClient(&rect);
  // The rectangle has to be read before this; afterwards the new control can take over the
  // placeholder's id.
  placeholder->DestroyWindow();
  return Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_READONLY | ES_MULTILINE, rect, parent, id);
}

// The cache is seeded once, from the selection at the first setter call; moving the selection
// later does not refresh it.
CHARFORMAT& OvRichEdit::Format() {
  if (!m_format) {
    m_format = std::make_unique<CHARFORMAT>();
    GetSelectionCharFormat(*m_format);
    // The control reports in the mask only what is uniform across the selection. Setting the mask
    // by hand makes every later insertion apply all these attributes, including those no setter
    // touched.
    m_format->dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_SIZE | CFM_COLOR |
                       CFM_FACE | CFM_OFFSET | CFM_CHARSET;
  }
  return *m_format;
}

void OvRichEdit::InsertText(const char* text, TextFormat format) {
  // Null counts as empty text, so it just removes the selection.
  const std::string copy = text ? text : "";
  if (m_format) SetSelectionCharFormat(*m_format);
  TextSource source{&copy};
  EDITSTREAM stream;
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = &ReadFromText;
  // SFF_SELECTION limits the replacement to the selection; without it the whole content would be
  // replaced.
  StreamIn(SFF_SELECTION | (format == PlainText ? SF_TEXT : SF_RTF), stream);
}

void OvRichEdit::SetBold(bool bold) {
  CHARFORMAT& f = Format();
  f.dwEffects = bold ? (f.dwEffects | CFE_BOLD) : (f.dwEffects & ~CFE_BOLD);
  f.dwMask |= CFM_BOLD;
}

void OvRichEdit::SetUnderline(bool underline) {
  CHARFORMAT& f = Format();
  f.dwEffects = underline ? (f.dwEffects | CFE_UNDERLINE) : (f.dwEffects & ~CFE_UNDERLINE);
  f.dwMask |= CFM_UNDERLINE;
}

void OvRichEdit::SetFontSize(int points) {
  CHARFORMAT& f = Format();
  // Heights are in twips, twenty to a point: 12 points are stored as 240.
  f.yHeight = points * 20;
  f.dwMask |= CFM_SIZE;
}

void OvRichEdit::SetFont(Font font) {
  CHARFORMAT& f = Format();
  // A value outside the enumeration leaves the face name as it was.
  const char* face = nullptr;
  switch (font) {
    case Arial: face = "Arial"; break;
    case TimesNewRoman: face = "Times New Roman"; break;
    case CourierNew: face = "Courier New"; break;
  }
  if (face != nullptr) {
    std::strncpy(f.szFaceName, face, LF_FACESIZE - 1);
    // strncpy adds no terminator when the name fills the space it is given.
    f.szFaceName[LF_FACESIZE - 1] = '\0';
  }
  f.dwMask |= CFM_FACE;
}

void OvRichEdit::SetTextColor(COLORREF color) {
  CHARFORMAT& f = Format();
  f.crTextColor = color;
  // While CFE_AUTOCOLOR is set, the control uses the system text colour and ignores crTextColor.
  f.dwEffects &= ~CFE_AUTOCOLOR;
  f.dwMask |= CFM_COLOR;
}

void OvRichEdit::SetRichEditResource(UINT id) {
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_RCDATA);
  if (module == nullptr) return;
  HRSRC resource = FindResource(module, MAKEINTRESOURCE(id), RT_RCDATA);
  if (resource == nullptr) return;
  const char* data = static_cast<const char*>(LockResource(LoadResource(module, resource)));
  if (data == nullptr) return;
  const DWORD size = SizeofResource(module, resource);
  // Resource data need not end in a zero, so the search for one is bounded by the resource size.
  // Anything after the first zero is dropped.
  const std::string text(data, strnlen(data, size));
  // The old content goes only now, after every lookup has succeeded.
  SetSel(0, -1);
  Clear();
  InsertText(text.c_str(), RichText);
}

void OvRichEdit::Save(std::ostream& out) {
  EDITSTREAM stream;
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&out);
  stream.pfnCallback = &WriteToStream;
  StreamOut(SF_RTF, stream);
}

bool OvRichEdit::Save(const char* path) {
  if (path == nullptr) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  Save(out);
  // Buffered bytes may fail only when they reach the file, so they are flushed before the state is
  // judged.
  out.flush();
  return out.good();
}

void OvRichEdit::Read(std::istream& in) {
  SetSel(0, -1);
  Clear();
  // Set before streaming so that the limit already holds for the incoming text.
  LimitText(kReadLimit);
  EDITSTREAM stream;
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&in);
  stream.pfnCallback = &ReadFromStream;
  StreamIn(SF_RTF, stream);
}

bool OvRichEdit::Read(const char* path) {
  if (path == nullptr) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  Read(in);
  return !in.bad();
}

// Positions are worked out in device pixels and converted to logical units for TextOut. The
// mapping, font and alignment are put back at the end, because Print renders the body on the same
// context.
void OvRichEdit::PrintHeaderFooter(CDC& dc, const char* header, const char* footer, int page) {
  const int mapMode = dc.GetMapMode();
  const int resX = dc.GetDeviceCaps(HORZRES);
  const int resY = dc.GetDeviceCaps(VERTRES);
  const int printerDpiX = std::max(dc.GetDeviceCaps(LOGPIXELSX), 1);
  const int printerDpiY = std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
  // Logical units are screen pixels, so the fonts print at their screen size.
  const int screenDpi = 96;
  // The mode comes first: the fixed mapping modes ignore changes to the extents.
  dc.SetMapMode(MM_ANISOTROPIC);
  const CSize oldViewport = dc.SetViewportExt(resX, resY);
  // At 600 dpi a 4800 pixel page becomes 4800 * 96 / 600 = 768 units wide, so each unit covers
  // 6.25 device pixels.
  const CSize oldWindow = dc.SetWindowExt(resX * screenDpi / printerDpiX, resY * screenDpi / printerDpiY);
  auto toLogical = [&](int x, int y) {
    CPoint p(x, y);
    dc.DPtoLP(&p);
    return p;
  };
  const int left = MmToPixels(dc, 15, true);
  const int right = resX - MmToPixels(dc, 15, true);
  const int footerTop = resY - MmToPixels(dc, 10, false);

  CFont* oldFont = dc.SelectObject(CFont::FromHandle(StandardFont::GetFont(StandardFont::Message12Bold)));
  const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
  CPoint at = toLogical(left, 0);
  dc.TextOut(at.x, at.y, CString(header ? header : ""));
  dc.SelectObject(CFont::FromHandle(StandardFont::GetFont(StandardFont::Message8)));
  at = toLogical(left, footerTop);
  dc.TextOut(at.x, at.y, CString(footer ? footer : ""));
  // With right alignment x is the text's right edge, so longer page numbers grow leftwards and
  // stay inside the margin.
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  at = toLogical(right, footerTop);
  dc.TextOut(at.x, at.y, CString(("Page " + std::to_string(page)).c_str()));
  dc.SetTextAlign(oldAlign);
  dc.SelectObject(oldFont);
  // The extents are restored while the mode is still anisotropic; after the mode change they could
  // be ignored.
  dc.SetWindowExt(oldWindow);
  dc.SetViewportExt(oldViewport);
  dc.SetMapMode(mapMode);
}

int OvRichEdit::Print(CDC& dc) {
  const int dpiX = std::max(dc.GetDeviceCaps(LOGPIXELSX), 1);
  const int dpiY = std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
  // Twips are 1440 to the inch: 4800 pixels at 600 dpi are 8 inches or 11520 twips, leaving 9820
  // for text between two margins of 850. Dividing as double keeps part inches.
  const int pageWidth = static_cast<int>(static_cast<double>(dc.GetDeviceCaps(HORZRES)) / dpiX * 1440);
  const int pageHeight = static_cast<int>(static_cast<double>(dc.GetDeviceCaps(VERTRES)) / dpiY * 1440);
  FORMATRANGE range;
  range.hdc = range.hdcTarget = dc.GetSafeHdc();
  range.rcPage = RECT{0, 0, pageWidth, pageHeight};
  range.rc = RECT{kPrintMarginTwips, kPrintMarginTwips, pageWidth - kPrintMarginTwips, pageHeight - kPrintMarginTwips};
  range.chrg = CHARRANGE{0, -1};

  DOCINFO info;
  info.lpszDocName = m_header.GetString();
  dc.StartDoc(&info);
  int result = 0;
  const long length = GetTextLength();
  // FALSE only measures. If nothing fits or there is no text, no page is started.
  long next = FormatRange(&range, FALSE);
  if (next > 0) {
    for (int page = 1;; ++page) {
      // The header and footer go on the started page: a printer may drop
      // what is drawn between pages.
      dc.StartPage();
      PrintHeaderFooter(dc, m_header, m_footer, page);
      const long start = range.chrg.cpMin;
      next = FormatRange(&range, TRUE);
      result = dc.EndPage();
      // Stops on a printer error, at the end of the text, or when a page made no progress, which
      // would otherwise repeat forever.
      if (result < 0 || next <= start || next >= length) break;
      range.chrg = CHARRANGE{static_cast<LONG>(next), -1};
      // Measures the remainder first, so that no page is started for text that yields nothing.
      if (FormatRange(&range, FALSE) <= next) break;
    }
  }
  // A null range makes the control release the formatting data it cached for this device.
  FormatRange(nullptr, FALSE);
  if (result < 0) {
    dc.AbortDoc();
  } else {
    dc.EndDoc();
  }
  return result;
}
