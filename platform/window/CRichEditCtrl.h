#pragma once
// The rich edit control: characters with a character format each (bold,
// italic, underline, strike-out, size, colour, face), paragraphs with an
// alignment, a selection, a text limit, and streams in and out of plain
// text (UTF-8, "\r\n" between paragraphs) and of rich text (RichText.h).
// Paragraphs are separated by '\r' in the character positions, as in the
// control.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/RichText.h"

constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_PROTECTED = 0x00000010;
constexpr DWORD CFM_CHARSET = 0x08000000;
constexpr DWORD CFM_OFFSET = 0x10000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFE_BOLD = 0x0001;
constexpr DWORD CFE_ITALIC = 0x0002;
constexpr DWORD CFE_UNDERLINE = 0x0004;
constexpr DWORD CFE_STRIKEOUT = 0x0008;
constexpr DWORD CFE_PROTECTED = 0x0010;
constexpr DWORD CFE_AUTOCOLOR = 0x40000000;
constexpr UINT SCF_DEFAULT = 0x0000;
constexpr UINT SCF_SELECTION = 0x0001;
constexpr UINT SCF_ALL = 0x0004;

constexpr int LF_FACESIZE = 32;

struct CHARFORMAT {
  UINT cbSize = sizeof(CHARFORMAT);
  DWORD dwMask = 0;
  DWORD dwEffects = 0;
  LONG yHeight = 0;  // twips
  LONG yOffset = 0;
  COLORREF crTextColor = 0;
  BYTE bCharSet = 0;
  BYTE bPitchAndFamily = 0;
  char szFaceName[LF_FACESIZE] = {};
};

constexpr DWORD PFM_ALIGNMENT = 0x00000008;
constexpr WORD PFA_LEFT = 1;
constexpr WORD PFA_RIGHT = 2;
constexpr WORD PFA_CENTER = 3;

struct PARAFORMAT {
  UINT cbSize = sizeof(PARAFORMAT);
  DWORD dwMask = 0;
  WORD wNumbering = 0;
  WORD wReserved = 0;
  LONG dxStartIndent = 0;
  LONG dxRightIndent = 0;
  LONG dxOffset = 0;
  WORD wAlignment = PFA_LEFT;
  short cTabCount = 0;
  LONG rgxTabs[32] = {};
};

constexpr int SF_TEXT = 0x0001;
constexpr int SF_RTF = 0x0002;
constexpr int SFF_SELECTION = 0x8000;

// Returns 0 to go on; *transferred is the number of bytes handed over (0
// ends a stream in).
typedef DWORD (*EDITSTREAMCALLBACK)(DWORD_PTR cookie, BYTE* buffer, LONG count, LONG* transferred);

struct EDITSTREAM {
  DWORD_PTR dwCookie = 0;
  DWORD dwError = 0;
  EDITSTREAMCALLBACK pfnCallback = nullptr;
};

struct CHARRANGE {
  LONG cpMin;
  LONG cpMax;
};

// A page to lay the text out on: rc (the text's rectangle) and rcPage in
// twips on hdc, measured on hdcTarget (null: hdc).
struct FORMATRANGE {
  HDC hdc = nullptr;
  HDC hdcTarget = nullptr;
  RECT rc{};
  RECT rcPage{};
  CHARRANGE chrg{0, -1};
};

// The control's messages that callers send instead of calling members.
constexpr UINT EM_EXGETSEL = 0x0434;
constexpr UINT EM_EXLIMITTEXT = 0x0435;
constexpr UINT EM_EXSETSEL = 0x0437;
constexpr UINT EM_FORMATRANGE = 0x0439;
constexpr UINT EM_GETCHARFORMAT = 0x043A;
constexpr UINT EM_GETPARAFORMAT = 0x043D;
constexpr UINT EM_SETBKGNDCOLOR = 0x0443;
constexpr UINT EM_SETCHARFORMAT = 0x0444;
constexpr UINT EM_SETPARAFORMAT = 0x0447;
constexpr UINT EM_STREAMIN = 0x0449;
constexpr UINT EM_STREAMOUT = 0x044A;

// A stream in that is not accepted (rich text the reader refuses) leaves the
// control unchanged and sets EDITSTREAM::dwError to this value.
constexpr DWORD kRichEditStreamRefused = 0xE0000001;

class CRichEditCtrl : public CWnd {
public:
  CRichEditCtrl();
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::RichEdit; }

  // Text: paragraphs separated by "\r\n" (also accepted: "\n").
  void SetWindowText(LPCTSTR text);
  CString GetText() const;
  long GetTextLength() const { return static_cast<long>(m_chars.size()); }
  int GetLineCount() const { return static_cast<int>(m_para.size()); }

  void SetSel(long start, long end);
  void SetSel(CHARRANGE& range) { SetSel(range.cpMin, range.cpMax); }
  void GetSel(long& start, long& end) const;
  void GetSel(CHARRANGE& range) const;
  CString GetSelText() const;
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  void Clear();
  void SetReadOnly(BOOL readOnly = TRUE);
  void LimitText(long limit = 0);
  long GetLimitText() const { return m_limit; }

  // Character formats: of the selection (an empty selection sets the
  // format of what is typed or inserted next), of everything, and the
  // default of new text. The mask of a read format holds the attributes
  // that are the same over the whole selection.
  BOOL SetSelectionCharFormat(CHARFORMAT& format);
  DWORD GetSelectionCharFormat(CHARFORMAT& format) const;
  BOOL SetDefaultCharFormat(CHARFORMAT& format);
  DWORD GetDefaultCharFormat(CHARFORMAT& format) const;
  BOOL SetParaFormat(PARAFORMAT& format);
  DWORD GetParaFormat(PARAFORMAT& format) const;
  COLORREF SetBackgroundColor(BOOL useSysColor, COLORREF color);
  COLORREF GetBackgroundColor() const { return m_background; }

  // Streams in at the selection (SFF_SELECTION) or in place of everything;
  // returns the number of characters read. Rich text that does not start
  // with the rich-text header is read as plain text, as the control does.
  long StreamIn(int format, EDITSTREAM& stream);
  long StreamOut(int format, EDITSTREAM& stream);

  // Lays the range out line by line, word-wrapped, into fr->rc and draws
  // it on fr->hdc when display is set; returns the index of the first
  // character that did not fit (the end of the range when all did). A page
  // on which not even one line fits returns the range's start, so a print
  // loop ends instead of spinning. Null fr drops the measures kept between
  // pages and returns 0.
  long FormatRange(FORMATRANGE* fr, BOOL display = TRUE);

  // The content as formatted paragraphs (the selection's or all).
  ui::RichDocument GetDocument(bool selectionOnly = false) const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;

private:
  struct Range {
    long start;
    long end;
  };
  Range Selection() const;
  int ParaIndex(long pos) const;
  int FormatIndex(const ui::RichCharFormat& format);
  ui::RichCharFormat FormatAtInsertion() const;
  // Replaces the selection with the document's content; returns the
  // number of characters inserted (the limit may cut it).
  long ReplaceSelection(const ui::RichDocument& doc, bool takeAlignment);
  void Changed();
  static void Apply(ui::RichCharFormat& target, const CHARFORMAT& format);
  static void Fill(CHARFORMAT& target, const ui::RichCharFormat& format);

  // Advance widths in device pixels per (format, character, pixels per
  // inch), kept between the pages of one print job.
  std::map<std::tuple<int, char32_t, int>, int> m_advanceCache;

  std::u32string m_chars;
  std::vector<std::uint16_t> m_charFormat;  // index into m_formats per character
  std::vector<ui::RichCharFormat> m_formats;
  std::vector<ui::RichAlign> m_para{ui::RichAlign::Left};
  ui::RichCharFormat m_default;
  bool m_hasInsertFormat = false;
  ui::RichCharFormat m_insertFormat;
  long m_selStart = 0;
  long m_selEnd = 0;
  long m_limit = 32767;
  COLORREF m_background = RGB(255, 255, 255);
};
