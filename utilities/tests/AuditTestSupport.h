/*
 * Lets a test run an audit trail wholly in memory and then inspect the result. A trail saves
 * through a MemoryStreamSource, whose output streams put their bytes into a shared map when they
 * are deleted, or which can be set to give no stream or one that refuses its bytes. StoredTrail
 * takes saved XML, or saves a live trail itself, and parses it into a separate DOM, so checks see
 * what was stored and not the trail's own state. TrailListener and ScopedUser register in their
 * constructors and undo that in their destructors, so both are meant to live on the stack.
 */
#pragma once
// Shared pieces of the audit-trail tests: an in-memory stream source, the
// trail's document read back as a DOM, a listener that records broadcasts
// and a scripted user for the scope of a test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "utilities/audit/AuditTrail.h"
#include "utilities/audit/AuditTrailDocument.h"
#include "utilities/config/XMLInputSource.h"
#include "utilities/config/XMLText.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "utilities/usercomm/UserComm.h"

namespace audittest {

// A sink that refuses every byte, as a full disk would.
class RefusingBuffer : public std::streambuf {
protected:
  // Single characters arrive here and blocks in xsputn; both must refuse, or some of the output
  // would get through. The stream turns either refusal into its bad state.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

class MemoryStreamSource;

// Hands what was written back to its source when deleted, as a source's
// output stream does.
class CommittingStream : public std::ostream {
public:
  // The base class is constructed before m_buffer, which works because std::ostream just stores
  // the buffer's address at this point. The map is held by reference and must outlive the stream.
  CommittingStream(std::map<std::string, std::string>& streams, const std::string& name)
      : std::ostream(&m_buffer), m_streams(streams), m_name(name) {}
  // The entry is replaced as a whole, and nothing shows in the map until the stream is deleted. A
  // test that looks earlier still sees the old content.
  ~CommittingStream() override { m_streams[m_name] = m_buffer.str(); }

private:
  std::stringbuf m_buffer;
  std::map<std::string, std::string>& m_streams;
  std::string m_name;
};

class RefusingStream : public std::ostream {
public:
  RefusingStream() : std::ostream(&m_buffer) {}

private:
  RefusingBuffer m_buffer;
};

class MemoryStreamSource : public OvStreamSource {
public:
  enum WriteMode { Writes, NoStream, FailingStream };

  // Mutable because the const methods of the stream source interface change it.
  mutable std::map<std::string, std::string> streams;
  WriteMode writeMode = Writes;
  mutable std::vector<std::string> deleted;

  void DeleteSource(const char* name) const override {
    // The name is recorded even when no such stream exists, so the list shows the requests and not
    // the successes.
    deleted.push_back(name);
    streams.erase(name);
  }
  bool StreamExists(const char* name) const override { return streams.count(name) > 0; }
  std::istream* GetIStream(const char* name) const override {
    auto found = streams.find(name);
    // The caller owns the returned stream. It reads a copy of the bytes, so a later write under
    // the same name does not disturb it.
    return found == streams.end() ? nullptr : new std::istringstream(found->second);
  }
  std::iostream* GetIOStream(const char*) const override { return nullptr; }
  bool CleanUp() override { return false; }
  OvStreamSource* GetStreamSource(const char*) const override { return nullptr; }
  std::iostream* GetTempIOStream(const char*) const override { return nullptr; }
  std::ostream* GetTempOStream(const char*) const override { return nullptr; }
  std::ostream* GetOStream(const char* name) const override {
    switch (writeMode) {
      case NoStream: return nullptr;
      // Unlike NoStream, opening succeeds here and the failure appears at the first write, so the
      // two ways a save can fail are tested apart.
      case FailingStream: return new RefusingStream();
      default: return new CommittingStream(streams, name);
    }
  }
  const char* GetFirstStreamName() const override { return nullptr; }
  const char* GetNextStreamName() const override { return nullptr; }
  const char* GetStreamFileName() const override { return "memory"; }
  CString GetSourceFileName() const override { return CString("memory"); }
  bool IsReadOnly() const override { return writeMode != Writes; }
};

// The trail as stored, read back into a DOM of its own.
class StoredTrail {
public:
  explicit StoredTrail(const std::string& xml) : m_xml(xml) {
    std::istringstream in(xml);
    IStreamInputSource source(in);
    m_document.Parse(source);
  }
  explicit StoredTrail(AuditTrail& trail) : StoredTrail(Text(trail)) {}

  // A failed save is reported as a test failure, but the text written so far is still returned and
  // parsed.
  static std::string Text(AuditTrail& trail) {
    std::ostringstream out;
    EXPECT_TRUE(trail.Save(out));
    return out.str();
  }

  xercesc::DOMElement* Root() const { return m_document.GetRoot(); }
  std::vector<xercesc::DOMElement*> Elements(const xercesc::DOMNode* parent) const {
    std::vector<xercesc::DOMElement*> found;
    // Accepting null lets a lookup that found nothing, such as a missing "Events" child, give an
    // empty list instead of a crash.
    if (!parent) return found;
    for (xercesc::DOMNode* c = parent->getFirstChild(); c; c = c->getNextSibling())
      if (c->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) found.push_back(static_cast<xercesc::DOMElement*>(c));
    return found;
  }
  std::vector<xercesc::DOMElement*> Sessions() const { return Elements(Root()); }
  // The "Event" elements directly below a session's (or event's) "Events".
  std::vector<xercesc::DOMElement*> Events(const xercesc::DOMNode* owner) const {
    return Elements(AuditTrailDocument::FindChild(owner, "Events"));
  }
  static std::string Attribute(const xercesc::DOMElement* element, const char* name) {
    return XMLToCString(element->getAttribute(TranscodedText(name))).str();
  }
  // Needed beside Attribute, since the DOM returns an empty string both for a missing attribute
  // and for an empty one.
  static bool HasAttribute(const xercesc::DOMElement* element, const char* name) {
    return element->hasAttribute(TranscodedText(name));
  }
  // An event's own text (its first child when that is text).
  static std::string EventText(const xercesc::DOMElement* event) {
    const xercesc::DOMNode* first = event->getFirstChild();
    if (!first || first->getNodeType() != xercesc::DOMNode::TEXT_NODE) return std::string();
    return XMLToCString(first->getNodeValue()).str();
  }
  static std::string Details(const xercesc::DOMElement* event) {
    return AuditTrailDocument::TextOf(AuditTrailDocument::FindChild(event, "Details")).str();
  }
  const std::string& Xml() const { return m_xml; }
  const AuditTrailDocument& Document() const { return m_document; }
  int FailedSessions() const { return m_document.CountFailedSessions(); }

private:
  std::string m_xml;
  AuditTrailDocument m_document;
};

// Records every message sent by trails, in order.
class TrailListener : public ConstructDestructMessage {
public:
  TrailListener() { IWantToKnow(AuditTrail::GetClassID(), this, 0xFFFFFFFFu); }
  ~TrailListener() override { IAmAnonymous(); }
  void CDMessage(int message, ClassID*, ConstructDestructMessageWrapper* wrapper) override {
    messages.push_back(message);
    // Pushed in step with messages, so the same index in both vectors describes one broadcast. A
    // message without a wrapper gets a null sender, which keeps the two aligned.
    senders.push_back(wrapper ? wrapper->sender : nullptr);
  }
  int Count(int message) const {
    int n = 0;
    for (int m : messages) n += m == message ? 1 : 0;
    return n;
  }
  std::vector<int> messages;
  std::vector<ConstructDestructMessage*> senders;
};

// A scripted user on the calling thread for the scope of a test.
class ScopedUser {
public:
  // Members are initialised in the order they are declared, so user must stay declared before
  // previous: SetUserComm is called with it.
  ScopedUser() : user(new ScriptedUserComm()), previous(UserComm::SetUserComm(user)) {}
  // SetUserComm returns the object it displaces, here the scripted one, which is then deleted.
  // Nested scopes must therefore end in reverse order.
  ~ScopedUser() { delete UserComm::SetUserComm(previous); }
  // A copy would restore the previous user and delete the current one a second time.
  ScopedUser(const ScopedUser&) = delete;
  ScopedUser& operator=(const ScopedUser&) = delete;

  const std::vector<ScriptedUserComm::Entry>& Entries() const { return user->GetEntries(); }

  ScriptedUserComm* user;

private:
  UserComm* previous;
};

}  // namespace audittest
