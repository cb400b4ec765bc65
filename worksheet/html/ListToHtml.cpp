/*
 * Writes a worksheet's cells as HTML in three forms: a table as a string, which also feeds the
 * clipboard, a whole page saved to a file, and a table with inline styles from
 * InterfaceToHTMLConverter. Each walks the rows and, inside them, the columns, asking the sheet
 * for the shown text and the field definition of a cell. Looks that match a default are mostly
 * left out to keep the output short. Cell texts are escaped before they are added.
 */
#include "worksheet/html/ListToHtml.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "platform/window/SystemServices.h"
#include "utilities/identifiers/HtmlUtilities.h"
#include "winframework/controls/HtmlClipboard.h"
#include "worksheet/interface/BaseWorksheetInterface.h"
#include "worksheet/window/Selections.h"

namespace {

constexpr unsigned long kWhite = 0xFFFFFF;

// Windows colours hold red in the low byte: written red, green, blue.
unsigned Rgb(unsigned long color) {
  const unsigned c = static_cast<unsigned>(color);
  // The outer bytes change places and the middle one stays: 0x123456 becomes 0x563412. Bits above
  // the low 24 are dropped, so the result fits six hex digits.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

CString TextOf(const BaseWorksheetInterface* sheet, int col, int row) {
  // The shown text is a query, although subclasses may fill caches for it.
  return const_cast<BaseWorksheetInterface*>(sheet)->GetData(col, row);
}

CString Escaped(const char* text) {
  // EscapeToHtml changes its argument in place, so it gets a copy.
  CString escaped(text);
  HtmlUtilities::EscapeToHtml(escaped);
  return escaped;
}

CString LoadExportText(unsigned id, const char* fallback) {
  CString text;
  return text.LoadString(id) ? text : CString(fallback);
}

void Resolve(const BaseWorksheetInterface* sheet, int& lastColumn, int& lastRow) {
  // Only -1 stands for the last column or row; another value is taken as it is, and an end before
  // the start gives no cells.
  if (lastColumn == -1) lastColumn = sheet->GetCols();
  if (lastRow == -1) lastRow = sheet->GetRows();
}

}  // namespace

// ---- ListToHtml ----

ListToHtml::ListToHtml(const BaseWorksheetInterface* sheet) : m_sheet(sheet) {}

// Both ends belong to the range, and an end of -1 is worked out against the sheet when the table
// is written.
void ListToHtml::SetSelection(int firstColumn, int lastColumn, int firstRow, int lastRow) {
  m_firstColumn = firstColumn;
  m_lastColumn = lastColumn;
  m_firstRow = firstRow;
  m_lastRow = lastRow;
}

CString ListToHtml::SaveAsHtml(bool asTable) const {
  int lastColumn = m_lastColumn, lastRow = m_lastRow;
  Resolve(m_sheet, lastColumn, lastRow);
  std::string html;
  // An estimate that spares repeated growth: 10 rows of 4 columns reserve 10 * (4 * 71 + 11) + 17
  // = 2967 bytes. Longer output still grows the string. The check keeps a negative end from
  // turning into a huge size.
  if (lastRow > 0 && lastColumn > 0) html.reserve(static_cast<std::size_t>(lastRow) * (lastColumn * 71 + 11) + 17);
  if (asTable) html += "<table>\n";
  const unsigned long defaultBackground = m_sheet->GetDefaultFieldDef()->GetColor();
  char buffer[64];
  for (int r = m_firstRow; r <= lastRow; ++r) {
    html += "<tr>\n";
    for (int c = m_firstColumn; c <= lastColumn; ++c) {
      const CString text = TextOf(m_sheet, c, r);
      const FieldDef* def = m_sheet->GetFieldDef(c, r, true);
      // With no text to show, only the background matters, so alignment, font and text colour are
      // skipped.
      if (text.IsEmpty()) {
        if (def->GetColor() == defaultBackground) {
          html += "<td>&nbsp;</td>\n";
        } else {
          std::snprintf(buffer, sizeof buffer, "<td bgcolor=\"#%.6x\">&nbsp;</td>", Rgb(def->GetColor()));
          html += buffer;
        }
        continue;
      }
      html += "<td";
      if (r != 0 && c != 0) {
        // The bare table carries no style sheet, so a filled cell names its colour whenever it is
        // not white, even if it is the sheet's default.
        if (def->GetColor() != kWhite) {
          std::snprintf(buffer, sizeof buffer, " bgcolor=#%.6x", Rgb(def->GetColor()));
          html += buffer;
        }
      } else {
        // Column 0 and row 0 are headers and take the system's button colour, whatever their field
        // definition says.
        std::snprintf(buffer, sizeof buffer, " bgcolor=#%.6x", Rgb(GetSysColor(COLOR_BTNFACE)));
        html += buffer;
      }
      if (def->GetAdjustment() == FieldDef::AdjustRight) html += " align=right";
      else if (def->GetAdjustment() == FieldDef::AdjustCenter) html += " align=center";
      html += ">";
      // Colour 0 is black, which needs no font tag; the same flag decides the closing tag below,
      // so the two must stay in step.
      const bool font = def->GetTextColor() != 0;
      if (font) {
        std::snprintf(buffer, sizeof buffer, "<font color=#%.6x>", Rgb(def->GetTextColor()));
        html += buffer;
      }
      const bool bold = def->GetFont() == StandardFont::MessageBold;
      if (bold) html += "<strong>";
      html += static_cast<const char*>(Escaped(text));
      if (bold) html += "</strong>";
      html += font ? "</font></td>\n" : "</td>\n";
    }
    html += "</tr>\n";
  }
  if (asTable) html += "</table>\n";
  return CString(html.c_str());
}

HGLOBAL ListToHtml::MakeClipString(const BaseWorksheetInterface* sheet, bool selectionOnly) {
  ListToHtml writer(sheet);
  if (selectionOnly) {
    // Without a selection the writer keeps the range it was made with.
    if (const SelectionData* selection = sheet->GetSelection(1)) {
      int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
      selection->GetColSelection(&firstColumn, &lastColumn);
      selection->GetRowSelection(&firstRow, &lastRow);
      writer.SetSelection(firstColumn, lastColumn, firstRow, lastRow);
    }
  }
  return MakeHTMLClipStringFromText(writer.SaveAsHtml(true));
}

bool ListToHtml::SaveAsHtml(const BaseWorksheetInterface* sheet, const char* path, int firstColumn, int lastColumn,
                            int firstRow, int lastRow) {
  if (sheet == nullptr || path == nullptr) return false;
  // Opened before anything is built, so a bad path is reported at once; mode "w" empties an
  // existing file at this point.
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) {
    // Saved first, because loading the texts or formatting the message may change errno.
    const int error = errno;
    CString message;
    message.Format("%s%s%s%s", static_cast<const char*>(LoadExportText(22012, "Could not open '")), path,
                   static_cast<const char*>(LoadExportText(22013, "' for writing.\n")), std::strerror(error));
    OvMessageBox(nullptr, message, nullptr, MB_ICONINFORMATION);
    return false;
  }
  Resolve(sheet, lastColumn, lastRow);
  const FieldDef* defaults = sheet->GetDefaultFieldDef();
  const unsigned long defaultBackground = defaults->GetColor();
  const unsigned long defaultText = defaults->GetTextColor();

  char when[128] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // When strftime returns 0 the buffer's content is undefined, so it is set back to an empty text.
  if (localtime_r(&now, &local) == nullptr || std::strftime(when, sizeof when, "%c", &local) == 0) when[0] = '\0';
  CWinApp* app = AfxGetApp();
  const CString appName = app ? app->m_pszAppName : CString();

  // The whole page is gathered in memory and written by a single call, which leaves one result to
  // check.
  std::string out;
  auto line = [&out](const char* text) {
    out += text;
    out += '\n';
  };
  char buffer[64];
  out += "<!-- Generated by ";
  out += static_cast<const char*>(appName);
  out += ", ";
  out += when;
  out += " -->\n\n";
  line("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\" >");
  line("<html>");
  line("<head>");
  out += "<title>";
  out += static_cast<const char*>(Escaped(sheet->GetCaption()));
  line("</title>");
  line("<style>");
  // The comment marks around the rules keep browsers that do not know the style element from
  // showing them as text.
  line("<!--");
  // The sheet's default text colour goes into the td rule, which is why a cell below needs a font
  // tag only when its colour differs from it.
  std::snprintf(buffer, sizeof buffer, "%.6x", Rgb(defaultText));
  out += "table {border-collapse: collapse;}\ntd { font-family: Arial; font-size: 10.0pt; color: #";
  out += buffer;
  line("; vertical-align: top; border: 1px solid lightgray; padding: 2px; }");
  line("-->");
  line("</style>");
  line("</head>");
  line("<body>");
  line("<table>");
  for (int r = firstRow; r <= lastRow; ++r) {
    line("<tr>");
    for (int c = firstColumn; c <= lastColumn; ++c) {
      const CString text = TextOf(sheet, c, r);
      const FieldDef* def = sheet->GetFieldDef(c, r, true);
      if (text.IsEmpty()) {
        if (def->GetColor() == defaultBackground) {
          line("   <td> </td>");
        } else {
          std::snprintf(buffer, sizeof buffer, "   <td bgcolor=\"#%.6x\"> </td>", Rgb(def->GetColor()));
          line(buffer);
        }
        continue;
      }
      out += "   <td";
      const bool header = r == 0 || c == 0;
      // Headers always get a background; data cells only when theirs is not the sheet's default.
      if (header || def->GetColor() != defaultBackground) {
        std::snprintf(buffer, sizeof buffer, " bgcolor=\"#%.6x\"",
                      Rgb(header ? GetSysColor(COLOR_BTNFACE) : def->GetColor()));
        out += buffer;
      }
      if (def->GetAdjustment() == FieldDef::AdjustRight) out += " align=\"right\"";
      else if (def->GetAdjustment() == FieldDef::AdjustCenter) out += " align=\"center\"";
      out += ">";
      const bool font = def->GetTextColor() != defaultText;
      if (font) {
        std::snprintf(buffer, sizeof buffer, "<font color=\"#%.6x\">", Rgb(def->GetTextColor()));
        out += buffer;
      }
      const bool bold = def->GetFont() == StandardFont::MessageBold;
      // Opened inside the font tag and closed before it, so that the elements nest properly.
      if (bold) out += "<strong>";
      out += static_cast<const char*>(Escaped(text));
      if (bold) out += "</strong>";
      if (font) out += "</font>";
      line("</td>");
    }
    line("</tr>");
  }
  line("</table>");
  line("</body>");
  line("</html>");
  // A full disk or a failing close is a failed export, not a success.
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  const bool flushed = std::fflush(file) == 0;
  // Each step has its own variable so that the file is closed even after a failed write; joining
  // the calls with && would skip fclose then.
  const bool closed = std::fclose(file) == 0;
  return written && flushed && closed;
}

// ---- InterfaceToHTMLConverter ----

namespace {

// Turns a font index into the words of a CSS font value, for example 3 into "bold large". Index 0
// and anything outside the table give an empty text; the limit of 12 must follow the table's
// length.
const char* FontName(int font) {
  static const char* const names[] = {"",       "large",   "bold",   "bold large",           "bold italic x-large",
                                      "x-large", "italic", "small", "x-small", "bold small monospace",
                                      "monospace", "oblique"};
  return font >= 0 && font < 12 ? names[font] : "";
}

// Turns a line style into a CSS border value. Styles 2 and 3 look the same here, and an unknown
// style gives an empty text.
const char* LineName(int style) {
  switch (style) {
    case 1: return "thin solid black";
    case 2:
    case 3: return "thin dashed black";
    case 4: return "thin dotted black";
    case 5: return "thin solid lightgray";
    case 6: return "thin solid white";
    case 7: return "medium solid black";
    case 8: return "none";
    default: return "";
  }
}

void AppendColor(std::string& style, const char* name, unsigned long color) {
  // The result is short: "color" with 0x0000FF gives " color:#ff0000;". The longest name passed,
  // "background-color", makes 26 characters and fits the buffer well.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, " %s:#%.6x;", name, Rgb(color));
  style += buffer;
}

void AppendAlign(std::string& style, int adjustment) {
  style += "text-align:";
  // 1 is right and 2 is center; every other value falls back to left.
  style += adjustment == 1 ? "right" : adjustment == 2 ? "center" : "left";
  style += ";";
}

void AppendFont(std::string& style, int font) {
  // Font 0 has no name in the table, so no declaration is written for it.
  if (font == 0) return;
  style += "font:";
  style += FontName(font);
  style += ";";
}

void AppendBorder(std::string& style, const char* side, int lineStyle) {
  // Side "border-right" with style 7 gives "border-right:medium solid black;".
  style += side;
  style += ":";
  style += LineName(lineStyle);
  style += ";";
}

// The value is put between double quotes as it is, so it must not contain one; the callers pass
// numbers and the styles built by the helpers above.
void AppendAttribute(std::string& out, const char* name, const std::string& value) {
  out += " ";
  out += name;
  out += "=\"";
  out += value;
  out += "\";";
}

}  // namespace

CString InterfaceToHTMLConverter::ToHTML(int firstColumn, int lastColumn, int firstRow, int lastRow) const {
  // A start of -1 means 1, not 0, so the header column and row at 0 are written only when the
  // caller asks for them with 0.
  if (firstColumn == -1) firstColumn = 1;
  if (firstRow == -1) firstRow = 1;
  Resolve(m_sheet, lastColumn, lastRow);
  const FieldDef* d = m_sheet->GetDefaultFieldDef();
  std::string out = "<TABLE";
  if (m_cellSpacing != -1) AppendAttribute(out, "cellspacing", std::to_string(m_cellSpacing));
  // One border width can stand for the whole table only when horizontal and vertical lines agree.
  // Styles 1 to 6 give 1, style 7 gives 2, and the others, such as 8 for none, give 0.
  if (d->GetHorizontalLineStyle() == d->GetVerticalLineStyle()) {
    const int style = d->GetHorizontalLineStyle();
    AppendAttribute(out, "border", std::to_string(style >= 1 && style <= 6 ? 1 : style == 7 ? 2 : 0));
  }
  // The sheet's defaults go on the table element once, so that cells need to state only what
  // differs from them. Black text on white with adjustment 0 and font 0 needs no style at all.
  if (d->GetTextColor() != 0 || d->GetColor() != kWhite || d->GetAdjustment() != 0 || d->GetFont() != 0) {
    std::string style;
    if (d->GetTextColor() != 0) AppendColor(style, "color", d->GetTextColor());
    if (d->GetColor() != kWhite) AppendColor(style, "background-color", d->GetColor());
    if (d->GetAdjustment() != 0) AppendAlign(style, d->GetAdjustment());
    if (d->GetFont() != 0) AppendFont(style, d->GetFont());
    AppendAttribute(out, "style", style);
  }
  out += ">\n";
  const CString caption = m_sheet->GetCaption();
  if (m_showHeader && !caption.IsEmpty()) {
    out += "<CAPTION style=\"text-align:left;\"><PRE>";
    out += static_cast<const char*>(caption);
    out += "</PRE></CAPTION>\n";
  }
  int dataCol = 0, dataRow = 0;
  bool headerColumn = false, headerRow = false;
  // Headers here are leading data cells, not column or row 0: a first data cell at (2, 2) makes
  // column 1 and row 1 headers, one at (1, 2) only row 1. If the call fails there are none.
  if (m_sheet->GetFirstDataCell(&dataCol, &dataRow)) {
    headerColumn = dataCol > 1;
    headerRow = dataRow > 1;
  }
  for (int r = firstRow; r <= lastRow; ++r) {
    out += "<TR>\n";
    for (int c = firstColumn; c <= lastColumn; ++c) {
      const bool header = (headerColumn && c == 1) || (headerRow && r == 1);
      const FieldDef* f = m_sheet->GetFieldDef(c, r, true);
      out += header ? "<TH" : "<TD";
      if (f->GetHorizontalLineStyle() != d->GetHorizontalLineStyle() ||
          f->GetVerticalLineStyle() != d->GetVerticalLineStyle() || f->GetTextColor() != d->GetTextColor() ||
          f->GetColor() != d->GetColor()) {
        std::string style;
        if (f->GetHorizontalLineStyle() != d->GetHorizontalLineStyle())
          AppendBorder(style, "border-bottom", f->GetHorizontalLineStyle());
        if (f->GetVerticalLineStyle() != d->GetVerticalLineStyle())
          AppendBorder(style, "border-right", f->GetVerticalLineStyle());
        if (f->GetTextColor() != d->GetTextColor()) AppendColor(style, "color", f->GetTextColor());
        if (f->GetFont() != d->GetFont()) AppendFont(style, f->GetFont());
        if (f->GetAdjustment() != d->GetAdjustment()) AppendAlign(style, f->GetAdjustment());
        if (f->GetColor() != d->GetColor()) AppendColor(style, "background-color", f->GetColor());
        AppendAttribute(out, "style", style);
      }
      out += ">";
      const CString text = Escaped(TextOf(m_sheet, c, r));
      // A non-breaking space keeps an empty cell from collapsing in the browser.
      out += text.IsEmpty() ? "&nbsp;" : static_cast<const char*>(text);
      // Uses the same flag as the opening tag, so TH and TD stay paired.
      out += header ? "</TH>" : "</TD>";
      out += "\n";
    }
  }
  out += "</TABLE>\n";
  return CString(out.c_str());
}
