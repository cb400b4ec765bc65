/*
 * Reads an FDCRequest XML document and turns its intervals and raw-data texts into one table.
 * Opening parses the document without validation, and ReadDOM copies what is needed into sorted
 * wafers and a map of raw-data texts, after which the DOM is gone. Read then checks the claimed
 * row ranges, passes over the sections once to learn the variables and the table size, and a
 * second time to fill the sink. The sort order made in ReadDOM is what lets that second pass read
 * each section forward without going back. Failures end up in m_nStatus and m_detail, from which
 * GetErrorMessage builds its text; a failed Open therefore makes Read return the same status.
 */
#include "fileimport/brookside/BrooksideXML.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <set>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include "fileimport/SpreadsheetData.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLText.h"
#include "utilities/files/FNClass.h"
#include "utilities/files/OvPath.h"
#include "utilities/strings/OvString.h"

using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNamedNodeMap;
using xercesc::DOMNode;
using xercesc::InputSource;
using xercesc::MemBufInputSource;
using xercesc::SAXParseException;
using xercesc::XercesDOMParser;
using xercesc::XMLPlatformUtils;

namespace {

// The parameter entity draws in FDC.dtd, which draws in base.dtd in the same way. Both requests go
// through MyEntityResolver, so the system ids written here must keep containing the names it looks
// for.
const char kBrooksideFDCRequestDTD[] = R"(<!-- FDCRequest: one chamber's processing framed per wafer. -->
<!ENTITY % FDC_BASE SYSTEM "./FDC.dtd">
%FDC_BASE;
<!ELEMENT FDCRequest (APCSystemName, Logistics, RawData+, Trend, Response)>
<!ATTLIST FDCRequest
  messageSequenceIdentifier CDATA #REQUIRED
  specialInstructions CDATA #IMPLIED>
<!ELEMENT Trend (DataSet+)>
<!ATTLIST Trend name CDATA #REQUIRED>
<!ELEMENT DataSet (Interval+)>
<!ATTLIST DataSet
  rawDataName CDATA #REQUIRED
  startTime CDATA #REQUIRED
  lotID CDATA #REQUIRED
  slotID CDATA #REQUIRED
  waferID CDATA #REQUIRED
  priorityClass CDATA #REQUIRED
  lineCode CDATA #REQUIRED
  jobClass CDATA #REQUIRED
  qualityCode CDATA #REQUIRED
  routeID CDATA #REQUIRED
  productID CDATA #REQUIRED
  operationNumber CDATA #REQUIRED
  operationName CDATA #REQUIRED
  operationPassCount CDATA #REQUIRED>
<!ELEMENT Interval (SumData*, RecipeParameter*)>
<!ATTLIST Interval
  name CDATA #REQUIRED
  number CDATA #REQUIRED
  startTime CDATA #REQUIRED
  duration CDATA #REQUIRED
  fromRow CDATA #REQUIRED
  toRow CDATA #REQUIRED>
)";

// Declares the elements that the FDCRequest text uses but does not define itself, such as RawData
// and Logistics.
const char kBrooksideFDCDTD[] = R"(<!-- FDC: summaries, raw data and logistics of fault detection. -->
<!ENTITY % APC_BASE SYSTEM "../base.dtd">
%APC_BASE;
<!ELEMENT SumData EMPTY>
<!ATTLIST SumData
  name CDATA #REQUIRED
  statName (MIN|MAX|STDDEV|MEAN|SUM|RANGE|BEG_SLOPE|END_SLOPE|SLOPE|MEANABS|MEANSQRS|MEDIAN|RMS|SUMSQRS|VARIANCE|POLYFITCOEFF|POLYFITRMSRES|POLYFITEVAL|BOXES) "MEAN"
  value CDATA #REQUIRED>
<!ELEMENT RawData (#PCDATA)>
<!ATTLIST RawData name CDATA #REQUIRED>
<!ELEMENT Logistics EMPTY>
<!ATTLIST Logistics
  fdcModel CDATA #REQUIRED
  recipeID CDATA #REQUIRED
  controlJobID CDATA #REQUIRED
  equipmentID CDATA #REQUIRED
  toolType CDATA #REQUIRED
  resourceID CDATA #REQUIRED>
)";

// The last link of the chain: it includes nothing further.
const char kBrooksideBaseDTD[] = R"(<!-- base: the business objects of the process-control system. -->
<!ELEMENT APCSystemName EMPTY>
<!ATTLIST APCSystemName
  id (NVS.ARGUS|Fabcentric.DAS|Brookside.PSDA|IBM.FDCAnalysis|IBM.FDCDisperser|IBM.FDCArchive|KT.CATALYST|IBM.OASIS2|Spectra.ProcessEye2000|GENERAL) #REQUIRED>
<!ELEMENT Response EMPTY>
<!ATTLIST Response topicName CDATA #REQUIRED>
<!ELEMENT RecipeParameter EMPTY>
<!ATTLIST RecipeParameter
  name CDATA #REQUIRED
  value CDATA #REQUIRED
  valueLowerLimit CDATA #REQUIRED
  valueUpperLimit CDATA #REQUIRED
  useCurrentValueFlag (true|false) #REQUIRED>
<!-- Business objects that an FDCRequest does not carry. -->
<!ELEMENT ReturnCode EMPTY>
<!ELEMENT Identification EMPTY>
<!ELEMENT SystemName EMPTY>
<!ELEMENT APCSystemFunction EMPTY>
<!ELEMENT APCSystem EMPTY>
<!ELEMENT Security EMPTY>
<!ELEMENT Row EMPTY>
<!ELEMENT RunHistory EMPTY>
<!ELEMENT ExperimentalHistory EMPTY>
<!ELEMENT Column EMPTY>
<!ELEMENT Wafer EMPTY>
<!ELEMENT Fixture EMPTY>
<!ELEMENT Reticle EMPTY>
<!ELEMENT Lot EMPTY>
<!ELEMENT Cassette EMPTY>
<!ELEMENT FactoryEntity EMPTY>
<!ELEMENT ProcessWafer EMPTY>
)";

// Entity expansions a document may make; a nested expansion bomb ends the
// parse instead.
const XMLSize_t kBrooksideEntityExpansionLimit = 1000;
// The text all internal entities of a document may declare together; with
// the expansion limit this bounds what entities can expand to.
const XMLSize_t kBrooksideEntityTextLimit = 64 * 1024;

// The built-in DTDs by the system id a document or DTD names them with;
// everything else resolves to an empty text, so no file or URL is read.
class MyEntityResolver : public xercesc::EntityResolver {
public:
  // Matches by substring, so "./FDC.dtd", "../base.dtd" or a longer path all find the built-in
  // text; the match is case-sensitive. It returns a source even for unknown ids, since a null
  // result would leave the lookup to the parser.
  InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override {
    const std::string id = XMLToCString(systemId).GetString();
    const char* name = "";
    const char* text = "";
    if (id.find("FDCRequest.dtd") != std::string::npos) {
      name = "FDCRequest.dtd";
      text = kBrooksideFDCRequestDTD;
    } else if (id.find("FDC.dtd") != std::string::npos) {
      name = "FDC.dtd";
      text = kBrooksideFDCDTD;
    } else if (id.find("base.dtd") != std::string::npos) {
      name = "base.dtd";
      text = kBrooksideBaseDTD;
    }
    // The buffer is not adopted: the texts are constants, and only the source object passes to the
    // parser.
    return new MemBufInputSource(reinterpret_cast<const XMLByte*>(text), std::strlen(text), name, false);
  }
};

// Errors end the parse as failures. The first one is kept and raised once
// the parser has returned: an exception thrown through the parser from a
// handler leaves some of its allocations behind.
class MyErrorHandler : public xercesc::HandlerBase {
public:
  // Validity errors and fatal errors are treated alike. Warnings stay with the base class, which
  // ignores them.
  void error(const SAXParseException& e) override { Keep(e); }
  void fatalError(const SAXParseException& e) override { Keep(e); }
  // Must be called after each parse and before the document is used; without it a broken document
  // would look like a good one.
  void ThrowKept() const {
    if (m_error) throw xercesc::SAXException(m_error->getMessage());
  }

private:
  void Keep(const SAXParseException& e) {
    // Copied, because the exception passed to the handler does not outlive the call.
    if (!m_error) m_error = std::make_unique<SAXParseException>(e);
  }
  std::unique_ptr<SAXParseException> m_error;
};

// The DOM parser with a cap on the entity text a document declares.
class BrooksideDOMParser : public XercesDOMParser {
public:
  // The sum counts per document, so it starts anew with each parse.
  void startDocument() override {
    m_entityText = 0;
    XercesDOMParser::startDocument();
  }
  void entityDecl(const xercesc::DTDEntityDecl& decl, const bool isPEDecl, const bool isIgnored) override {
    // An entity without a text of its own, such as an external one, has no value and adds nothing.
    // Lengths are in XMLCh units, and parameter entities count as well as general ones.
    if (const XMLCh* value = decl.getValue()) m_entityText += xercesc::XMLString::stringLen(value);
    if (m_entityText > kBrooksideEntityTextLimit) throw xercesc::SAXException("The document declares too much entity text");
    XercesDOMParser::entityDecl(decl, isPEDecl, isIgnored);
  }

private:
  XMLSize_t m_entityText = 0;
};

// Parser, resolver, handler and limits of one parse.
struct BrooksideParserParts {
  // The parser holds plain pointers to the three members above it. Members are destroyed in
  // reverse order, so the parser goes first; keep it declared last.
  xercesc::SecurityManager security;
  MyEntityResolver resolver;
  MyErrorHandler errors;
  BrooksideDOMParser parser;

  // With validate set the document is held against its DTD, as IsMyKindOfFile needs it. Without it
  // the external DTD is not even loaded, and ReadDOM itself reports missing nodes and attributes.
  explicit BrooksideParserParts(bool validate) {
    security.setEntityExpansionLimit(kBrooksideEntityExpansionLimit);
    parser.setSecurityManager(&security);
    parser.setEntityResolver(&resolver);
    // Keeps the parser from opening a file or address itself when the resolver offers nothing.
    parser.setDisableDefaultEntityResolution(true);
    parser.setErrorHandler(&errors);
    parser.setDoNamespaces(false);
    // Entities are expanded in place. As reference nodes they would hide their content from
    // FindNode, which looks only along siblings.
    parser.setCreateEntityReferenceNodes(false);
    if (validate) {
      parser.setValidationScheme(XercesDOMParser::Val_Always);
      parser.setDoSchema(false);
      parser.setValidationConstraintFatal(true);
      parser.setLoadExternalDTD(true);
    } else {
      parser.setValidationScheme(XercesDOMParser::Val_Never);
      parser.setLoadExternalDTD(false);
    }
  }
};

// One initialisation of the XML library for as long as it lives.
struct BrooksideXMLLibrary {
  // Xerces counts these calls, so this pair may nest with the one each BrooksideXML object holds.
  BrooksideXMLLibrary() { XMLPlatformUtils::Initialize(); }
  ~BrooksideXMLLibrary() { XMLPlatformUtils::Terminate(); }
};

// The search begins with the given node itself, so a loop must pass the next sibling to move on.
// Null is accepted and counts as nothing found, which makes an element without children work.
const DOMElement* FindNode(const DOMNode* node, const char* name, bool required) {
  for (; node; node = node->getNextSibling())
    if (node->getNodeType() == DOMNode::ELEMENT_NODE && XMLEqualsNoCase(node->getNodeName(), name))
      return static_cast<const DOMElement*>(node);
  if (required) throw Exception(OvString::Format("XML node '%s' not found", name));
  return nullptr;
}

// Walks the attributes one by one because names must match in any case, which the DOM's own lookup
// by name does not do.
const DOMNode* FindAttribute(const DOMElement* element, const char* name, bool required) {
  const DOMNamedNodeMap* attributes = element->getAttributes();
  const XMLSize_t count = attributes ? attributes->getLength() : 0;
  for (XMLSize_t i = 0; i < count; ++i) {
    const DOMNode* attribute = attributes->item(i);
    if (XMLEqualsNoCase(attribute->getNodeName(), name)) return attribute;
  }
  if (required) throw Exception(OvString::Format("The attribute '%s' could not be found.", name));
  return nullptr;
}

// An absent optional attribute gives an empty text, the same as one written empty.
CString BrooksideText(const DOMElement* element, const char* name, bool required = true) {
  const DOMNode* attribute = FindAttribute(element, name, required);
  return attribute ? XMLToCString(attribute->getNodeValue()) : CString();
}

// Surrounding blanks are allowed, an empty value is not. The message quotes the text as it was
// found, before trimming.
int BrooksideInt(const DOMElement* element, const char* name) {
  const CString found = BrooksideText(element, name);
  CString value = found;
  value.Trim();
  int number = 0;
  if (value.IsEmpty() || !OvString::ToInt(value.GetString(), number))
    throw Exception(OvString::Format("Expected an integer value for '%s', found '%s'", name, found.GetString()));
  return number;
}

float BrooksideFloat(const DOMElement* element, const char* name) {
  const CString found = BrooksideText(element, name);
  CString value = found;
  value.Trim();
  char* end = nullptr;
  const double number = OvString::ovstrtod(value.GetString(), &end);
  // The conversion must end on the terminating zero, so a value such as "12.5x" is refused instead
  // of being read as 12.5.
  if (value.IsEmpty() || !end || *end != '\0')
    throw Exception(
        OvString::Format("Expected a floating point value for '%s', found '%s'", name, found.GetString()));
  return static_cast<float>(number);
}

// Any case of the two words is accepted; everything else, the empty text included, throws.
bool BrooksideBool(const DOMElement* element, const char* name) {
  const CString value = BrooksideText(element, name);
  if (value.CompareNoCase("true") == 0) return true;
  if (value.CompareNoCase("false") == 0) return false;
  throw Exception(OvString::Format("Expected true of false for '%s', found '%s'", name, value.GetString()));
}

CString BrooksideNameAndExt(const CString& path) {
  FNClass split;
  return split.GetNameAndExt(path.GetString());
}

// A text shorter than the prefix does not match, since the comparison meets its terminating zero
// first.
bool BrooksideStartsNoCase(const CString& text, const char* prefix) {
  return strncasecmp(text.GetString(), prefix, std::strlen(prefix)) == 0;
}

// The leading decimal integer of a cell, 0 when it starts with none.
long long BrooksideRowNumber(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  // The guard stops taking digits well before the next step could overflow, so an overlong number
  // stays a large valid value. A cell " -12abc" gives -12, as reading ends at the first non-digit.
  for (; *text >= '0' && *text <= '9'; ++text)
    if (value < LLONG_MAX / 10 - 10) value = value * 10 + (*text - '0');
  return negative ? -value : value;
}

}  // namespace

// Reads a RAWDATA text line by line; cells are found in place and copied
// only when asked for.
class BrooksideXML::BufferReader {
public:
  // Only pointers into text are kept, so it must stay alive and unchanged while this reader uses
  // it. Leading line breaks are skipped, so the first NextLine gives the first line with content.
  // Calling it again starts over.
  void Position(const std::string& text, const char* name) {
    m_text = text.data();
    m_end = text.data() + text.size();
    m_pos = m_text;
    while (m_pos < m_end && (*m_pos == '\r' || *m_pos == '\n')) ++m_pos;
    m_name = name;
    m_lines = 0;
    m_cells.clear();
  }
  bool AtEnd() const { return m_pos >= m_end; }
  // Splits the next line at tabs, dropping leading spaces and quotes around a cell. The line Time,
  // tab, "Row", tab, P1 gives three cells: Time, Row and P1. A tab ends a cell even between
  // quotes. Every successful call finds at least one cell, possibly empty, so column 1 may be
  // asked for without a check.
  bool NextLine() {
    if (m_pos >= m_end) return false;
    m_cells.clear();
    for (;;) {
      while (m_pos < m_end && *m_pos == ' ') ++m_pos;
      if (m_pos < m_end && *m_pos == '"') ++m_pos;
      const char* start = m_pos;
      while (m_pos < m_end && *m_pos != '\t' && *m_pos != '\r' && *m_pos != '\n' && *m_pos != '"') ++m_pos;
      m_cells.emplace_back(start, m_pos);
      // Whatever follows a closing quote up to the next separator is dropped.
      if (m_pos < m_end && *m_pos == '"')
        while (m_pos < m_end && *m_pos != '\t' && *m_pos != '\r' && *m_pos != '\n') ++m_pos;
      // A run of carriage returns and line feeds counts as one line end, so blank lines never
      // appear as lines. This stops on the last character of the run, and the step below goes past
      // it.
      if (m_pos < m_end && (*m_pos == '\r' || *m_pos == '\n'))
        while (m_pos + 1 < m_end && (m_pos[1] == '\r' || m_pos[1] == '\n')) ++m_pos;
      if (m_pos >= m_end || *m_pos == '\r' || *m_pos == '\n') {
        if (m_pos < m_end) ++m_pos;
        break;
      }
      // Here the position is on a tab. If the text ends right after it, the next round adds one
      // empty last cell.
      ++m_pos;
    }
    ++m_lines;
    return true;
  }
  int CellCount() const { return static_cast<int>(m_cells.size()); }
  // Columns are numbered from 1. The result lies in the one buffer m_copy and is overwritten by
  // the next call, so use or copy it first.
  const char* GetColumn(int n) {
    if (n < 1 || n > CellCount())
      throw Exception(OvString::Format("Column %i not found on line %i in %s.", n, m_lines, m_name.c_str()));
    const auto& [first, last] = m_cells[static_cast<std::size_t>(n - 1)];
    m_copy.assign(first, last);
    return m_copy.c_str();
  }
  // Lines of a text as NextLine would find them.
  static long long CountLines(const std::string& text) {
    // Runs the real splitting with a reader of its own, so the count agrees with what ReadRows
    // later gets and no reader in use is moved.
    BufferReader reader;
    reader.Position(text, "");
    long long lines = 0;
    while (reader.NextLine()) ++lines;
    return lines;
  }

private:
  const char* m_text = nullptr;
  const char* m_end = nullptr;
  const char* m_pos = nullptr;
  std::string m_name;
  // Start and end of each cell of the current line, pointing into the text; NextLine replaces
  // them.
  std::vector<std::pair<const char*, const char*>> m_cells;
  std::string m_copy;
  int m_lines = 0;
};

// Names that differ only in case are one key.
bool BrooksideXML::NoCaseLess::operator()(const CString& a, const CString& b) const {
  return strcasecmp(a.GetString(), b.GetString()) < 0;
}

// Each object holds one initialisation of the XML library and gives it back in its destructor;
// every constructor must therefore call Initialize.
BrooksideXML::BrooksideXML() { XMLPlatformUtils::Initialize(); }

BrooksideXML::BrooksideXML(const BrooksideXML& other) : SpreadsheetFile(other) {
  // Taken before the assignment, which copies data only and leaves the library count alone.
  XMLPlatformUtils::Initialize();
  *this = other;
}

// Everything copied is held by value, so the two readers are independent afterwards. Both sides
// already hold their own library initialisation.
BrooksideXML& BrooksideXML::operator=(const BrooksideXML& other) {
  if (this == &other) return *this;
  SpreadsheetFile::operator=(other);
  m_detail = other.m_detail;
  m_warnings = other.m_warnings;
  m_wafers = other.m_wafers;
  m_rawData = other.m_rawData;
  std::copy(std::begin(other.m_attributes), std::end(other.m_attributes), std::begin(m_attributes));
  m_variables = other.m_variables;
  m_phaseId = other.m_phaseId;
  m_bApstat = other.m_bApstat;
  return *this;
}

BrooksideXML::~BrooksideXML() { XMLPlatformUtils::Terminate(); }

// Takes the exact names only, unlike the resolver, and returns null for others. The texts are
// constants and are not to be freed.
const char* BrooksideXML::BuiltInDTD(const char* name) {
  const std::string id = name ? name : "";
  if (id == "FDCRequest.dtd") return kBrooksideFDCRequestDTD;
  if (id == "FDC.dtd") return kBrooksideFDCDTD;
  if (id == "base.dtd") return kBrooksideBaseDTD;
  return nullptr;
}

// Also resets the status, which both Open functions rely on: Parse sets it only on failure, and
// Read refuses to run while it is not 0.
void BrooksideXML::Clear() {
  m_detail.clear();
  m_warnings.clear();
  m_wafers.clear();
  m_rawData.clear();
  for (CString& attribute : m_attributes) attribute.Empty();
  m_variables.clear();
  m_phaseId.Empty();
  m_bApstat = false;
  m_nStatus = 0;
}

// Only a placeholder of one by one; the true size depends on the raw-data headers and is given to
// the sink in ReadRows.
int BrooksideXML::EstablishSize() {
  m_nColumns = 1;
  m_nRows = 1;
  return m_nStatus;
}

int BrooksideXML::Open(bool read, const char* path, OvImportOpenOptions*) {
  Clear();
  // The old content is already gone at this point, and the status left behind makes a later Read
  // return it.
  if (!read) return m_nStatus = StatusOpenedForWriting;
  try {
    const TranscodedText name(path ? path : "");
    xercesc::LocalFileInputSource source(name);
    return Parse(source);
  } catch (const xercesc::XMLException& e) {
    m_detail = XMLToCString(e.getMessage()).GetString();
    return m_nStatus = StatusXMLError;
  } catch (...) {
    return m_nStatus = StatusUnknownError;
  }
}

// The text is needed only during this call: what is kept is copied out of the DOM before Parse
// returns. A null text is parsed as an empty one and so fails.
int BrooksideXML::Open(const char* text, const char* name) {
  Clear();
  const char* bytes = text ? text : "";
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes), std::strlen(bytes), name ? name : "", false);
  return Parse(source);
}

int BrooksideXML::Parse(InputSource& source) {
  try {
    BrooksideParserParts parts(false);
    parts.parser.parse(source);
    // Kept errors must be raised before the walk, so that ReadDOM sees no document the parser
    // complained about.
    parts.errors.ThrowKept();
    // The document belongs to the parser and disappears with parts, so ReadDOM has to copy
    // everything it wants to keep.
    ReadDOM(parts.parser.getDocument());
  } catch (const xercesc::SAXException& e) {
    m_detail = XMLToCString(e.getMessage()).GetString();
    m_nStatus = StatusSAXError;
  } catch (const xercesc::XMLException& e) {
    m_detail = XMLToCString(e.getMessage()).GetString();
    m_nStatus = StatusXMLError;
  } catch (const xercesc::DOMException&) {
    // These carry no detail; GetErrorMessage has one general text for them.
    m_nStatus = StatusDOMError;
  } catch (const Exception& e) {
    // Thrown by ReadDOM and its helpers for a missing node or attribute or an unreadable value.
    m_detail = e.Why().GetString();
    m_nStatus = StatusWalkError;
  } catch (...) {
    m_nStatus = StatusUnknownError;
  }
  return m_nStatus;
}

// A full validating parse against the built-in DTDs: 0 when the document passes, 3 for any
// failure, an unreadable file included. Nothing of the document is kept.
int BrooksideXML::IsMyKindOfFile(const char* path) {
  // Declared outside the try block so that the parser and source inside it are destroyed before
  // the library is released.
  BrooksideXMLLibrary library;
  try {
    BrooksideParserParts parts(true);
    const TranscodedText name(path ? path : "");
    xercesc::LocalFileInputSource source(name);
    parts.parser.parse(source);
    parts.errors.ThrowKept();
    return 0;
  } catch (...) {
    return 3;
  }
}

// All names are compared without regard to case, which is why the spellings here may differ from
// those in the DTD. Any missing required part throws, and Parse turns that into a walk error.
void BrooksideXML::ReadDOM(DOMDocument* document) {
  if (!document) throw Exception("XML node 'FDCRequest' not found");
  const DOMElement* request = FindNode(document->getFirstChild(), "FDCRequest", true);
  const DOMElement* system = FindNode(request->getFirstChild(), "APCSystemName", true);
  const DOMElement* logistics = FindNode(request->getFirstChild(), "Logistics", true);
  const DOMElement* trend = FindNode(request->getFirstChild(), "Trend", true);
  const DOMElement* response = FindNode(request->getFirstChild(), "Response", true);
  // Called only for its exception: a trend without data sets fails before anything is stored.
  FindNode(trend->getFirstChild(), "dataset", true);

  m_attributes[APCSystemNameID] = BrooksideText(system, "ID");
  m_attributes[MessageSequenceIdentifier] = BrooksideText(request, "MessageSequenceIdentifier");
  m_attributes[FDCModel] = BrooksideText(logistics, "FDCModel");
  m_attributes[RecipeID] = BrooksideText(logistics, "RecipeID");
  m_attributes[ControlJobID] = BrooksideText(logistics, "ControlJobID");
  m_attributes[EquipmentID] = BrooksideText(logistics, "EquipmentID");
  m_attributes[ToolType] = BrooksideText(logistics, "ToolType");
  m_attributes[ResourceID] = BrooksideText(logistics, "ResourceID");
  m_attributes[TopicName] = BrooksideText(response, "TopicName");
  // Optional, and not declared in the built-in DTD; it stays empty when absent.
  m_attributes[ChamberRecipe] = BrooksideText(logistics, "chamberRecipe", false);
  m_attributes[TrendName] = BrooksideText(trend, "Name");

  // The position in this list is the index into attributes, so the order must follow
  // WaferAttributeType. RawDataName is used as such an index just below.
  static const char* const waferAttributes[WaferAttributeCount] = {
      "LotID",         "SlotID",  "rawDataName", "RouteID",  "ProductID", "OperationNumber",
      "OperationName", "OPERATIONPASSCOUNT", "PriorityClass", "LineCode", "JobClass", "QualityCode"};
  for (const DOMElement* set = FindNode(trend->getFirstChild(), "dataset", true); set;
       set = FindNode(set->getNextSibling(), "dataset", false)) {
    WaferInfo wafer;
    wafer.waferId = BrooksideText(set, "WaferID");
    // Starts out equal to the wafer id, but is held apart: this is the text ReadRows writes into
    // the table, while GetWaferID returns the other.
    wafer.tableWaferId = wafer.waferId;
    for (int i = 0; i < WaferAttributeCount; ++i) wafer.attributes[i] = BrooksideText(set, waferAttributes[i]);
    // Cut to the bare file name, as the keys of m_rawData are, because the two are matched in
    // ReadRows.
    wafer.attributes[RawDataName] = BrooksideNameAndExt(wafer.attributes[RawDataName]);
    for (const DOMElement* node = FindNode(set->getFirstChild(), "Interval", true); node;
         node = FindNode(node->getNextSibling(), "Interval", false)) {
      IntervalInfo interval;
      interval.name = BrooksideText(node, "Name");
      // Intervals named "b_..." are kept and can be queried, but add no rows to the table. A name
      // with neither the "b_" nor the "f_" prefix sets m_bApstat for the whole document.
      if (BrooksideStartsNoCase(interval.name, "b_"))
        interval.skip = true;
      else if (!BrooksideStartsNoCase(interval.name, "f_"))
        m_bApstat = true;
      interval.number = BrooksideText(node, "Number");
      interval.fromRow = BrooksideInt(node, "FromRow");
      interval.toRow = BrooksideInt(node, "ToRow");
      interval.duration = BrooksideFloat(node, "Duration");
      interval.startTime = BrooksideText(node, "StartTime");
      // Summaries are optional, and so is their StatName; name and value must be there.
      for (const DOMElement* sum = FindNode(node->getFirstChild(), "sumdata", false); sum;
           sum = FindNode(sum->getNextSibling(), "sumdata", false))
        interval.sumData.push_back(
            {BrooksideText(sum, "Name"), BrooksideText(sum, "StatName", false), BrooksideText(sum, "Value")});
      // Also optional, but a parameter that is present needs all five attributes, each readable as
      // its type.
      for (const DOMElement* parameter = FindNode(node->getFirstChild(), "RecipeParameter", false); parameter;
           parameter = FindNode(parameter->getNextSibling(), "RecipeParameter", false)) {
        RecipeParameter recipe;
        recipe.name = BrooksideText(parameter, "Name");
        recipe.value = BrooksideFloat(parameter, "Value");
        recipe.lowerLimit = BrooksideFloat(parameter, "ValueLowerLimit");
        recipe.upperLimit = BrooksideFloat(parameter, "ValueUpperLimit");
        recipe.useCurrentValue = BrooksideBool(parameter, "UseCurrentValueFlag");
        interval.recipeParameters.push_back(recipe);
      }
      // Keeps the intervals in ascending order of fromRow: with 10 and 30 present, 20 goes between
      // them. One with an equal fromRow goes in front of the earlier one. ReadRows needs this
      // order because it moves forward only.
      const auto place = std::find_if(wafer.intervals.begin(), wafer.intervals.end(),
                                      [&](const IntervalInfo& other) { return other.fromRow >= interval.fromRow; });
      wafer.intervals.insert(place, std::move(interval));
    }
    // The intervals are sorted by now, so the front one has the lowest fromRow.
    const auto firstRow = [](const WaferInfo& w) { return w.intervals.empty() ? 0 : w.intervals.front().fromRow; };
    const auto place = std::find_if(m_wafers.begin(), m_wafers.end(), [&](const WaferInfo& other) {
      // Orders wafers by raw-data name, then by first row. Data sets that share a section thus lie
      // side by side, and ReadRows can tell a change of section by comparing with the previous
      // name only.
      const int names = strcasecmp(other.attributes[RawDataName].GetString(), wafer.attributes[RawDataName].GetString());
      return names > 0 || (names == 0 && firstRow(other) >= firstRow(wafer));
    });
    m_wafers.insert(place, std::move(wafer));
  }

  for (const DOMElement* raw = FindNode(request->getFirstChild(), "RawData", true); raw;
       raw = FindNode(raw->getNextSibling(), "RawData", false)) {
    const CString written = BrooksideText(raw, "Name");
    const DOMNode* text = raw->getFirstChild();
    // Passes over comments and other nodes ahead of the text.
    while (text && text->getNodeType() != DOMNode::TEXT_NODE && text->getNodeType() != DOMNode::CDATA_SECTION_NODE)
      text = text->getNextSibling();
    if (!text) throw Exception(OvString::Format("Could not find RawData for file '%s'", written.GetString()));
    std::string content = XMLToCString(text->getNodeValue()).GetString();
    // The marker and everything after it are cut off, so that the trailer is not taken for a row
    // of data. A section without the marker is refused.
    const std::size_t marker = content.find("NUM_DATA_ROWS");
    if (marker == std::string::npos)
      throw Exception(OvString::Format("The RawData section '%s' does not contain the string 'NUM_DATA_ROWS'",
                                       written.GetString()));
    content.resize(marker);
    // The first section of a name is kept; a later one with an equal key is dropped without a
    // message.
    m_rawData.emplace(BrooksideNameAndExt(written), std::move(content));
  }
}

// Chooses the text by status; m_detail is shown only for the parse, walk and raw-data errors.
void BrooksideXML::GetErrorMessage(char* buffer, unsigned size) {
  std::string text;
  switch (m_nStatus) {
    case StatusSAXError:
    case StatusXMLError:
    case StatusWalkError: text = "XML Parse error:\r\n" + m_detail; break;
    case StatusRawDataError: text = "Error in RAWDATA section:\r\n" + m_detail; break;
    case StatusDOMError:
    case StatusUnknownError: text = "An unknown exception occurred."; break;
    case StatusOpenedForWriting: text = "The file was opened for writing which is not supported."; break;
    default: text = "An unknown error occurred."; break;
  }
  CopyText(buffer, size, text.c_str());
}

// Null, not an empty text, when there is nothing to warn about. The pointer goes stale when the
// warnings change.
const char* BrooksideXML::GetWarningMessage() { return m_warnings.empty() ? nullptr : m_warnings.c_str(); }

// Wafers and intervals count from 1 in all these getters, in the sorted order made by ReadDOM
// rather than document order. A number out of range, 0 included, throws std::out_of_range from
// at().
const CString& BrooksideXML::GetWaferID(int wafer) const { return m_wafers.at(wafer - 1).waferId; }
const CString& BrooksideXML::GetWaferAttribute(int wafer, WaferAttributeType type) const {
  return m_wafers.at(wafer - 1).attributes[type];
}
int BrooksideXML::SizePhases(int wafer) const { return static_cast<int>(m_wafers.at(wafer - 1).intervals.size()); }
const CString& BrooksideXML::GetPhaseName(int wafer, int interval) const {
  return m_wafers.at(wafer - 1).intervals.at(interval - 1).name;
}
const CString& BrooksideXML::GetPhaseNumber(int wafer, int interval) const {
  return m_wafers.at(wafer - 1).intervals.at(interval - 1).number;
}
const CString& BrooksideXML::GetPhaseStartTime(int wafer, int interval) const {
  return m_wafers.at(wafer - 1).intervals.at(interval - 1).startTime;
}
float BrooksideXML::GetPhaseDuration(int wafer, int interval) const {
  return m_wafers.at(wafer - 1).intervals.at(interval - 1).duration;
}
// Both ends belong to the interval and are the row numbers written in the document, not positions
// in the table.
void BrooksideXML::GetPhaseFromTo(int wafer, int interval, int& from, int& to) const {
  const IntervalInfo& info = m_wafers.at(wafer - 1).intervals.at(interval - 1);
  from = info.fromRow;
  to = info.toRow;
}
// Refers to the stored list, so it is valid only until the reader is opened again.
const std::list<BrooksideXML::SumData>& BrooksideXML::GetSumData(int wafer, int interval) const {
  return m_wafers.at(wafer - 1).intervals.at(interval - 1).sumData;
}
const std::list<BrooksideXML::RecipeParameter>& BrooksideXML::GetRecipeParameterList(int wafer, int interval) const {
  return m_wafers.at(wafer - 1).intervals.at(interval - 1).recipeParameters;
}

// Places the reader just after the header line of the named section and lists which cell goes to
// which table column. New variables get a column on the way, and variableCount grows with them. On
// failure the status and detail are already set, and the caller only returns.
bool BrooksideXML::InitNextBuffer(BufferReader& reader, int& variableCount, std::list<std::pair<int, int>>& columns,
                                  const char* rawDataName, int& phaseColumn) {
  // Three cases for table column 2: -1 when no phase variable is chosen, and the interval number
  // is written; 0 when one is chosen but this section lacks it, and nothing is written; otherwise
  // the cell to copy from.
  phaseColumn = m_phaseId.IsEmpty() ? -1 : 0;
  columns.clear();
  const auto found = m_rawData.find(CString(rawDataName));
  if (found == m_rawData.end()) {
    m_detail = OvString::Format("The RAWDATA section with name '%s' could not be found", rawDataName).GetString();
    m_nStatus = StatusRawDataError;
    return false;
  }
  reader.Position(found->second, found->first.GetString());
  bool header = false;
  // Lines ahead of the header are skipped until one has "Time" as its first cell.
  while (reader.NextLine())
    if (strcasecmp(reader.GetColumn(1), "Time") == 0) {
      header = true;
      break;
    }
  // A header with no line after it is reported in the same way as a missing header.
  if (!header || reader.AtEnd()) {
    m_detail = OvString::Format("Time could not be found in RAWDATA section '%s'", rawDataName).GetString();
    m_nStatus = StatusRawDataError;
    return false;
  }
  // Cell 1 is the time and goes to table column 3, after wafer and phase. Cell 2 holds the row
  // number, which is used for selection but not copied, so variables start at cell 3.
  columns.emplace_back(1, 3);
  const int cells = reader.CellCount();
  bool variables = false;
  for (int cell = 3; cell <= cells; ++cell) {
    const CString name(reader.GetColumn(cell));
    if (!m_phaseId.IsEmpty() && name.CompareNoCase(m_phaseId.GetString()) == 0) {
      // The phase variable feeds column 2 and gets no column of its own.
      phaseColumn = cell;
      continue;
    }
    auto known = m_variables.find(name);
    // Columns are shared across sections by name. If the first section has P1 and P2 they get 4
    // and 5; a second one with P2 and P3 reuses 5 and adds 6. In the second pass every name is
    // already known, so the count and the table width stay as they were.
    if (known == m_variables.end()) known = m_variables.emplace(name, 4 + variableCount++).first;
    columns.emplace_back(cell, known->second);
    variables = true;
  }
  // Both passes over the sections come here: the remark is made once.
  const std::string remark = OvString::Format("No variables found in RAWDATA section %s\n", rawDataName).GetString();
  if ((cells < 3 || !variables) && m_warnings.find(remark) == std::string::npos) m_warnings += remark;
  return true;
}

// An error from opening, or from an earlier Read, is returned unchanged without touching the sink.
int BrooksideXML::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (!sink) return m_nStatus = StatusWrongMode;
  try {
    // Exceptions thrown on the way, such as a missing column from GetColumn, become a raw-data
    // error with their text as detail.
    return ReadRows(sink);
  } catch (const Exception& e) {
    m_detail = e.Why().GetString();
    return m_nStatus = StatusRawDataError;
  } catch (...) {
    return m_nStatus = StatusUnknownError;
  }
}

int BrooksideXML::ReadRows(ReadSpreadSheetData* sink) {
  // Every counted interval must fit its section, and all of them together
  // the sections they read: no claimed range sizes the table beyond its data.
  long long rowCount = 0;
  // Lines in all the sections used. Each section is added once, however many wafers refer to it;
  // counted remembers the names.
  long long availableLines = 0;
  std::set<CString, NoCaseLess> counted;
  for (const WaferInfo& wafer : m_wafers) {
    const CString& name = wafer.attributes[RawDataName];
    const auto section = m_rawData.find(name);
    // A missing section fails with its own message below.
    if (section == m_rawData.end()) continue;
    // Includes the header and any lines before it, so this is an upper limit for the rows, not
    // their exact number.
    const long long lines = BufferReader::CountLines(section->second);
    if (counted.insert(name).second) availableLines += lines;
    for (const IntervalInfo& interval : wafer.intervals) {
      if (interval.skip) continue;
      // Both ends count: rows 5 to 9 are five rows. Widened first so that extreme values cannot
      // overflow an int.
      const long long rows = static_cast<long long>(interval.toRow) - interval.fromRow + 1;
      if (interval.fromRow > interval.toRow || rows > lines) {
        m_detail = OvString::Format("The interval %s of wafer %s claims rows %d to %d, more than RAWDATA section '%s' "
                                    "holds.",
                                    interval.name.GetString(), wafer.waferId.GetString(), interval.fromRow,
                                    interval.toRow, name.GetString())
                       .GetString();
        return m_nStatus = StatusRawDataError;
      }
      rowCount += std::max(rows, 0LL);
    }
  }
  // Intervals may each fit and still claim too much together: in a section of 100 lines, rows 1 to
  // 60 and 30 to 90 claim 60 and 61, and 121 is refused.
  if (rowCount > availableLines) {
    m_detail = "The intervals claim more rows than the RAWDATA sections hold.";
    return m_nStatus = StatusRawDataError;
  }

  // Entered here so that the heading loop writes it like a variable. It is not in variableCount,
  // as it is one of the three fixed columns.
  m_variables.emplace(CString("Time"), 3);
  int variableCount = 0;
  BufferReader reader;
  std::list<std::pair<int, int>> columns;
  int phaseColumn = -1;
  const CString* current = nullptr;
  // First pass: only the headers are read, to know all variables before the size is announced and
  // the headings are written.
  for (const WaferInfo& wafer : m_wafers) {
    const CString& name = wafer.attributes[RawDataName];
    // Comparing with the previous wafer is enough, because the wafers are sorted by section name.
    if (current && current->CompareNoCase(name.GetString()) == 0) continue;
    current = &name;
    if (!InitNextBuffer(reader, variableCount, columns, name.GetString(), phaseColumn)) return m_nStatus;
  }
  // Three fixed columns and one heading row come on top: 2 variables and 10 claimed rows make 5
  // columns and 11 rows.
  sink->SetDataSize(variableCount + 3, static_cast<int>(rowCount + 1));
  // The sink names the next row it wants after the given one, so the headings are written only if
  // it asks for row 1.
  if (sink->GetNextRow(0) == 1) {
    for (const auto& [variable, column] : m_variables) sink->Set(column, 1, variable.GetString());
    sink->Set(1, 1, "Wafer (Batch)");
    sink->Set(2, 1, "Interval (Phase)");
  }
  int wanted = sink->GetNextRow(1);

  // The table row the next data line would take; row 1 is the heading.
  int counter = 2;
  current = nullptr;
  long long lastRowNumber = 0;
  for (const WaferInfo& wafer : m_wafers) {
    const CString& name = wafer.attributes[RawDataName];
    if (!current || current->CompareNoCase(name.GetString()) != 0) {
      current = &name;
      // Second pass: sets the reader back to just after this section's header and rebuilds the
      // cell list, as the same variable may stand in a different cell here.
      if (!InitNextBuffer(reader, variableCount, columns, name.GetString(), phaseColumn)) return m_nStatus;
      // Row numbers start over in each section. Starting from 0 also means that the first one must
      // be at least 1.
      lastRowNumber = 0;
    }
    for (const IntervalInfo& interval : wafer.intervals) {
      if (interval.skip) continue;
      // Continues where the previous interval stopped; the reader is not set back between
      // intervals or wafers of one section, which is why both were sorted by row.
      for (;;) {
        if (!reader.NextLine()) {
          // The section ended before the interval's last row was reached.
          m_detail = OvString::Format("Unexpected EOF in RAWDATA section '%s'.", name.GetString()).GetString();
          return m_nStatus = StatusRawDataError;
        }
        const long long rowNumber = BrooksideRowNumber(reader.GetColumn(2));
        // Row numbers must rise strictly, though gaps are allowed. A cell that does not start with
        // a number reads as 0 and is caught here as well.
        if (rowNumber <= lastRowNumber) {
          m_detail =
              OvString::Format("Row numbers are not increasing in RAWDATA section '%s'.", name.GetString()).GetString();
          return m_nStatus = StatusRawDataError;
        }
        lastRowNumber = rowNumber;
        // Lines before the interval belong to no wanted range and take no table row.
        if (rowNumber < interval.fromRow) continue;
        if (counter != wanted) {
          // A row the sink did not ask for still uses up its number, so the rows after it keep
          // their places.
          ++counter;
        } else if (rowNumber <= interval.toRow) {
          sink->Set(1, counter, wafer.tableWaferId.GetString());
          if (phaseColumn == -1)
            sink->Set(2, counter, interval.number.GetString());
          else if (phaseColumn > 0)
            sink->Set(2, counter, reader.GetColumn(phaseColumn));
          // Each cell text is handed over before the next GetColumn call overwrites the buffer.
          // Table columns absent from this section are not set for the row.
          for (const auto& [cell, column] : columns) sink->Set(column, counter, reader.GetColumn(cell));
          // Asked with the row just written, before the counter moves on.
          wanted = sink->GetNextRow(counter);
          ++counter;
        }
        if (rowNumber >= interval.toRow) break;
      }
    }
  }
  return m_nStatus = 0;
}

// The extension text ends in two zero bytes, the one written out and the literal's own.
BrooksideXMLFactory::BrooksideXMLFactory()
    : SprFileFactory("Brookside Ver. 2.6 XML File", "Brookside Ver. 2.6 XML Files (*.xml)", nullptr, 1, ".xml\0",
                     false, true, true, true, false) {}

// Judges by the extension alone, in any case, without opening the file. Many other XML files share
// it, so the answer is no more than Likely; BrooksideXML::IsMyKindOfFile does the check of the
// content.
SprFileFactory::MyKindOfFile BrooksideXMLFactory::IsMyKindOfFile(const char* path) {
  return OvGetFileExtension(path ? path : "").CompareNoCase("xml") == 0 ? Likely : CannotTell;
}

// Gives a new reader with nothing opened; an Open must come before its Read can deliver anything
// from a document.
SpreadsheetFile* BrooksideXMLFactory::NewSpreadsheetFile() { return new BrooksideXML; }
