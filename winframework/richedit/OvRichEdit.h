#pragma once
// A read-only rich-text viewer: made in place of a dialog's static
// placeholder, filled from rich or plain text (memory, resource, stream or
// file), saved as rich text, and printed page by page with a header line, a
// footer line and "Page n".
#include <iosfwd>
#include <memory>

#include "platform/classlib/CString.h"
#include "platform/window/CRichEditCtrl.h"

class CDC;

class OvRichEdit : public CRichEditCtrl {
public:
  enum TextFormat { RichText = 0, PlainText = 1 };
  enum Font { Arial = 0, TimesNewRoman = 1, CourierNew = 2 };

  // Characters Read keeps at most.
  static constexpr long kReadLimit = 1048576;
  // Margin around the printed text, in twips.
  static constexpr int kPrintMarginTwips = 850;

  OvRichEdit();
  ~OvRichEdit() override;

  BOOL CreateFromStatic(UINT id, CWnd* parent);

  void SetPrintHeader(const char* header) { m_header = header ? header : ""; }
  void SetPrintFootter(const char* footer) { m_footer = footer ? footer : ""; }
  const CString& GetPrintHeader() const { return m_header; }
  const CString& GetPrintFooter() const { return m_footer; }

  // Replaces the selection by text; plain text takes the format the setters
  // below made.
  void InsertText(const char* text, TextFormat format);
  void SetBold(bool bold);
  void SetUnderline(bool underline);
  void SetFontSize(int points);
  void SetFont(Font font);
  void SetTextColor(COLORREF color);

  // The RT_RCDATA resource id as rich text in place of everything; a missing
  // resource changes nothing.
  virtual void SetRichEditResource(UINT id);

  void Save(std::ostream& out);
  bool Save(const char* path);
  void Read(std::istream& in);
  bool Read(const char* path);

  // Prints the whole text on a printer context; the last EndPage's result,
  // 0 when no page was printed.
  int Print(CDC& dc);
  // Header, footer and "Page n" of one page, on a page already started.
  static void PrintHeaderFooter(CDC& dc, const char* header, const char* footer, int page);

private:
  CHARFORMAT& Format();

  CString m_header;
  CString m_footer;
  std::unique_ptr<CHARFORMAT> m_format;
};
