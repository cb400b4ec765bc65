/*
 * Turns a DOM tree into XML text by driving the Xerces serializer over a format target that passes
 * the encoded bytes on to a stream or a CString. Both WriteXMLFile overloads build their target on
 * the stack and hand it to Serialize, which checks the depth of the tree, configures a writer and
 * runs it. Library exceptions of the XML and DOM kinds end there as a false result.
 */
#include "utilities/config/WriteXMLFile.h"

#include <cstring>
#include <memory>

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUniDefs.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "utilities/config/SafeXMLParser.h"

using namespace xercesc;

// The stream is held by reference and has to outlive the target.
DOMSerializerFormatTarget::DOMSerializerFormatTarget(std::ostream& stream) : m_stream(stream) {}

void DOMSerializerFormatTarget::writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                                           XMLFormatter* const) {
  m_stream.write(reinterpret_cast<const char*>(toWrite), static_cast<std::streamsize>(count));
}

CStringFormatTarget::CStringFormatTarget(CString& text) : m_text(text) {}

// The serializer delivers its output in chunks, and each call appends one of them. A chunk is
// taken up to its first zero byte: for the five bytes "ab\0cd" memchr finds offset 2, so n is 2
// and "ab" is appended.
void CStringFormatTarget::writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                                     XMLFormatter* const) {
  const char* bytes = reinterpret_cast<const char*>(toWrite);
  const void* zero = std::memchr(bytes, 0, count);
  const std::size_t n = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes) : count;
  m_text.Append(bytes, static_cast<int>(n));
}

namespace {

// Serializer and output objects belong to the library's memory manager, so unique_ptr must give
// them back through release() instead of delete.
struct SerializerRelease {
  void operator()(DOMLSSerializer* s) const { s->release(); }
};
struct OutputRelease {
  void operator()(DOMLSOutput* o) const { o->release(); }
};

// encoding null keeps the serializer's choice: the document's declared
// encoding, else the one it was read in, else UTF-8.
// The deepest nesting below node, counted without recursion; stops once it
// passes limit.
unsigned NestingDepth(const DOMNode* node, unsigned limit) {
  unsigned depth = 0, deepest = 0;
  const DOMNode* at = node->getFirstChild();
  if (at) depth = 1;
  // The walk goes down to a first child, else on to the next sibling, else up until an ancestor
  // has one; depth 0 means it is back at node. For a node with children a and c, where a holds b,
  // depth runs 1, 2, 1, 1, 0 and the result is 2.
  while (at && depth != 0) {
    if (depth > deepest) deepest = depth;
    if (deepest > limit) return deepest;
    if (const DOMNode* child = at->getFirstChild()) {
      at = child;
      ++depth;
      continue;
    }
    while (at && depth != 0 && !at->getNextSibling()) {
      at = at->getParentNode();
      --depth;
    }
    if (at && depth != 0) at = at->getNextSibling();
  }
  return deepest;
}

bool Serialize(XMLFormatTarget& target, const DOMNode* node, bool prettyPrint, const XMLCh* encoding) {
  static const XMLCh kLS[] = {chLatin_L, chLatin_S, chNull};
  // The library's writer descends by recursion: a tree deeper than any
  // document the system reads is not written at all.
  if (node && NestingDepth(node, SafeXMLParser::MaxDepth + 1) > SafeXMLParser::MaxDepth + 1) return false;
  DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(kLS);
  if (!implementation || !node) return false;
  try {
    std::unique_ptr<DOMLSSerializer, SerializerRelease> writer(
        static_cast<DOMImplementationLS*>(implementation)->createLSSerializer(XMLPlatformUtils::fgMemoryManager));
    writer->setNewLine(nullptr);
    DOMConfiguration* config = writer->getDomConfig();
    // Setting a parameter the library does not support throws a DOMException, which would end the
    // whole write with false, so each one is asked for first.
    if (config->canSetParameter(XMLUni::fgDOMWRTSplitCdataSections, true))
      config->setParameter(XMLUni::fgDOMWRTSplitCdataSections, true);
    if (config->canSetParameter(XMLUni::fgDOMWRTDiscardDefaultContent, true))
      config->setParameter(XMLUni::fgDOMWRTDiscardDefaultContent, true);
    if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, prettyPrint))
      config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, prettyPrint);

    std::unique_ptr<DOMLSOutput, OutputRelease> output(
        static_cast<DOMImplementationLS*>(implementation)->createLSOutput(XMLPlatformUtils::fgMemoryManager));
    output->setEncoding(encoding);
    output->setByteStream(&target);
    return writer->write(node, output.get());
  } catch (const XMLException&) {
    return false;
  } catch (const DOMException&) {
    return false;
  }
}

}  // namespace

// With no encoding forced, the bytes in the stream follow the document's own encoding.
bool WriteXMLFile(std::ostream& stream, const DOMNode* node, bool prettyPrint) {
  DOMSerializerFormatTarget target(stream);
  return Serialize(target, node, prettyPrint, nullptr);
}

bool WriteXMLFile(CString& text, const DOMNode* node, bool prettyPrint) {
  // The program's text is UTF-8, so a text target is always written in it,
  // whatever encoding the document was read in.
  static const XMLCh kUtf8[] = {chLatin_U, chLatin_T, chLatin_F, chDash, chDigit_8, chNull};
  CStringFormatTarget target(text);
  return Serialize(target, node, prettyPrint, kUtf8);
}
