/*
 * Reads Excel 2007 workbooks, both the XML and the binary variant, out of their zip archive into a
 * ReadSpreadSheetData sink. Open finds the variant by the workbook part the archive holds, lists
 * the sheets as parallel vectors of names and parts, and lets GetSheet settle which are imported.
 * Read then loads shared strings and number formats, which cells refer to by index, before it goes
 * through the selected sheets. XML parts run through ParsePart with a handler for each kind of
 * part; binary parts are walked record by record. Failures end up in m_nStatus, with details in
 * m_parseError or m_openReason.
 */
#include "fileimport/excel/Excel2007File.h"

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <istream>
#include <new>

#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>
// zipios++ puts "using namespace std" into its headers: this file is kept
// out of unity batches so that it reaches no other file.
#include <zipios++/zipfile.h>
#include <zipios++/ziphead.h>
#include <zipios++/zipinputstream.h>

#include "fileimport/SpreadsheetData.h"
#include "fileimport/excel/ExcelFile.h"
#include "fileimport/excel/ExcelNumberFormat.h"
#include "platform/classlib/AppModule.h"
#include "utilities/config/SafeXMLParser.h"
#include "utilities/config/XMLInputSource.h"
#include "utilities/datetime/DateTimeFormat.h"
#include "utilities/strings/OvString.h"
#include "platform/classlib/Utf8Append.h"

namespace {

// The largest sheet Excel 2007 writes; a reference beyond it is damage.
constexpr int kXlsxMaxColumns = 16384;
// Checked against explicit row numbers, so a damaged reference cannot make the announced table
// huge.
constexpr int kXlsxMaxRows = 1048576;
// One cell's or shared string's text; a longer one is damage.
constexpr std::size_t kXlsxMaxText = 32u * 1024 * 1024;

void AppendXlsxUtf8(std::string& out, const XMLCh* text, XMLSize_t length) {
  for (XMLSize_t i = 0; i < length; ++i) {
    unsigned long code = text[i];
    // Characters beyond 16 bits come as a pair of surrogates: D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600, and the second half is skipped. A half without its partner becomes
    // U+FFFD, as it has no valid UTF-8 form.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;
    }
    utf8::AppendCodePoint(out, static_cast<char32_t>(code));
  }
}

// Null gives an empty text, so callers can pass on a parser message or attribute value without
// testing it.
std::string XlsxText(const XMLCh* text) {
  std::string out;
  if (text) AppendXlsxUtf8(out, text, xercesc::XMLString::stringLen(text));
  return out;
}

// The name without its namespace prefix: writers may prefix the main
// namespace ("x:row").
const XMLCh* XlsxLocalName(const XMLCh* qname) {
  const XMLCh* local = qname;
  for (const XMLCh* c = qname; *c; ++c)
    if (*c == u':') local = c + 1;
  return local;
}

// Both names have to end together: "c" does not match "col", nor "sheets" match "sheet". The name
// is compared as ASCII, one byte to one XML character.
bool XlsxNameIs(const XMLCh* qname, const char* name) {
  const XMLCh* local = XlsxLocalName(qname);
  while (*local && *name && *local == static_cast<unsigned char>(*name)) ++local, ++name;
  return *local == 0 && *name == 0;
}

// The attribute whose local name is `name` ("r:id" answers "id"); "" when
// there is none.
std::string XlsxAttribute(const xercesc::Attributes& attributes, const char* name) {
  // The first attribute with a matching local name wins. An absent attribute and an empty one look
  // the same to the caller.
  for (XMLSize_t i = 0; i < attributes.getLength(); ++i)
    if (XlsxNameIs(attributes.getQName(i), name)) return XlsxText(attributes.getValue(i));
  return std::string();
}

// A decimal number of at most nine digits; -1 for anything else.
int XlsxNumber(const std::string& text) {
  // Nine digits stay below the limit of a 32-bit int (999999999 against 2147483647), so atoi
  // cannot overflow. Signs, blanks and decimal points are refused as well.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::atoi(text.c_str());
}


}  // namespace

// The streaming handler of one part: errors stop the parse, declared entity
// text is bounded, and `stop` ends the parse early.
class Excel2007PartHandler : public xercesc::DefaultHandler {
public:
  // A handler sets this when it needs nothing more. ParsePart looks at it before the first token
  // and between tokens, so a few more callbacks may still arrive after it is set.
  bool stop = false;

  // DefaultHandler ignores plain errors unless this is overridden. The exception leaves the parser
  // and is turned into m_parseError by ParsePart.
  void error(const xercesc::SAXParseException& e) override { throw e; }
  void fatalError(const xercesc::SAXParseException& e) override { throw e; }
  // External entities and DTDs are never fetched for a workbook part.
  xercesc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
    throw xercesc::SAXException(u"External entities are not allowed");
  }
  void internalEntityDecl(const XMLCh* const, const XMLCh* const value) override {
    // The lengths of all declared entities are added up over the part, so many small declarations
    // reach the limit just as one large one does.
    m_entityText += value ? xercesc::XMLString::stringLen(value) : 0;
    if (m_entityText > SafeXMLParser::MaxEntityText)
      throw xercesc::SAXException(u"The document declares too much entity text");
  }

protected:
  // Appends characters to a text, refusing one beyond the limit.
  static void AppendText(std::string& text, const XMLCh* chars, XMLSize_t length) {
    // The limit is in UTF-8 bytes and is tested after appending, so a text can exceed it by one
    // chunk of characters before the parse is ended.
    AppendXlsxUtf8(text, chars, length);
    if (text.size() > kXlsxMaxText) throw xercesc::SAXException(u"A text of the document is too long");
  }

private:
  XMLSize_t m_entityText = 0;
};

namespace {

// A sheet as the workbook lists it. The relationship identifier leads to the part through the
// workbook's relationships; it is empty when the attribute is absent.
struct XlsxSheetEntry {
  std::string name;
  std::string relationship;
};

class XlsxWorkbookHandler : public Excel2007PartHandler {
public:
  std::vector<XlsxSheetEntry> sheets;
  // The workbook asks to be calculated whole when it is opened: what it
  // stores for its formulas need not be their results.
  bool calculateOnLoad = false;
  // The workbook counts its days from 1904.
  bool date1904 = false;
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const xercesc::Attributes& attributes) override {
    if (XlsxNameIs(qname, "sheet")) {
      // The "id" lookup goes by local name, so it finds "r:id" whatever prefix the writer chose.
      // The attribute "sheetId" does not match, since whole names are compared.
      sheets.push_back({XlsxAttribute(attributes, "name"), XlsxAttribute(attributes, "id")});
    } else if (XlsxNameIs(qname, "calcPr")) {
      const std::string full = XlsxAttribute(attributes, "fullCalcOnLoad");
      calculateOnLoad = full == "1" || full == "true";
    } else if (XlsxNameIs(qname, "workbookPr")) {
      const std::string from1904 = XlsxAttribute(attributes, "date1904");
      date1904 = from1904 == "1" || from1904 == "true";
    }
  }
};

struct XlsxRelationship {
  std::string id, type, target;
};

class XlsxRelationshipsHandler : public Excel2007PartHandler {
public:
  std::vector<XlsxRelationship> relationships;
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const xercesc::Attributes& attributes) override {
    // Collected unfiltered; ReadSheetRelationships decides by the type which of them lead to a
    // worksheet.
    if (XlsxNameIs(qname, "Relationship"))
      relationships.push_back({XlsxAttribute(attributes, "Id"), XlsxAttribute(attributes, "Type"),
                               XlsxAttribute(attributes, "Target")});
  }
};

// Each "si" is one string: the text of its "t" elements (the runs of rich
// text joined), without the phonetic runs ("rPh").
class XlsxSharedStringsHandler : public Excel2007PartHandler {
public:
  // Filled in place: the vector belongs to the caller and has to outlive the handler.
  std::vector<std::string>& strings;
  explicit XlsxSharedStringsHandler(std::vector<std::string>& target) : strings(target) {}
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const xercesc::Attributes&) override {
    if (XlsxNameIs(qname, "si")) {
      m_inString = true;
      m_text.clear();
    } else if (XlsxNameIs(qname, "rPh")) {
      // A counter rather than a flag, so that text stays excluded until the outermost phonetic run
      // has ended.
      ++m_phonetic;
    } else if (XlsxNameIs(qname, "t") && m_inString && m_phonetic == 0) {
      m_inText = true;
    }
  }
  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname) override {
    if (XlsxNameIs(qname, "si")) {
      // An empty string is stored too. Cells refer to strings by position, so leaving one out
      // would shift all that follow.
      strings.push_back(m_text);
      m_inString = false;
    } else if (XlsxNameIs(qname, "rPh")) {
      if (m_phonetic > 0) --m_phonetic;
    } else if (XlsxNameIs(qname, "t")) {
      m_inText = false;
    }
  }
  void characters(const XMLCh* const chars, const XMLSize_t length) override {
    if (m_inText) AppendText(m_text, chars, length);
  }

private:
  std::string m_text;
  bool m_inString = false;
  bool m_inText = false;
  int m_phonetic = 0;
};

// The number format of each cell format ("cellXfs"), and the workbook's
// own format codes ("numFmts": identifier and code).
class XlsxStylesHandler : public Excel2007PartHandler {
public:
  // Position is the meaning here: a cell's style number is an index into this vector. An entry
  // whose identifier is absent or malformed is therefore kept as -1 instead of being dropped.
  std::vector<int>& formats;
  std::vector<std::pair<int, std::string>> codes;
  explicit XlsxStylesHandler(std::vector<int>& target) : formats(target) {}
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const xercesc::Attributes& attributes) override {
    // "xf" elements also occur outside "cellXfs", in the list of named styles. Counting those
    // would shift the indices that cells use, hence the flag.
    if (XlsxNameIs(qname, "cellXfs")) m_inCellXfs = true;
    else if (m_inCellXfs && XlsxNameIs(qname, "xf")) formats.push_back(XlsxNumber(XlsxAttribute(attributes, "numFmtId")));
    else if (XlsxNameIs(qname, "numFmt"))
      codes.emplace_back(XlsxNumber(XlsxAttribute(attributes, "numFmtId")), XlsxAttribute(attributes, "formatCode"));
  }
  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname) override {
    if (XlsxNameIs(qname, "cellXfs")) m_inCellXfs = false;
  }

private:
  bool m_inCellXfs = false;
};

// A row's or cell's position: its reference when it has one, else the one
// after the previous.
int XlsxRowNumber(const std::string& reference, int previous) {
  if (reference.empty()) return previous + 1;
  const int row = XlsxNumber(reference);
  // Catches malformed numbers as well, since XlsxNumber returns -1 for them. The exception ends
  // the parse and marks the file as corrupt.
  if (row < 1 || row > kXlsxMaxRows) throw xercesc::SAXException(u"A row number is out of range");
  return row;
}

int XlsxCellColumn(const std::string& reference, int previous) {
  if (reference.empty()) return previous + 1;
  // GetColumnIndex gives 0 both for a reference without capital letters and for one past the last
  // column, so one test refuses both.
  const int column = Excel2007File::GetColumnIndex(reference.c_str());
  if (column < 1 || column > kXlsxMaxColumns) throw xercesc::SAXException(u"A cell reference is out of range");
  return column;
}

// The last column of a "spans" ("1:5") or a range ("A1:C10") value.
int XlsxSpanEnd(const std::string& spans) {
  // The last colon counts, so "1:3 5:9" gives 9. Text after it that is no plain number, or a
  // number beyond the column limit, gives 0, which leaves the width found so far unchanged.
  const std::size_t colon = spans.rfind(':');
  const int end = XlsxNumber(colon == std::string::npos ? spans : spans.substr(colon + 1));
  return end > kXlsxMaxColumns ? 0 : std::max(end, 0);
}

// "C2 of sheet \"Data\"".
std::string XlsxCellName(const std::string& sheet, int column, int row) {
  std::string letters;
  // Column letters have no zero digit, hence the c - 1. Column 28: 27 % 26 = 1 gives "B", then c =
  // 27 / 26 = 1 gives "A" in front, so "AB".
  for (int c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row) + " of sheet \"" + sheet + "\"";
}

// What the user is told of formulas whose results the file does not hold:
// without a value (openpyxl stores none) a cell is read as empty; in a
// workbook that asks to be calculated when opened the stored values need
// not be the results (xlsxwriter stores 0 for every formula).
std::string FormulaWarning(long withoutValue, const std::string& firstWithout, long unsure,
                           const std::string& firstUnsure) {
  // An empty result means there is nothing to warn about, and ReadXML then leaves m_warning as it
  // is.
  if (withoutValue == 0 && unsure == 0) return std::string();
  std::string text;
  if (withoutValue > 0)
    text += "The file holds formulas without computed values: " + std::to_string(withoutValue) + " formula cell" +
            (withoutValue == 1 ? "" : "s") + " (the first is " + firstWithout + ") hold no value and are read as empty.\n";
  if (unsure > 0)
    text += "The file holds formulas whose values no spreadsheet program has computed: it asks to be calculated "
            "when it is opened, and the values stored for " + std::to_string(unsure) + " formula cell" +
            (unsure == 1 ? "" : "s") + " (the first is " + firstUnsure + ") need not be their results.\n";
  return text + "Open the file in a spreadsheet program and save it there to store the computed values, then import "
                "it again.";
}

// The first pass over a sheet: how many row elements, the largest row
// number and the width (spans, the dimension and the cell references).
class XlsxSheetSizeHandler : public Excel2007PartHandler {
public:
  int rowElements = 0;
  int height = 0;
  int width = 0;
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const xercesc::Attributes& attributes) override {
    if (XlsxNameIs(qname, "row")) {
      // Elements and row numbers are counted apart, because a sheet may leave out empty rows:
      // elements with r="1" and r="5" give rowElements 2 and height 5. The second pass needs the
      // first number, the table size the second.
      ++rowElements;
      m_row = XlsxRowNumber(XlsxAttribute(attributes, "r"), m_row);
      height = std::max(height, m_row);
      width = std::max(width, XlsxSpanEnd(XlsxAttribute(attributes, "spans")));
      m_column = 0;
    } else if (XlsxNameIs(qname, "c")) {
      m_column = XlsxCellColumn(XlsxAttribute(attributes, "r"), m_column);
      width = std::max(width, m_column);
    } else if (XlsxNameIs(qname, "dimension")) {
      const std::string ref = XlsxAttribute(attributes, "ref");
      // The corner after the colon holds the last column: "A1:C10" gives "C10" and so 3. A
      // single-cell reference such as "B2" is taken whole. The width can only grow by this, so a
      // dimension that is too small does no harm to cells found outside it.
      std::size_t start = ref.rfind(':');
      start = start == std::string::npos ? 0 : start + 1;
      const int column = Excel2007File::GetColumnIndex(ref.substr(start).c_str());
      if (column <= kXlsxMaxColumns) width = std::max(width, column);
    }
  }

private:
  int m_row = 0;
  int m_column = 0;
};

}  // namespace

// The second pass: the cells, row element by row element as the sink asks.
class XlsxSheetCellsHandler : public Excel2007PartHandler {
public:
  // Both vectors and the sink are kept by reference and must outlive the handler. The first wanted
  // row is asked for here, before the parse; an answer below 1 sets stop, and ParsePart then
  // parses nothing.
  XlsxSheetCellsHandler(ReadSpreadSheetData& sink, const std::vector<std::string>& strings,
                        const std::vector<bool>& dateStyles, bool date1904, int rowOffset, int columnOffset,
                        int rowElements)
      : m_sink(sink), m_strings(strings), m_dateStyles(dateStyles), m_date1904(date1904), m_rowOffset(rowOffset),
        m_columnOffset(columnOffset), m_rowElements(rowElements) {
    m_wanted = m_sink.GetNextRow(m_rowOffset) - m_rowOffset;
    if (m_wanted < 1) stop = true;
  }

  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const xercesc::Attributes& attributes) override {
    if (XlsxNameIs(qname, "row")) {
      // Position counts row elements while m_row holds the row number that goes to the sink. With
      // elements for rows 1 and 5, the second has position 2 but its cells are stored in row 5.
      ++m_position;
      m_row = XlsxRowNumber(XlsxAttribute(attributes, "r"), m_row);
      m_column = 0;
      // In a row the sink did not ask for, the cells are passed over, so nothing of them is
      // collected or stored.
      m_inRow = m_position == m_wanted;
    } else if (!m_inRow) {
      return;
    } else if (XlsxNameIs(qname, "c")) {
      m_column = XlsxCellColumn(XlsxAttribute(attributes, "r"), m_column);
      m_type = XlsxAttribute(attributes, "t");
      m_style = XlsxAttribute(attributes, "s");
      // All that belongs to the previous cell is reset here, since a cell may have no value,
      // formula or inline text of its own to overwrite it.
      m_value.clear();
      m_inline.clear();
      m_hasValue = false;
      m_formula = false;
      m_inCell = true;
    } else if (m_inCell && XlsxNameIs(qname, "f")) {
      m_formula = true;
    } else if (m_inCell && XlsxNameIs(qname, "v")) {
      m_inValue = true;
      m_hasValue = true;
    } else if (m_inCell && XlsxNameIs(qname, "rPh")) {
      ++m_phonetic;
    } else if (m_inCell && XlsxNameIs(qname, "t") && m_phonetic == 0) {
      m_inInline = true;
    }
  }

  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname) override {
    if (!m_inRow) return;
    if (XlsxNameIs(qname, "v")) {
      m_inValue = false;
    } else if (XlsxNameIs(qname, "t")) {
      m_inInline = false;
    } else if (XlsxNameIs(qname, "rPh")) {
      if (m_phonetic > 0) --m_phonetic;
    } else if (XlsxNameIs(qname, "c") && m_inCell) {
      m_inCell = false;
      // Noted before the cell is stored, while type and value are still those of this cell.
      if (m_formula) NoteFormula();
      const std::string text = CellText();
      m_sink.Set(m_column + m_columnOffset, m_row + m_rowOffset, text.c_str());
    } else if (XlsxNameIs(qname, "row")) {
      m_inRow = false;
      // After the last row element the sink is not asked again, and the remainder of the part is
      // left unparsed.
      if (m_position >= m_rowElements) {
        stop = true;
        return;
      }
      const int next = m_sink.GetNextRow(m_rowOffset + m_position);
      // The sink answers in rows of the whole table, so the offset is taken off again: with an
      // offset of 10, an answer of 13 means the third row element here. A negative answer ends the
      // sheet.
      m_wanted = next < 0 ? -1 : next - m_rowOffset;
      if (m_wanted < 1 || m_wanted > m_rowElements) stop = true;
    }
  }

  void characters(const XMLCh* const chars, const XMLSize_t length) override {
    // The parser may deliver one text in several calls, so the pieces are appended and evaluated
    // at the end of the cell.
    if (m_inValue) AppendText(m_value, chars, length);
    else if (m_inInline) AppendText(m_inline, chars, length);
  }

  // Formula cells whose value the file does not hold (an empty text result
  // is a value), and those with a stored value; the first of each.
  struct Formulas {
    long withoutValue = 0, withValue = 0;
    int firstWithoutColumn = 0, firstWithoutRow = 0, firstWithColumn = 0, firstWithRow = 0;
  };
  const Formulas& GetFormulas() const { return m_formulas; }

private:
  void NoteFormula() {
    // For a text result an empty "v" element counts as a value, so its presence decides. For other
    // types an empty value is no result.
    const bool valued = m_type == "str" ? m_hasValue : !m_value.empty();
    long& count = valued ? m_formulas.withValue : m_formulas.withoutValue;
    if (count++ == 0) {
      (valued ? m_formulas.firstWithColumn : m_formulas.firstWithoutColumn) = m_column;
      (valued ? m_formulas.firstWithRow : m_formulas.firstWithoutRow) = m_row;
    }
  }

  std::string CellText() const {
    // The value is an index into the shared strings, starting at 0. One that is malformed or past
    // the end reads as an empty cell and does not fail the import.
    if (m_type == "s") {
      if (!m_hasValue) return std::string();
      const int index = XlsxNumber(m_value);
      return index >= 0 && index < static_cast<int>(m_strings.size()) ? m_strings[static_cast<std::size_t>(index)]
                                                                         : std::string();
    }
    if (m_type == "b") {
      if (!m_hasValue) return std::string();
      return std::atoi(m_value.c_str()) != 0 ? "TRUE" : "FALSE";
    }
    // The text of a formula's text result and of an inline string is the
    // cell's content; dropping it would lose data.
    if (m_type == "str") return m_value;
    if (m_type == "inlineStr") return m_inline;
    // Types not handled above, such as "e" for an error value, give an empty cell. What passes
    // this line is a number, marked "n" or not marked at all.
    if (!m_type.empty() && m_type != "n") return std::string();
    if (m_style.empty() || !m_hasValue) return m_value;
    const int style = XlsxNumber(m_style);
    // A style outside the known list is no date, so the number is passed on as it was written.
    if (style < 0 || style >= static_cast<int>(m_dateStyles.size()) || !m_dateStyles[static_cast<std::size_t>(style)])
      return m_value;
    char* end = nullptr;
    const double serial = OvString::ovstrtod(m_value.c_str(), &end);
    // Nothing could be parsed as a number, so the text is kept instead of becoming the date of day
    // 0.
    if (end == m_value.c_str()) return m_value;
    try {
      // Both workbook calendars end in the same day count before formatting: a serial counted from
      // 1904 is converted first, the other is used directly.
      return std::string(IEEEDate_2_string(m_date1904 ? excelformat::DayNumberFrom1904(serial) : serial).GetString());
    } catch (const std::exception&) {
      // A serial beyond the calendar keeps its number.
      return m_value;
    }
  }

  ReadSpreadSheetData& m_sink;
  const std::vector<std::string>& m_strings;
  const std::vector<bool>& m_dateStyles;
  bool m_date1904;
  int m_rowOffset, m_columnOffset, m_rowElements;
  // The row element the sink asked for and the one reached, both counted from 1 within this sheet
  // and compared when a row starts.
  int m_wanted = 0;
  int m_position = 0;
  int m_row = 0;
  int m_column = 0;
  bool m_inRow = false, m_inCell = false, m_inValue = false, m_inInline = false, m_hasValue = false;
  bool m_formula = false;
  Formulas m_formulas;
  int m_phonetic = 0;
  std::string m_type, m_style, m_value, m_inline;
};

// The opened zip with the path it came from. The path is kept because Open reads through a new
// stream on the file each time, which is what lets ReadXML parse the same sheet part twice.
struct Excel2007File::Archive {
  std::string path;
  zipios::ZipFile zip;
  explicit Archive(const std::string& file) : path(file), zip(file) {}
  bool Has(const std::string& name) {
    zipios::ConstEntryPointer entry = zip.getEntry(name, zipios::FileCollection::MATCH);
    return entry && entry->isValid();
  }
  // The part's unpacked bytes, read from its local header, whose place the
  // central directory gives (the library's own lookup by name hands out the
  // part after the one asked for).
  std::unique_ptr<std::istream> Open(const std::string& name) {
    zipios::ConstEntryPointer entry = zip.getEntry(name, zipios::FileCollection::MATCH);
    // Entries of the central directory are the ones that know where the local header lies.
    // Anything else, or no entry, gives null, which callers have to test.
    const auto* central = dynamic_cast<const zipios::ZipCDirEntry*>(entry.get());
    if (!central || !entry->isValid()) return nullptr;
    auto stream = std::make_unique<zipios::ZipInputStream>(path, central->getLocalHeaderOffset());
    // The end of a part is no error to the parser's reads.
    stream->exceptions(std::ios::goodbit);
    return stream;
  }
};

Excel2007FileFactory::Excel2007FileFactory()
    : SprFileFactory("Excel2007 File", "Excel 2007 Files (*.xlsx; *.xlsb)", "Excel 2007 Files (*.xlsx)", 2,
                     ".xlsx\0.xlsb\0", false, true, false, true, false) {}

Excel2007File::Excel2007File() { EnsureXMLLibrary(); }

// Defined here, below Archive, because deleting the archive requires its complete type.
Excel2007File::~Excel2007File() = default;

void Excel2007File::Close() {
  m_archive.reset();
  SpreadsheetFile::Close();
}

void Excel2007File::GetErrorMessage(char* buffer, unsigned size) {
  switch (m_nStatus) {
    case StatusNoData: CopyText(buffer, size, "The sheet(s) contains no data."); return;
    case StatusNoSheets: CopyText(buffer, size, "The file contains no sheets."); return;
    case StatusOpenFailed:
      // Why, where the opening knows: a file that is gone, no zip archive,
      // or an archive without a workbook.
      CopyText(buffer, size, m_openReason.empty() ? "Unable to open Excel file."
                                                  : ("Unable to open Excel file. " + m_openReason).c_str());
      return;
    case StatusCorrupt: {
      // Running out of memory shares StatusCorrupt, so the flag keeps the message from calling the
      // file corrupt; m_parseError then stands alone.
      std::string text = m_outOfMemory ? std::string() : "The file is corrupt.";
      if (!m_parseError.empty()) text += (text.empty() ? "" : "\n") + m_parseError;
      CopyText(buffer, size, text.c_str());
      return;
    }
    default: SpreadsheetFile::GetErrorMessage(buffer, size);
  }
}

int Excel2007File::EstablishSize() {
  // A nominal size. The real one is not known until the sheets are read and goes to the sink
  // through SetDataSize.
  m_nColumns = m_nRows = 1;
  m_bSizeKnown = 1;
  return 0;
}

int Excel2007File::GetColumnIndex(const char* reference) {
  // Letters are digits from 1 to 26 in base 26, and other characters are skipped: "AB12" gives 1 *
  // 26 + 2 = 28, and "XFD" gives 16384. Leaving the loop at the first larger number also keeps a
  // long run of letters from overflowing. Null or no capital letters gives 0.
  long number = 0;
  for (const char* c = reference; c && *c; ++c) {
    if (*c < 'A' || *c > 'Z') continue;
    number = number * 26 + (*c - 'A' + 1);
    if (number > kXlsxMaxColumns) return 0;
  }
  return static_cast<int>(number);
}

bool Excel2007File::HasPart(const std::string& part) const {
  try {
    // No archive, or an error while looking, counts as an absent part. Callers treat several parts
    // as optional and carry on without them.
    return m_archive && m_archive->Has(part);
  } catch (const std::exception&) {
    return false;
  }
}

bool Excel2007File::ParsePart(const std::string& part, Excel2007PartHandler& handler) {
  std::string message;
  bool outOfMemory = false;
  try {
    // The stream is declared before the reader, as is the security manager below, so both outlive
    // the parser that works with them.
    std::unique_ptr<std::istream> stream = m_archive ? m_archive->Open(part) : nullptr;
    if (!stream) {
      m_parseError = "An error occurred during parsing\nMessage: the part " + part + " is missing";
      m_nStatus = StatusCorrupt;
      return false;
    }
    xercesc::SecurityManager security;
    security.setEntityExpansionLimit(10000);
    std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
    reader->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
    // With namespace processing off, elements are known by their name as written, prefix included.
    // That is why the handlers compare the local part of qname and ignore the other two names.
    reader->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, false);
    reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &security);
    reader->setEntityResolver(&handler);
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    reader->setDeclarationHandler(&handler);
    IStreamInputSource source(*stream);
    xercesc::XMLPScanToken token;
    // Parsing goes token by token so that a handler can end it between two tokens. A scan
    // abandoned midway has to be reset before the reader is destroyed or used again.
    if (!handler.stop && reader->parseFirst(source, token)) {
      while (!handler.stop && reader->parseNext(token)) {
      }
      if (handler.stop) reader->parseReset(token);
    }
    // A stream that broke while unpacking is reported even if the parser itself raised nothing.
    if (stream->bad()) message = "the part " + part + " could not be unpacked";
  } catch (const xercesc::SAXParseException& e) {
    message = XlsxText(e.getMessage()) + " (line " + std::to_string(e.getLineNumber()) + ")";
  } catch (const xercesc::SAXException& e) {
    message = XlsxText(e.getMessage());
  } catch (const xercesc::XMLException& e) {
    message = XlsxText(e.getMessage());
  } catch (const xercesc::OutOfMemoryException&) {
    outOfMemory = true;
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  } catch (const std::exception& e) {
    message = e.what();
  }
  if (outOfMemory) {
    // Not a corrupt file: a part that unpacks to more than the memory the
    // program may take (a small archive of a million rows).
    m_parseError = "The part " + part + " unpacks to more than the memory this program may take.";
    m_nStatus = StatusCorrupt;
    m_outOfMemory = true;
    return false;
  }
  if (message.empty()) return true;
  m_parseError = "An error occurred during parsing\nMessage: " + message;
  m_nStatus = StatusCorrupt;
  return false;
}

int Excel2007File::Open(bool read, const char* path, OvImportOpenOptions* options) {
  if (m_nStatus != 0) return m_nStatus;
  if (!read) return Fail(StatusWrongMode);
  // Clears what an earlier attempt left, so that neither its archive nor its reason shows up in
  // this one.
  m_archive.reset();
  m_openReason.clear();
  std::error_code missing;
  // The error_code overload reports a path that cannot be examined as false instead of throwing;
  // directories are refused here too.
  if (!path || !std::filesystem::is_regular_file(path, missing)) {
    m_openReason = "The file does not exist.";
    return Fail(StatusOpenFailed);
  }
  try {
    m_archive = std::make_unique<Archive>(path);
  } catch (const std::exception&) {
    m_openReason = "The file is not a complete zip archive, which an Excel 2007 workbook is.";
    return Fail(StatusOpenFailed);
  }
  // The workbook part tells the variant: a renamed file or one whose
  // extension is in capitals is still read as what it holds.
  if (HasPart("xl/workbook.xml")) {
    m_bBinary = false;
    if (!InitSheetVector()) return m_nStatus;
  } else if (HasPart("xl/workbook.bin")) {
    m_bBinary = true;
    if (!InitBinarySheetsVector()) return m_nStatus;
  } else {
    m_openReason = "The archive holds no workbook (xl/workbook.xml or xl/workbook.bin).";
    return Fail(StatusOpenFailed);
  }
  return GetSheet(options);
}

bool Excel2007File::ReadSheetRelationships(const std::string& relsPart,
                                           std::vector<std::pair<std::string, std::string>>& parts) {
  parts.clear();
  // A workbook without this part is still accepted: the list stays empty and XlsxSheetPart falls
  // back to the sheet's position.
  if (!HasPart(relsPart)) return true;
  XlsxRelationshipsHandler relationships;
  if (!ParsePart(relsPart, relationships)) return false;
  for (const XlsxRelationship& r : relationships.relationships) {
    // Chart, dialog and macro sheets hold no cells to import.
    const std::string& type = r.type;
    // The end of the type is compared, since the namespace in front of it differs between variants
    // of the format. Other types are kept with an empty target, so that their sheet is found and
    // skipped and not mistaken for one without a relationship.
    if (type.size() < 10 || type.compare(type.size() - 10, 10, "/worksheet") != 0) {
      parts.emplace_back(r.id, std::string());
      continue;
    }
    std::string part = r.target;
    // A target starting with a slash counts from the root of the archive, any other from the "xl"
    // folder: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    if (!part.empty() && part[0] == '/') part.erase(0, 1);
    else part = "xl/" + part;
    // "xl/../x" and "xl/./x" as the zip names them.
    for (std::size_t dots; (dots = part.find("/../")) != std::string::npos;) {
      const std::size_t parent = dots == 0 ? std::string::npos : part.rfind('/', dots - 1);
      const std::size_t from = parent == std::string::npos ? 0 : parent + 1;
      part.erase(from, dots + 4 - from);
    }
    for (std::size_t dot; (dot = part.find("/./")) != std::string::npos;) part.erase(dot, 2);
    parts.emplace_back(r.id, part);
  }
  return true;
}

namespace {

// The part of a listed sheet: through its relationship when there is one,
// else by its position (1-based) as the old layout names it. False: the
// relationship names no worksheet.
bool XlsxSheetPart(const std::vector<std::pair<std::string, std::string>>& parts, const std::string& id,
                   int position, const char* extension, std::string& part) {
  // The first relationship with this identifier decides. An identifier that is not in the list,
  // such as an empty one, leads to the position: 2 with ".xml" gives "xl/worksheets/sheet2.xml".
  for (const auto& [key, target] : parts)
    if (key == id) {
      part = target;
      return !target.empty();
    }
  part = "xl/worksheets/sheet" + std::to_string(position) + extension;
  return true;
}

}  // namespace

bool Excel2007File::InitSheetVector() {
  m_sheetNames.clear();
  m_sheetParts.clear();
  XlsxWorkbookHandler workbook;
  if (!ParsePart("xl/workbook.xml", workbook)) return false;
  m_calculateOnLoad = workbook.calculateOnLoad;
  m_date1904 = workbook.date1904;
  std::vector<std::pair<std::string, std::string>> parts;
  if (!ReadSheetRelationships("xl/_rels/workbook.xml.rels", parts)) return false;
  int position = 0;
  for (const XlsxSheetEntry& sheet : workbook.sheets) {
    // Counted for skipped sheets as well, so that the file name guessed from the position still
    // fits the sheets after them.
    ++position;
    std::string part;
    if (sheet.name.empty() || !XlsxSheetPart(parts, sheet.relationship, position, ".xml", part)) continue;
    // Names and parts grow together: the indices in m_selected are used on both vectors.
    m_sheetNames.push_back(sheet.name);
    m_sheetParts.push_back(part);
  }
  return true;
}

int Excel2007File::GetSheet(OvImportOpenOptions* options) {
  const int count = static_cast<int>(m_sheetNames.size());
  if (count == 0) return Fail(StatusNoSheets);
  m_selected.clear();
  // With a single sheet there is nothing to choose, so neither the options nor the user are
  // consulted.
  if (count == 1) {
    m_selected.push_back(0);
    return m_nStatus = 0;
  }
  ExcelSheetChoice choice;
  // A choice already held in the options is used without asking. Otherwise the user is asked and
  // the answer is stored in the options, so that a later import with them can repeat it.
  if (ExcelOptionPayload::HoldsData(options)) {
    if (!choice.Read(*options)) return Fail(StatusOpenFailed);
  } else {
    if (!choice.Ask(m_sheetNames)) return Fail(StatusAbortedByUser);
    m_payload.Store(options, choice.Serialise());
  }
  m_bMergeAboveAndBelow = choice.mergeAboveAndBelow;
  // A choice is either one sheet by its index or, with a negative index, a list of sheets.
  if (choice.index >= 0) m_selected.push_back(choice.index);
  else m_selected = choice.sheets;
  // Stored numbers that no longer name a sheet of this workbook.
  for (const int sheet : m_selected)
    if (sheet < 0 || sheet >= count) return Fail(StatusOpenFailed);
  return m_nStatus = 0;
}

bool Excel2007File::InitSharedStrings() {
  m_sharedStrings.clear();
  // Workbooks without text cells may lack this part. The empty list is fine as long as no cell
  // refers to it.
  if (!HasPart("xl/sharedStrings.xml")) return true;
  XlsxSharedStringsHandler handler(m_sharedStrings);
  return ParsePart("xl/sharedStrings.xml", handler);
}

bool Excel2007File::InitNumFormats() {
  m_numFormats.clear();
  m_dateStyles.clear();
  if (!HasPart("xl/styles.xml")) return true;
  XlsxStylesHandler handler(m_numFormats);
  if (!ParsePart("xl/styles.xml", handler)) return false;
  // A cell format is a date by its built-in identifier or by the code the
  // workbook gives it (the writers' own "yyyy-mm-dd h:mm:ss").
  for (const int id : m_numFormats) {
    bool date = excelformat::IsBuiltInDateFormat(id);
    for (const auto& [key, code] : handler.codes)
      if (key == id) date = excelformat::IsDateFormat(code);
    m_dateStyles.push_back(date);
  }
  return true;
}

int Excel2007File::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (!sink || !m_archive) return Fail(StatusOpenFailed);
  return m_bBinary ? ReadBinary(sink) : ReadXML(sink);
}

int Excel2007File::ReadXML(ReadSpreadSheetData* sink) {
  // Has to come before the sheets: cells hold indices into these lists, and the sink gets finished
  // text.
  if (!InitSharedStrings() || !InitNumFormats()) return m_nStatus;
  int rowOffset = 0, columnOffset = 0;
  int widest = 0, tallest = 0, previousHeight = 0;
  bool anyData = false;
  long formulasWithoutValue = 0, formulasWithValue = 0;
  int withoutValue = 0, withValue = 0;  // sheets
  std::string firstWithout, firstWith;
  for (const int sheet : m_selected) {
    const std::string& part = m_sheetParts[static_cast<std::size_t>(sheet)];
    XlsxSheetSizeHandler size;
    // The sheet is parsed twice, since the sink must be told the size before the first cell
    // arrives and the part may not state it.
    if (!ParsePart(part, size)) return m_nStatus;
    // A sheet without rows moves no offset, so it leaves no gap in the table.
    if (size.rowElements == 0) continue;
    if (anyData) {
      // Stacked sheets follow one another by height: after a sheet of 10 rows, one of 4 is
      // announced as 14 rows in total, and its row 1 is stored as row 11.
      if (m_bMergeAboveAndBelow) rowOffset += previousHeight;
      else columnOffset += widest;
    }
    // Compared by subtraction, because adding first could itself overflow the int.
    if (rowOffset > INT32_MAX - size.height || columnOffset > INT32_MAX - size.width) return Fail(StatusCorrupt);
    if (m_bMergeAboveAndBelow) {
      sink->SetDataSize(std::max(size.width, widest), size.height + rowOffset);
    } else {
      tallest = std::max(tallest, size.height);
      sink->SetDataSize(size.width + columnOffset, tallest);
    }
    XlsxSheetCellsHandler cells(*sink, m_sharedStrings, m_dateStyles, m_date1904, rowOffset, columnOffset,
                                size.rowElements);
    if (!ParsePart(part, cells)) return m_nStatus;
    const XlsxSheetCellsHandler::Formulas& found = cells.GetFormulas();
    const std::string& name = m_sheetNames[static_cast<std::size_t>(sheet)];
    // The increment runs just for sheets that have such formulas, so the name of the first one is
    // kept while the totals below go on counting.
    if (found.withoutValue > 0 && withoutValue++ == 0) firstWithout = XlsxCellName(name, found.firstWithoutColumn, found.firstWithoutRow);
    if (found.withValue > 0 && withValue++ == 0) firstWith = XlsxCellName(name, found.firstWithColumn, found.firstWithRow);
    formulasWithoutValue += found.withoutValue;
    formulasWithValue += found.withValue;
    previousHeight = size.height;
    widest = std::max(widest, size.width);
    anyData = true;
  }
  // Stored values are worth a warning only if the workbook asks to be calculated on opening;
  // otherwise their number is passed as 0.
  const std::string formulas =
      FormulaWarning(formulasWithoutValue, firstWithout, m_calculateOnLoad ? formulasWithValue : 0, firstWith);
  if (!formulas.empty()) m_warning += (m_warning.empty() ? "" : "\n") + formulas;
  return m_nStatus = anyData ? 0 : StatusNoData;
}

// The binary variant: parts as streams of records, each a type of one or
// two bytes and a size of one to four bytes, seven bits to a byte.
namespace {

// A larger record is damage; reading stops there.
constexpr std::uint32_t kXlsbMaxRecord = 16u << 20;

struct XlsbRecord {
  int type = 0;
  std::string data;
};

// False means the end of the part as well as a damaged or cut-off record; callers cannot tell
// these apart, and their loops end on both.
bool ReadXlsbRecord(std::istream& in, XlsbRecord& record) {
  const int first = in.get();
  if (first == std::char_traits<char>::eof()) return false;
  // The top bit of the first byte announces a second one, which counts in steps of 128: 9C 01
  // gives 28 + 128 = 156.
  record.type = first & 0x7F;
  if (first & 0x80) {
    const int second = in.get();
    if (second == std::char_traits<char>::eof()) return false;
    record.type += second * 128;
  }
  std::uint32_t size = 0;
  for (int i = 0; i < 4; ++i) {
    const int c = in.get();
    if (c == std::char_traits<char>::eof()) return false;
    // The size has its lowest seven bits first, and a clear top bit ends it: 90 03 gives 16 + 3 *
    // 128 = 400.
    size |= static_cast<std::uint32_t>(c & 0x7F) << (7 * i);
    if (!(c & 0x80)) break;
  }
  if (size > kXlsbMaxRecord) return false;
  // Read as it arrives: a size the part does not hold allocates nothing.
  record.data.clear();
  char chunk[65536];
  while (record.data.size() < size) {
    const std::size_t want = std::min<std::size_t>(sizeof chunk, size - record.data.size());
    in.read(chunk, static_cast<std::streamsize>(want));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    record.data.append(chunk, got);
    // The record then holds just part of its data, and the false result keeps callers from
    // evaluating it.
    if (got < want) return false;
  }
  return true;
}

// Moves forward only: records passed on the way are lost, and on failure the stream is used up. On
// success it stands right behind the record found, so the records that follow can be read next.
bool FindXlsbRecord(std::istream& in, int type, XlsbRecord& record) {
  while (ReadXlsbRecord(in, record))
    if (record.type == type) return true;
  return false;
}

bool XlsbU32(const std::string& data, std::size_t offset, std::uint32_t& value) {
  // The offset is tested first, because the subtraction is unsigned and would wrap to a huge
  // number. Offsets computed from file contents can therefore be passed in unchecked.
  if (offset > data.size() || data.size() - offset < 4) return false;
  value = 0;
  // The lowest byte comes first in the file, so the bytes are taken from the last to the first: 10
  // 27 00 00 gives 0x2710 = 10000.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[offset + static_cast<std::size_t>(i)]);
  return true;
}

bool XlsbDouble(const std::string& data, std::size_t offset, double& value) {
  if (offset > data.size() || data.size() - offset < 8) return false;
  // Copied, as the position in the record need not be aligned for a double. The bytes are taken in
  // the machine's order, which has to be little-endian like the file's.
  std::memcpy(&value, data.data() + offset, 8);
  return true;
}

// A string: a 32-bit character count at countAt, 16-bit characters from
// charsAt, as UTF-8; false when it runs past the record.
bool XlsbString(const std::string& data, std::size_t countAt, std::size_t charsAt, std::string& text) {
  std::uint32_t count = 0;
  if (!XlsbU32(data, countAt, count)) return false;
  // The remaining bytes are halved instead of doubling the count, which could overflow. The test
  // also comes before the vector is sized, so a false count allocates nothing.
  if (charsAt > data.size() || (data.size() - charsAt) / 2 < count) return false;
  std::vector<XMLCh> chars(count);
  for (std::uint32_t i = 0; i < count; ++i)
    chars[i] = static_cast<XMLCh>(static_cast<unsigned char>(data[charsAt + 2 * i]) |
                                  (static_cast<unsigned char>(data[charsAt + 2 * i + 1]) << 8));
  text.clear();
  AppendXlsxUtf8(text, chars.data(), count);
  return true;
}

}  // namespace

bool Excel2007File::IsDateFormat(const std::string& format) { return excelformat::IsDateFormat(format); }

const char* Excel2007File::GetErrorString(int code) {
  switch (code) {
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "Unknown error code";
  }
}

bool Excel2007File::InitBinarySheetsVector() {
  m_sheetNames.clear();
  m_sheetParts.clear();
  std::vector<std::pair<std::string, std::string>> parts;
  if (!ReadSheetRelationships("xl/_rels/workbook.bin.rels", parts)) return false;
  try {
    std::unique_ptr<std::istream> stream = m_archive->Open("xl/workbook.bin");
    // The comma runs Fail for the status and lets the method return false; the caller then returns
    // m_nStatus.
    if (!stream) return Fail(StatusCorrupt), false;
    XlsbRecord record;
    // Without the record that opens the sheet list no sheet is found. That is no failure yet:
    // GetSheet reports it as StatusNoSheets.
    if (!FindXlsbRecord(*stream, 143, record)) return true;
    while (ReadXlsbRecord(*stream, record) && record.type == 156) {
      std::uint32_t hidden = 0, idCount = 0;
      if (!XlsbU32(record.data, 0, hidden) || !XlsbU32(record.data, 8, idCount)) return Fail(StatusCorrupt), false;
      // Hidden sheets are not offered.
      if (hidden != 0) continue;
      std::string id, name;
      if (idCount == 0xFFFFFFFFu) idCount = 0;  // no relationship
      else if (!XlsbString(record.data, 8, 12, id)) return Fail(StatusCorrupt), false;
      // The name follows the identifier, whose length varies. With "rId1" its four characters fill
      // bytes 12 to 19, so the name's count is at 20 and its characters start at 24; without an
      // identifier they are at 12 and 16.
      if (!XlsbString(record.data, 12 + 2 * static_cast<std::size_t>(idCount), 16 + 2 * static_cast<std::size_t>(idCount), name))
        return Fail(StatusCorrupt), false;
      std::string part;
      if (!XlsxSheetPart(parts, id, static_cast<int>(m_sheetNames.size()) + 1, ".bin", part)) continue;
      m_sheetNames.push_back(name);
      m_sheetParts.push_back(part);
    }
  } catch (const std::exception&) {
    return Fail(StatusCorrupt), false;
  }
  return true;
}

int Excel2007File::InitBinarySharedStringsVector() {
  m_sharedStrings.clear();
  if (!HasPart("xl/sharedStrings.bin")) return m_nStatus = 0;
  std::unique_ptr<std::istream> stream = m_archive->Open("xl/sharedStrings.bin");
  if (!stream) return Fail(StatusCorrupt);
  XlsbRecord record;
  if (!FindXlsbRecord(*stream, 159, record)) return m_nStatus;
  while (ReadXlsbRecord(*stream, record) && record.type != 160) {
    std::string text;
    // Byte 0 is passed over; the count is at 1 and the characters start at 5. Each record up to
    // the closing one becomes one entry, because cells refer to strings by position.
    if (!XlsbString(record.data, 1, 5, text)) return Fail(StatusCorrupt);
    m_sharedStrings.push_back(std::move(text));
  }
  return m_nStatus;
}

int Excel2007File::InitBinaryFormatInfo() {
  m_binaryFormats.clear();
  if (!HasPart("xl/styles.bin")) return m_nStatus = 0;
  std::vector<std::pair<int, std::string>> formats;
  XlsbRecord record;
  std::uint32_t count = 0;
  {
    std::unique_ptr<std::istream> stream = m_archive->Open("xl/styles.bin");
    if (!stream) return Fail(StatusCorrupt);
    if (FindXlsbRecord(*stream, 615, record)) {
      if (!XlsbU32(record.data, 0, count)) return Fail(StatusCorrupt);
      // The count comes from the file, but each round needs a real record of the right type, so a
      // count that is too large fails at the first one that does not fit.
      for (std::uint32_t i = 0; i < count; ++i) {
        std::string text;
        if (!ReadXlsbRecord(*stream, record) || record.type != 44 || record.data.size() < 2 ||
            !XlsbString(record.data, 2, 6, text))
          return Fail(StatusCorrupt);
        formats.emplace_back(static_cast<unsigned char>(record.data[0]) | (static_cast<unsigned char>(record.data[1]) << 8),
                             text);
      }
    }
  }
  // Opened afresh, because the search for record 615 may have used up the first stream when the
  // workbook defines no codes of its own.
  std::unique_ptr<std::istream> stream = m_archive->Open("xl/styles.bin");
  if (!stream) return Fail(StatusCorrupt);
  if (FindXlsbRecord(*stream, 617, record)) {
    if (!XlsbU32(record.data, 0, count)) return Fail(StatusCorrupt);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (!ReadXlsbRecord(*stream, record) || record.type != 47 || record.data.size() < 4) return Fail(StatusCorrupt);
      const int id = static_cast<std::int16_t>(static_cast<unsigned char>(record.data[2]) |
                                               (static_cast<unsigned char>(record.data[3]) << 8));
      std::string text;
      for (const auto& [key, value] : formats)
        if (key == id) text = value;
      // One entry for each cell format, in file order, since SetNumber looks it up by the cell's
      // style number. The text stays empty when the workbook gives no code for the identifier.
      m_binaryFormats.emplace_back(id, text);
    }
  }
  return m_nStatus;
}

void Excel2007File::SetNumber(ReadSpreadSheetData* sink, double value, int column, int row, int style) {
  // NaN and infinities reach the sink as the number -99, and the style is not looked at.
  if (!std::isfinite(value)) {
    sink->Set(column, row, -99.0);
    return;
  }
  if (style >= 0 && style < static_cast<int>(m_binaryFormats.size())) {
    const auto& [id, text] = m_binaryFormats[static_cast<std::size_t>(style)];
    // The workbook's own code decides when there is one; the built-in meaning of the identifier is
    // used only without it.
    if (text.empty() ? excelformat::IsBuiltInDateFormat(id) : IsDateFormat(text)) {
      try {
        sink->Set(column, row, IEEEDate_2_string(value).GetString());
        return;
      } catch (const std::exception&) {
        // A day number beyond the calendar stays a number.
      }
    }
  }
  sink->Set(column, row, value);
}

int Excel2007File::ReadBinary(ReadSpreadSheetData* sink) {
  // The helpers for strings and formats open streams without a handler of their own, so what they
  // throw is caught here and becomes StatusCorrupt.
  try {
    if (InitBinarySharedStringsVector() != 0 || InitBinaryFormatInfo() != 0) return m_nStatus;
    int columnBase = 1, rowBase = 1, totalRows = 0, totalColumns = 0, largestRows = 0, largestColumns = 0;
    unsigned long notRead = 0;
    for (const int sheet : m_selected) {
      std::unique_ptr<std::istream> stream = m_archive->Open(m_sheetParts[static_cast<std::size_t>(sheet)]);
      if (!stream) return Fail(StatusCorrupt);
      XlsbRecord record;
      // A sheet without a dimension record is skipped before any total changes, so it takes no
      // place in the table.
      if (!FindXlsbRecord(*stream, 148, record)) continue;
      std::uint32_t lastRow = 0, lastColumn = 0;
      // The record holds the last row and column counted from 0, so the limits are refused with >=
      // and one is added below: a last row of 9 means 10 rows.
      if (!XlsbU32(record.data, 4, lastRow) || !XlsbU32(record.data, 12, lastColumn) || lastRow >= 1048576u ||
          lastColumn >= 16384u)
        return Fail(StatusCorrupt);
      const int rows = static_cast<int>(lastRow) + 1;
      const int columns = static_cast<int>(lastColumn) + 1;
      if (m_bMergeAboveAndBelow) {
        rowBase = totalRows + 1;
        totalRows += rows;
        largestColumns = std::max(largestColumns, columns);
        sink->SetDataSize(largestColumns, totalRows);
      } else {
        // Bases count from 1. Sheets 3 and 2 columns wide get the bases 1 and 4 and a total of 5,
        // so the second sheet's column 0 is stored in column 4.
        columnBase = totalColumns + 1;
        totalColumns += columns;
        largestRows = std::max(largestRows, rows);
        sink->SetDataSize(totalColumns, largestRows);
      }
      if (!FindXlsbRecord(*stream, 145, record)) return Fail(StatusCorrupt);
      long currentRow = -1;
      while (ReadXlsbRecord(*stream, record) && record.type != 146) {
        // A cell record carries its column but not its row. The row comes from the latest row
        // header, so the records have to be taken in file order.
        if (record.type == 0) {
          std::uint32_t row = 0;
          if (!XlsbU32(record.data, 0, row)) return Fail(StatusCorrupt);
          currentRow = row;
          continue;
        }
        if (record.type == 427) continue;
        // Other record types are counted for the warning and do not fail the import; type 427
        // above is passed over without being counted.
        if (record.type > 11) {
          ++notRead;
          continue;
        }
        std::uint32_t cellColumn = 0, styleWord = 0;
        if (!XlsbU32(record.data, 0, cellColumn) || !XlsbU32(record.data, 4, styleWord)) return Fail(StatusCorrupt);
        // Cells before the first row header, or beyond the sheet's
        // dimension, have no place in the announced table.
        if (currentRow < 0 || currentRow >= rows || cellColumn >= static_cast<std::uint32_t>(columns)) continue;
        const int column = static_cast<int>(cellColumn) + columnBase;
        const int row = static_cast<int>(currentRow) + rowBase;
        // The low 24 bits are the style index; the top byte is masked off, as it would otherwise
        // push the index out of range.
        const int style = static_cast<int>(styleWord & 0x00FFFFFFu);
        std::uint32_t word = 0;
        double value = 0;
        std::string text;
        // Column and style take the first eight bytes, so values start at offset 8. Several types
        // share a branch because their value has the same layout.
        switch (record.type) {
          case 1: sink->Set(column, row, ""); break;
          case 2:
            if (!XlsbU32(record.data, 8, word)) return Fail(StatusCorrupt);
            SetNumber(sink, ExcelFile::NumFromRk(word), column, row, style);
            break;
          case 3:
          case 11:
            if (record.data.size() < 9) return Fail(StatusCorrupt);
            sink->Set(column, row, GetErrorString(static_cast<unsigned char>(record.data[8])));
            break;
          case 4:
          case 10:
            if (record.data.size() < 9) return Fail(StatusCorrupt);
            sink->Set(column, row, record.data[8] != 0 ? "TRUE" : "FALSE");
            break;
          case 5:
          case 9:
            if (!XlsbDouble(record.data, 8, value)) return Fail(StatusCorrupt);
            SetNumber(sink, value, column, row, style);
            break;
          case 6:  // an inline string keeps its text, as a formula's text does
          case 8:
            if (!XlsbString(record.data, 8, 12, text)) return Fail(StatusCorrupt);
            sink->Set(column, row, text.c_str());
            break;
          case 7:
            // Unlike in the XML variant, an index past the end of the shared strings fails the
            // whole import.
            if (!XlsbU32(record.data, 8, word) || word >= m_sharedStrings.size()) return Fail(StatusCorrupt);
            sink->Set(column, row, m_sharedStrings[word].c_str());
            break;
          default: break;
        }
      }
    }
    if (notRead > 0) {
      const std::string program = OvGetAppName().GetString();
      // Added to any warning already there. The import still succeeds, because the count leaves
      // m_nStatus alone.
      m_warning += std::to_string(notRead) + " record(s) was found that " + program +
                   " doesn't know how to read.\nThese can be web-links, drawings, formulas or other type of data "
                   "that isn't\ninteresting for " + program + ".\n";
    }
  } catch (const std::exception&) {
    return Fail(StatusCorrupt);
  }
  return m_nStatus;
}
