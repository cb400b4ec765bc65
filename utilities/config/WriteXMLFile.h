#pragma once
// The one routine through which the system serialises DOM trees, and the
// format targets it writes into.
#include <ostream>

#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "platform/classlib/CString.h"

// Serialises node (a whole document when it is the document node, else the
// node with its subtree) to the stream; the serializer's success flag.
bool WriteXMLFile(std::ostream& stream, const xercesc::DOMNode* node, bool prettyPrint);
// The same, appended to text.
bool WriteXMLFile(CString& text, const xercesc::DOMNode* node, bool prettyPrint);

class DOMSerializerFormatTarget : public xercesc::XMLFormatTarget {
public:
  explicit DOMSerializerFormatTarget(std::ostream& stream);
  void writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                  xercesc::XMLFormatter* const formatter) override;

private:
  std::ostream& m_stream;
};

class CStringFormatTarget : public xercesc::XMLFormatTarget {
public:
  explicit CStringFormatTarget(CString& text);
  void writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                  xercesc::XMLFormatter* const formatter) override;

private:
  CString& m_text;
};
