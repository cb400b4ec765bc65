/*
 * Keeps a log of sessions and their events in an XML document, stored either in a stream source
 * or, when none is set, in a file. BeginSession opens a session, AddEvent fills it and EndSession
 * signs and closes it; the log reaches storage only through a save. Events are dropped while no
 * session is open or logging is off, so a session must be begun first. Listeners hear of changes
 * by broadcast, and a log that cannot be read is replaced in memory by a fresh one.
 */
#include "utilities/audit/AuditTrail.h"

#include <fstream>
#include <istream>
#include <ostream>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include "utilities/Exception.h"
#include "utilities/audit/AuditTrailDocument.h"
#include "utilities/config/XMLInputSource.h"
#include "utilities/config/XMLText.h"
#include "utilities/files/FNClass.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/files/ShFStream.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/usercomm/UserComm.h"

using namespace xercesc;

namespace {

const char kNotInitialized[] = "Not Initialized";
const char kCleared[] = "Audit Trail cleared.";
// This text and the next are compared with the last event of a loaded trail, so changing either
// stops it from being recognized in trails already stored.
const char kTrailOff[] = "The Audit Trail is currently OFF.";
const char kTurnedOff[] = "Audit Trail turned off.";

// Not owned: SetInstance only stores the pointer, and the destructor withdraws it if it is still
// the registered one.
AuditTrail* gInstance = nullptr;

// One callback serves all trails. As a function-local static it is constructed on first use, so it
// does not depend on the initialization order of other globals.
AuditTrail::Callback& StoredCallback() {
  static AuditTrail::Callback callback;
  return callback;
}

CString NativePath(const char* path) {
  CString native(path);
  native.Replace('\\', '/');
  return native;
}

// The stylesheet beside a file: the file's name and extension replaced.
CString StylesheetBeside(const char* path) {
  // With "logs/run.xml" the result is "audit_trail.xsl" in the same "logs" directory.
  CString drive, directory, name, extension;
  OvSplitPath(path, &drive, &directory, &name, &extension);
  return OvMakePath(drive, directory, "audit_trail", ".xsl");
}

}  // namespace

// ---- Construction and configuration ----------------------------------------

AuditTrail::AuditTrail(ConfigurationSection* section)
    : m_document(new AuditTrailDocument),
      m_modified(false),
      m_settings(section),
      m_source(nullptr),
      m_fileMissing(false) {
  // Only this constructor switches logging on itself; the other two leave the setting as
  // m_settings has it.
  m_settings.SetLogEvents(1);
}

AuditTrail::AuditTrail(const char* path, const char* projectName, ConfigurationSection* section)
    : m_document(new AuditTrailDocument),
      m_trailName(path),
      m_projectName(projectName),
      m_modified(false),
      m_settings(section),
      m_source(nullptr),
      m_fileMissing(false) {}

AuditTrail::AuditTrail(OvStreamSource* source, const char* folder, const char* streamName,
                       const char* projectName, ConfigurationSection* section)
    : m_document(new AuditTrailDocument),
      m_trailName(streamName),
      m_projectName(projectName),
      m_modified(false),
      m_settings(section),
      m_source(source),
      m_folder(folder),
      m_fileMissing(false) {}

AuditTrail::~AuditTrail() {
  if (gInstance == this) gInstance = nullptr;
}

void AuditTrail::Init(OvStreamSource* source, const char* trailName, const char* projectName,
                      const char* folder, ConfigurationSection* section) {
  // Unlike UpdateConfiguration, this also takes over a null source, which switches the trail to
  // file storage. Only a null section leaves the present one in place.
  m_source = source;
  m_trailName = trailName;
  m_projectName = projectName;
  m_folder = folder;
  if (section) m_settings.SetConfigurationSection(section);
}

void AuditTrail::UpdateConfiguration(OvStreamSource* source, const char* trailName, const char* projectName,
                                     const char* folder, ConfigurationSection* section) {
  // A null argument means "keep the present value", so a trail that uses a source cannot be turned
  // back to a file here; Init can do that.
  if (source) m_source = source;
  if (trailName) m_trailName = trailName;
  if (projectName) m_projectName = projectName;
  if (folder) m_folder = folder;
  if (section) m_settings.SetConfigurationSection(section);
}

ClassID* AuditTrail::GetClassID() {
  static ClassID id("AuditTrail");
  return &id;
}

ClassID* AuditTrail::IsClass(int level) const {
  // Level 0 answers for this class and each higher level goes one base further up: level 1 becomes
  // level 0 in ConstructDestructMessage.
  if (level <= 0) return GetClassID();
  return ConstructDestructMessage::IsClass(level - 1);
}

AuditTrail* AuditTrail::GetInstance() { return gInstance; }

void AuditTrail::SetInstance(AuditTrail* trail) {
  // Sent before the pointer is switched, so a listener that calls GetInstance during this
  // broadcast still gets the previous trail.
  if (trail) trail->BroadCast(MessageChanged, 0, nullptr);
  gInstance = trail;
}

void AuditTrail::SetCallback(Callback callback) { StoredCallback() = std::move(callback); }

// ---- Sessions and events ----------------------------------------------------

void AuditTrail::BeginSession() {
  DOMElement* root = m_document->GetRoot();
  // A second call while a session is open changes nothing and broadcasts nothing.
  if (m_document->GetOpenSession() || !root) return;
  try {
    DOMDocument* document = m_document->GetDocument();
    const std::int64_t now = AuditTrailDocument::Now();
    CString application;
    application.Format("%s %s", OvSystemInfo::GetApplicationName().GetString(),
                       OvSystemInfo::GetApplicationVersion(OvSystemInfo::VersionAuto).GetString());

    // Attributes are set in ascending order of their names, the order in
    // which they are stored.
    DOMElement* session = document->createElement(u"Session");
    AuditTrailDocument::SetAttribute(session, "Application", application);
    AuditTrailDocument::SetAttribute(session, "Date", AuditTrailDocument::FormatDate(now));
    AuditTrailDocument::SetAttribute(session, "Project",
                                     m_projectName.IsEmpty() ? kNotInitialized : m_projectName.GetString());
    AuditTrailDocument::SetAttribute(session, "UTC", AuditTrailDocument::FormatUTC(now));
    AuditTrailDocument::SetAttribute(session, "Version", "1.0");
    root->appendChild(session);
    // Registered before its children are built, so that a failure further down still leaves an
    // open session for AddEvent to write to.
    m_document->SetOpenSession(session);

    const CString user = OvSystemInfo::GetUserNameA();
    const CString computer = OvSystemInfo::GetComputerNameA();
    // The computer name is passed in the form of a server name, with two leading backslashes:
    // "PC1" becomes "\\PC1".
    const CString domain = OvSystemInfo::GetDomainName(CString("\\\\") + computer);
    DOMElement* userElement = document->createElement(u"User");
    AuditTrailDocument::SetAttribute(userElement, "Computer", computer);
    if (!domain.IsEmpty()) AuditTrailDocument::SetAttribute(userElement, "Domain", domain);
    AuditTrailDocument::SetAttribute(userElement, "User", user);
    session->appendChild(userElement);

    CString extended = m_settings.GetExtendedUserInfo();
    // The callback runs only if the setting is empty, prompting is on and a callback was set. It
    // returns nothing that is used here: it has to store the answer in this trail's settings,
    // which are read again afterwards.
    if (extended.IsEmpty() && m_settings.GetPromptForExtendedUserInfo() && StoredCallback()) {
      StoredCallback()(this, ExtendedUserInfoRequest);
      extended = m_settings.GetExtendedUserInfo();
    }
    userElement->appendChild(document->createTextNode(TranscodedText(extended)));
    // Events follows User, and EndSession appends CheckSum after both.
    // LoadAndUpdateLogEventsFromData relies on Events standing directly before the last child.
    session->appendChild(document->createElement(u"Events"));
  } catch (const DOMException&) {
    // The session stays incomplete; events still go to it where they can.
  }
  // Sent even if building the session failed part-way, since the session may already be open.
  BroadCast(MessageSessionBegun, 0, nullptr);
}

void AuditTrail::AddEvent(const char* text, const char* details, AuditTrail* subTrail) {
  DOMElement* session = m_document->GetOpenSession();
  if (!m_settings.GetLogEvents() || !session) return;
  try {
    CString eventText(text);
    CString eventDetails(details);
    // Line ends are reduced to a line feed, so "a\r\nb" is stored as "a\nb".
    eventText.Remove('\r');
    eventDetails.Remove('\r');

    DOMDocument* document = m_document->GetDocument();
    DOMElement* events = AuditTrailDocument::FindChild(session, "Events");
    if (!events) {
      // A session whose building failed part-way still keeps its events.
      events = document->createElement(u"Events");
      session->appendChild(events);
    }
    DOMElement* event = document->createElement(u"Event");
    AuditTrailDocument::SetTimeAttributes(event, AuditTrailDocument::Now());
    events->appendChild(event);
    // The text has to be the event's first child, ahead of Details, because
    // LoadAndUpdateLogEventsFromData reads it from there.
    event->appendChild(document->createTextNode(TranscodedText(eventText)));
    DOMElement* detailsElement = document->createElement(u"Details");
    event->appendChild(detailsElement);
    if (!eventDetails.IsEmpty()) detailsElement->appendChild(document->createTextNode(TranscodedText(eventDetails)));

    // Nests the events of the other trail's open session inside this event. A DOM node belongs to
    // its own document, so a deep copy is imported and the other trail keeps its events. Its user
    // and session attributes are not taken along.
    if (subTrail) {
      const DOMElement* subSession = subTrail->m_document->GetOpenSession();
      const DOMElement* subEvents = AuditTrailDocument::FindChild(subSession, "Events");
      if (subEvents) event->appendChild(document->importNode(subEvents, true));
    }

    // A signature made before this event no longer matches the session's content, so it is
    // removed; EndSession computes a new one.
    DeleteCheckSum();
    m_modified = true;
    // A trail with neither a source nor a name has no place of storage, and its events are added
    // without a broadcast.
    if (m_source || !m_trailName.IsEmpty()) BroadCast(MessageEventAdded, 0, nullptr);
  } catch (const DOMException&) {
    // The event is left as far as it could be built.
  }
}

void AuditTrail::EndSession() {
  DOMElement* session = m_document->GetOpenSession();
  if (!session) return;
  try {
    DOMDocument* document = m_document->GetDocument();
    const std::int64_t now = AuditTrailDocument::Now();
    DOMElement* checkSum = document->createElement(u"CheckSum");
    AuditTrailDocument::SetTimeAttributes(checkSum, now);
    AuditTrailDocument::SetAttribute(checkSum, "Version", "1.0");
    // Computed while the session is still the open one and before the new CheckSum element is
    // attached, so the signature does not cover itself.
    DOMText* signature = document->createTextNode(TranscodedText(ComputeSessionSignature(true, -1)));
    DOMNode* last = session->getLastChild();
    if (AuditTrailDocument::IsElementNamed(last, "CheckSum")) {
      // replaceChild hands back the detached old node, and release gives its memory back to the
      // document; without it the node would stay allocated as long as the document.
      session->replaceChild(checkSum, last)->release();
    } else {
      session->appendChild(checkSum);
    }
    checkSum->appendChild(signature);
  } catch (const DOMException&) {
    // An unsigned session fails the next check, which is what it should do.
  }
  // The session is closed even if signing failed. This comes before the broadcast, so listeners
  // already find no open session.
  m_document->SetOpenSession(nullptr);
  BroadCast(MessageSessionEnded, 0, nullptr);
}

bool AuditTrail::EndSessionAndSave() {
  EndSession();
  return Save();
}

bool AuditTrail::BeginSessionAndVerifySignature() {
  // The session must be open before the check, because VerifySignature records a failure with
  // AddEvent, which drops events without a session.
  BeginSession();
  CString message;
  if (VerifySignature(&message)) return true;
  // Added after the event was recorded, so this hint appears only in the message to the user and
  // not in the trail itself.
  message += " See the Audit Trail for details.";
  UserComm::GetUserComm()->InformUser(message, "AuditTrail", 0);
  return false;
}

bool AuditTrail::VerifySignature(CString* message) {
  // With logging off nothing is checked and the result is true, so true does not prove that the
  // signatures match.
  if (!m_settings.GetLogEvents()) return true;
  const int failed = m_document->CountFailedSessions();
  if (failed == 0) return true;
  CString text;
  text.Format("The digital signature for %d of the previous sessions in the Audit Trail could not be verified.",
              failed);
  if (message) *message = text;
  AddEvent(text, nullptr, nullptr);
  return false;
}

void AuditTrail::SetProject(const char* name) {
  if (!name) return;
  // The name is kept even if logging is off or no session is open, so the next BeginSession uses
  // it. Only a change to an open session marks the trail as modified and is broadcast.
  m_projectName = name;
  DOMElement* session = m_document->GetOpenSession();
  if (!m_settings.GetLogEvents() || !session) return;
  try {
    AuditTrailDocument::SetAttribute(session, "Project", name);
  } catch (const DOMException&) {
    return;
  }
  m_modified = true;
  BroadCast(MessageProjectChanged, 0, nullptr);
}

// The index applies only if current is false, and counts closed sessions from 0. With three of
// them, 2 or any negative index selects the last, while 3 gives an empty string.
CString AuditTrail::ComputeSessionSignature(bool current, int index) const {
  if (current) return AuditTrailDocument::ComputeSignature(m_document->GetOpenSession());
  const std::vector<DOMNode*> sessions = m_document->GetClosedSessions();
  if (sessions.empty()) return CString();
  if (index < 0) return AuditTrailDocument::ComputeSignature(sessions.back());
  if (static_cast<std::size_t>(index) >= sessions.size()) return CString();
  return AuditTrailDocument::ComputeSignature(sessions[static_cast<std::size_t>(index)]);
}

void AuditTrail::DeleteCheckSum() {
  DOMElement* session = m_document->GetOpenSession();
  if (!session) return;
  DOMNode* last = session->getLastChild();
  if (AuditTrailDocument::IsElementNamed(last, "CheckSum")) session->removeChild(last)->release();
}

// ---- Storage and state ------------------------------------------------------

void AuditTrail::Load() {
  CString error;
  // Cleared only once parsing has finished, so each exception caught below leads to the fresh
  // start at the end.
  bool failed = true;
  try {
    if (m_source) {
      std::unique_ptr<std::istream> stream(m_source->GetIStream(m_trailName));
      // A missing stream, like a missing file below, is no error: the method returns without a
      // message and leaves the document as it was.
      if (!stream) return;
      IStreamInputSource input(*stream);
      m_document->Parse(input);
    } else {
      const CString path = NativePath(m_trailName);
      if (FileExist(path) == 0) {
        m_fileMissing = true;
        return;
      }
      std::ifstream file(path.GetString(), std::ios::binary);
      if (!file.is_open()) throw Exception(CString("The file ") + path + " could not be opened.");
      IStreamInputSource input(file);
      // The system id gives the parser a name for the input, which it uses to report positions and
      // to resolve relative references.
      input.setSystemId(TranscodedText(path));
      m_document->Parse(input);
    }
    failed = false;
  } catch (const XMLException& e) {
    error = XMLToCString(e.getMessage());
  } catch (const SAXException& e) {
    error = XMLToCString(e.getMessage());
  } catch (const OutOfMemoryException&) {
    error = "Out of memory";
  } catch (const DOMException& e) {
    error.Format("Message: %s", XMLToCString(e.getMessage()).GetString());
  } catch (const Exception& e) {
    error.Format("Message: %s", e.Why().GetString());
  } catch (...) {
    // Also takes standard exceptions, as Exception is not related to them.
    error = "Unspecified error. ";
  }
  if (!failed) return;

  CString text;
  text.Format(
      "An error occurred while loading the Audit Trail. To prevent further problems, the Audit Trail will be "
      "cleared.\n\nDetails: %s",
      error.GetString());
  UserComm::GetUserComm()->FatalError(text, "Audit Trail");
  // What could not be read stays where it is stored until the new trail is
  // saved over it; the trail in memory starts afresh.
  StartAfresh();
}

void AuditTrail::LoadAndUpdateLogEventsFromData() {
  Load();
  const DOMElement* root = m_document->GetRoot();
  // Walks backwards from the end. In a finished session with the children User, Events and
  // CheckSum, the last child is CheckSum, the one before it is Events, and the last entry there is
  // the latest event. If a step finds nothing, the logging setting stays as it is.
  const DOMNode* session = root ? root->getLastChild() : nullptr;
  const DOMNode* last = session ? session->getLastChild() : nullptr;
  const DOMNode* events = last ? last->getPreviousSibling() : nullptr;
  const DOMNode* lastEvent = events ? events->getLastChild() : nullptr;
  const DOMNode* first = lastEvent ? lastEvent->getFirstChild() : nullptr;
  if (!first) return;
  const XMLCh* text = first->getNodeType() == DOMNode::TEXT_NODE ? first->getNodeValue() : nullptr;
  // A trail whose last event says it is off does not switch logging on; other text does. Logging
  // is never switched off here.
  if (XMLEquals(text, kTrailOff) || XMLEquals(text, kTurnedOff)) return;
  m_settings.SetLogEvents(1);
}

bool AuditTrail::WriteDocument(std::ostream& stream) const { return m_document->Write(stream); }

bool AuditTrail::WriteFile(const char* path) const {
  ShFStream file;
  file.open(NativePath(path), std::ios::out | std::ios::binary | std::ios::trunc, ShFStream::ShareReadWrite);
  if (!file.is_open() || file.fail()) return false;
  bool written = WriteDocument(file);
  // Closing writes out what is still buffered, so the stream state is tested only afterwards; a
  // full disk may show up no earlier than this.
  file.close();
  return written && !file.fail();
}

bool AuditTrail::Save() {
  bool written = false;
  if (m_source) {
    std::unique_ptr<std::ostream> stream(m_source->GetOStream(m_trailName));
    if (!stream) return false;
    written = WriteDocument(*stream);
  } else {
    if (m_trailName.IsEmpty()) return false;
    written = WriteFile(m_trailName);
  }
  // A failed write leaves the trail marked as modified. Saving to a given stream or through SaveAs
  // does not touch the mark, since the trail's own storage is not updated by them.
  if (written) m_modified = false;
  return written;
}

bool AuditTrail::Save(std::ostream& stream) { return WriteDocument(stream); }

bool AuditTrail::SaveAs(const char* path) {
  if (!path || !*path) return false;
  if (!WriteFile(path)) return false;
  const CString trailFile = GetFileName();
  // The stylesheet is an extra: the result of copying it is ignored, and SaveAs succeeds once the
  // trail itself is written.
  if (!trailFile.IsEmpty()) OvCopyFile(StylesheetBeside(trailFile), StylesheetBeside(NativePath(path)), false);
  return true;
}

void AuditTrail::Clear() {
  if (m_source) {
    m_source->DeleteSource(m_trailName);
  } else if (!m_trailName.IsEmpty()) {
    OvFile::Remove(NativePath(m_trailName));
  }
  // The stored trail is removed first, and the new one exists only in memory until it is saved.
  StartAfresh();
}

void AuditTrail::StartAfresh() {
  m_document->CreateNew();
  // AddEvent needs the session begun here, otherwise the note about clearing would be lost. With
  // logging off it is dropped anyway.
  BeginSession();
  AddEvent(kCleared, nullptr, nullptr);
}

bool AuditTrail::IsEmpty() const {
  if (!m_document->WasRead()) return true;
  const DOMElement* root = m_document->GetRoot();
  return !root || !root->hasChildNodes();
}

CString AuditTrail::GetFileName() const {
  // For a source this is the folder joined with the stream name. It serves as a path for finding
  // the stylesheet, while reading and writing go through the source by stream name alone.
  if (m_source) return OvPathAppend(m_folder, m_trailName);
  return NativePath(m_trailName);
}

void AuditTrail::BroadCastChange() { BroadCast(MessageChanged, 0, nullptr); }
