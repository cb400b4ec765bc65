// The live audit trail: sessions, events, signatures, broadcasts, loading
// (including damaged and hostile input), saving and exporting, over an
// in-memory stream source and over files.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <xercesc/dom/DOM.hpp>

#include "utilities/audit/AuditTrail.h"
#include "utilities/audit/AuditTrailDocument.h"
#include "utilities/config/XMLSection.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/tests/AuditTestSupport.h"
#include "utilities/tests/ConfigTestSupport.h"

using audittest::MemoryStreamSource;
using audittest::ScopedUser;
using audittest::StoredTrail;
using audittest::TrailListener;
using configtest::MapSection;
using configtest::ReadAll;
using configtest::TempDir;
using configtest::WriteAll;

namespace {

const char kStream[] = "tarvoaudit.xml";

// The settings section of a trail with event logging at the given level.
MapSection* Logging(int level) {
  // Each call makes a new section, so no two trails share one. The pointer goes straight to a
  // trail, and no caller here keeps or deletes it. Level 0 turns logging off, 1 turns it on and 2
  // makes it strict as well.
  auto* section = new MapSection;
  section->keys["LogEvents"] = std::to_string(level);
  return section;
}

// A stored trail with signed sessions, as the program writes it.
std::string SignedTrail(int sessions, const char* lastEvent = "Saved") {
  // A trail without storage records without any settings. Its sessions carry the project name "Not
  // Initialized", which the test of altered sessions searches for.
  AuditTrail trail;
  for (int i = 0; i < sessions; ++i) {
    trail.BeginSession();
    // Only the last session gets the given event: three sessions with the default hold "Opened",
    // "Opened" and "Saved".
    trail.AddEvent(i + 1 == sessions ? lastEvent : "Opened", "", nullptr);
    trail.EndSession();
  }
  return StoredTrail::Text(trail);
}

// Replaces the first (or the last) occurrence of from.
std::string Replace(std::string text, const std::string& from, const std::string& to, bool last = false) {
  const std::size_t at = last ? text.rfind(from) : text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Replacing at npos would throw. With this guard a missing text is reported as a failed
  // expectation and the text comes back unchanged.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TEST(AuditSession, SessionRecordsWhoWhenAndWhat) {
  AuditTrail trail(nullptr);
  EXPECT_TRUE(trail.GetAuditTrailSettings().GetLogEvents()) << "a trail without storage always records";
  trail.GetAuditTrailSettings().SetExtendedUserInfo(CString("Lab 4"));
  trail.BeginSession();
  trail.AddEvent("Excluded rows\r\n3 to 5", "first line\r\nsecond line\r\n", nullptr);
  // A null text for the details is allowed and still yields a Details element, one without
  // children.
  trail.AddEvent("No details", nullptr, nullptr);
  trail.EndSession();

  StoredTrail stored(trail);
  const auto sessions = stored.Sessions();
  ASSERT_EQ(sessions.size(), 1u);
  const xercesc::DOMElement* session = sessions[0];
  EXPECT_EQ(StoredTrail::Attribute(session, "Version"), "1.0");
  EXPECT_EQ(StoredTrail::Attribute(session, "Project"), "Not Initialized");
  const std::string application = (OvSystemInfo::GetApplicationName() + " " +
                                   OvSystemInfo::GetApplicationVersion(OvSystemInfo::VersionAuto)).str();
  EXPECT_EQ(StoredTrail::Attribute(session, "Application"), application);
  EXPECT_NE(StoredTrail::Attribute(session, "Date").find(" (UTC"), std::string::npos);
  EXPECT_FALSE(StoredTrail::Attribute(session, "UTC").empty());

  const auto children = stored.Elements(session);
  // The order matters as well as the number: the check of stored sessions accepts a checksum only
  // as the last child.
  ASSERT_EQ(children.size(), 3u);
  EXPECT_TRUE(XMLEquals(children[0]->getNodeName(), "User"));
  EXPECT_TRUE(XMLEquals(children[1]->getNodeName(), "Events"));
  EXPECT_TRUE(XMLEquals(children[2]->getNodeName(), "CheckSum"));
  EXPECT_EQ(StoredTrail::Attribute(children[0], "User"), OvSystemInfo::GetUserNameA().str());
  EXPECT_EQ(StoredTrail::Attribute(children[0], "Computer"), OvSystemInfo::GetComputerNameA().str());
  EXPECT_EQ(AuditTrailDocument::TextOf(children[0]), "Lab 4");
  EXPECT_EQ(StoredTrail::Attribute(children[2], "Version"), "1.0");
  EXPECT_TRUE(StoredTrail::HasAttribute(children[2], "Date"));
  EXPECT_TRUE(StoredTrail::HasAttribute(children[2], "UTC"));
  // The signature can be computed again from the finished session, because the checksum that is
  // now part of it is left out of the computation.
  EXPECT_EQ(AuditTrailDocument::TextOf(children[2]), AuditTrailDocument::ComputeSignature(session));

  const auto events = stored.Events(session);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(StoredTrail::EventText(events[0]), "Excluded rows\n3 to 5") << "carriage returns go, line feeds stay";
  EXPECT_EQ(StoredTrail::Details(events[0]), "first line\nsecond line\n");
  EXPECT_EQ(StoredTrail::EventText(events[1]), "No details");
  const auto* details = AuditTrailDocument::FindChild(events[1], "Details");
  ASSERT_NE(details, nullptr);
  EXPECT_FALSE(details->hasChildNodes());
  EXPECT_TRUE(StoredTrail::HasAttribute(events[0], "Date"));
  EXPECT_TRUE(StoredTrail::HasAttribute(events[0], "UTC"));
  EXPECT_EQ(stored.Xml().find('\r'), std::string::npos);
  // Whitespace between elements would be read back as text nodes, and a text child of the root
  // counts as a failed session.
  EXPECT_EQ(stored.Xml().find(">\n<"), std::string::npos) << "no whitespace between elements";
  EXPECT_NE(stored.Xml().find("<Session Application=\""), std::string::npos) << "attributes in ascending order";
  EXPECT_NE(stored.Xml().find("\" Date=\""), std::string::npos);
  EXPECT_EQ(stored.FailedSessions(), 0);
}

TEST(AuditSession, EventsGoOnlyToAnOpenSessionOfALoggingTrail) {
  // Before any session, and with logging off, nothing is recorded.
  AuditTrail unopened;
  const std::string empty = StoredTrail::Text(unopened);
  unopened.AddEvent("lost", "", nullptr);
  unopened.EndSession();
  EXPECT_EQ(StoredTrail::Text(unopened), empty);
  EXPECT_FALSE(unopened.IsModified());

  TempDir dir;
  AuditTrail off(dir.File("trail.xml").c_str(), "P", Logging(0));
  off.BeginSession();
  // The text is taken after BeginSession, so the comparison below shows the effect of AddEvent
  // alone.
  const std::string begun = StoredTrail::Text(off);
  off.AddEvent("lost", "", nullptr);
  EXPECT_EQ(StoredTrail::Text(off), begun);
  EXPECT_FALSE(off.IsModified());

  // BeginSession twice opens one session, EndSession twice signs it once.
  AuditTrail trail;
  trail.BeginSession();
  trail.BeginSession();
  trail.AddEvent("one", "", nullptr);
  trail.EndSession();
  trail.EndSession();
  trail.AddEvent("after the end", "", nullptr);
  StoredTrail stored(trail);
  ASSERT_EQ(stored.Sessions().size(), 1u);
  // The three children are User, Events and CheckSum; a second signing would have added a fourth.
  EXPECT_EQ(stored.Elements(stored.Sessions()[0]).size(), 3u);
  EXPECT_EQ(stored.Events(stored.Sessions()[0]).size(), 1u);
}

TEST(AuditSession, BroadcastsTellListenersOfEachChange) {
  TrailListener listener;
  MemoryStreamSource source;
  {
    // The inner block destroys the trail before the messages are compared, so the message sent on
    // destruction is among them.
    AuditTrail stored(&source, "/tmp/folder/", kStream, "P", Logging(1));
    stored.BeginSession();
    stored.AddEvent("e", "", nullptr);
    stored.SetProject("Q");
    stored.EndSession();
    stored.BroadCastChange();
  }
  // In the order of the calls above: 4 for the session begun, 8 for the event, 32 for the project,
  // 16 for the session ended, 64 for the change and 2 for the destruction.
  const std::vector<int> storedMessages = {4, 8, 32, 16, 64, 2};
  EXPECT_EQ(listener.messages, storedMessages) << "the destroyed trail is announced by the registry";

  listener.messages.clear();
  AuditTrail subTrail;
  subTrail.BeginSession();
  subTrail.AddEvent("e", "", nullptr);
  subTrail.EndSession();
  const std::vector<int> withoutStorage = {4, 16};
  EXPECT_EQ(listener.messages, withoutStorage) << "a trail without storage never broadcasts 8";

  listener.messages.clear();
  // Making a trail the current one sends 64 with that trail as the sender. Setting null sends
  // nothing, so the count below stays at 1.
  AuditTrail::SetInstance(&subTrail);
  EXPECT_EQ(AuditTrail::GetInstance(), &subTrail);
  EXPECT_EQ(listener.messages, std::vector<int>{64});
  EXPECT_EQ(listener.senders.back(), &subTrail);
  AuditTrail::SetInstance(nullptr);
  EXPECT_EQ(AuditTrail::GetInstance(), nullptr);
  EXPECT_EQ(listener.messages.size(), 1u);
  {
    // The instance is a plain pointer to a trail on the stack, so it must be reset when that trail
    // goes, or GetInstance would return a dangling pointer.
    AuditTrail gone;
    AuditTrail::SetInstance(&gone);
  }
  EXPECT_EQ(AuditTrail::GetInstance(), nullptr) << "a destroyed trail does not stay the current one";

  // The index steps up the chain of classes: 0 is the class itself, 1 its base.
  EXPECT_EQ(subTrail.IsClass(0), AuditTrail::GetClassID());
  EXPECT_EQ(subTrail.IsClass(1), ConstructDestructMessage::GetClassID());
  EXPECT_STREQ(AuditTrail::GetClassID()->GetName(), "AuditTrail");
}

TEST(AuditSession, ProjectNameGoesIntoTheOpenSessionOrTheNext) {
  AuditTrail trail;
  trail.SetProject("First.usp");
  trail.SetProject(nullptr);
  EXPECT_FALSE(trail.IsModified()) << "no session open: the name is only kept";
  trail.BeginSession();
  // With a session open, the new name replaces the one already written into that session and is
  // also kept for the next one, so both sessions show it.
  trail.SetProject("Renamed.usp");
  EXPECT_TRUE(trail.IsModified());
  trail.EndSession();
  trail.BeginSession();
  // The second session is left open on purpose, and so has no checksum when the text is taken.
  StoredTrail stored(trail);
  ASSERT_EQ(stored.Sessions().size(), 2u);
  EXPECT_EQ(StoredTrail::Attribute(stored.Sessions()[0], "Project"), "Renamed.usp");
  EXPECT_EQ(StoredTrail::Attribute(stored.Sessions()[1], "Project"), "Renamed.usp");
  EXPECT_EQ(stored.FailedSessions(), 1) << "only the open session is unsigned";

  AuditTrail named(nullptr);
  named.SetProject("Kept.usp");
  named.BeginSession();
  // The temporary trail lives until the end of the full expression, so the session taken from it
  // is still valid while its attribute is read.
  EXPECT_EQ(StoredTrail::Attribute(StoredTrail(named).Sessions().at(0), "Project"), "Kept.usp");
}

TEST(AuditSession, ExtendedUserInformationIsAskedForWhenMissing) {
  struct Case {
    bool prompt;
    const char* stored;
    int expectedCalls;
    const char* expectedText;
  };
  // The callback is asked only when prompting is on and no information is set. What it supplies
  // must reach the session that is just being begun, not the next one.
  const Case cases[] = {{true, "", 1, "supplied"}, {false, "", 0, ""}, {true, "already set", 0, "already set"}};
  for (const Case& c : cases) {
    int calls = 0;
    // The callback is shared by all trails and holds a reference to the local counter, so it is
    // removed right after BeginSession, before the counter goes out of scope.
    AuditTrail::SetCallback([&calls](AuditTrail* trail, AuditTrailCallbackType type) {
      ++calls;
      EXPECT_EQ(type, ExtendedUserInfoRequest);
      trail->GetAuditTrailSettings().SetExtendedUserInfo(CString("supplied"));
    });
    AuditTrail trail;
    trail.GetAuditTrailSettings().SetPromptForExtendedUserInfo(c.prompt);
    trail.GetAuditTrailSettings().SetExtendedUserInfo(CString(c.stored));
    trail.BeginSession();
    AuditTrail::SetCallback(nullptr);
    EXPECT_EQ(calls, c.expectedCalls) << c.stored;
    StoredTrail stored(trail);
    const auto* user = AuditTrailDocument::FindChild(stored.Sessions().at(0), "User");
    EXPECT_EQ(AuditTrailDocument::TextOf(user), c.expectedText);
  }
  // Without a callback the session is still begun.
  AuditTrail trail;
  trail.GetAuditTrailSettings().SetPromptForExtendedUserInfo(true);
  trail.BeginSession();
  EXPECT_EQ(StoredTrail(trail).Sessions().size(), 1u);
}

TEST(AuditSession, StoredTrailRoundTripsThroughTheSourceAndVerifies) {
  // Declared before the trails, because they hold a pointer to it and it must outlive them; it
  // also carries the stored text from the first trail to the second.
  MemoryStreamSource source;
  {
    AuditTrail trail(&source, "/projects/tmp/", kStream, "Batch.usp", Logging(1));
    // A stream that does not exist is no error: the trail stays empty and can be used at once.
    trail.Load();
    EXPECT_TRUE(trail.IsEmpty()) << "nothing stored yet";
    trail.BeginSession();
    trail.AddEvent("Model fitted", "2 components\r\nR2 0.93", nullptr);
    EXPECT_TRUE(trail.IsModified());
    EXPECT_TRUE(trail.EndSessionAndSave());
    EXPECT_FALSE(trail.IsModified());
    EXPECT_EQ(trail.GetFileName(), "/projects/tmp/tarvoaudit.xml");
  }
  ASSERT_EQ(source.streams.count(kStream), 1u);
  {
    ScopedUser user;
    // The folder comes without its final slash this time, and the file name below is still the
    // same: the separator is added when it is missing.
    AuditTrail trail(&source, "/projects/tmp", kStream, "Batch.usp", Logging(1));
    trail.Load();
    EXPECT_FALSE(trail.IsEmpty());
    // The session opened by this call has no checksum yet, but it is not counted as a failure;
    // only the sessions before it are checked.
    EXPECT_TRUE(trail.BeginSessionAndVerifySignature());
    EXPECT_TRUE(user.Entries().empty());
    trail.AddEvent("Reopened", "", nullptr);
    EXPECT_TRUE(trail.EndSessionAndSave());
    EXPECT_EQ(trail.GetFileName(), "/projects/tmp/tarvoaudit.xml");
  }
  StoredTrail stored(source.streams[kStream]);
  ASSERT_EQ(stored.Sessions().size(), 2u);
  EXPECT_EQ(stored.FailedSessions(), 0);
  EXPECT_EQ(StoredTrail::Details(stored.Events(stored.Sessions()[0]).at(0)), "2 components\nR2 0.93");
  EXPECT_EQ(StoredTrail::EventText(stored.Events(stored.Sessions()[1]).at(0)), "Reopened");
}

TEST(AuditSession, AlteredSessionsAreReportedOnceAndKept) {
  // The sessions hold "Opened", "Opened" and "Saved". The first replacement hits the event of
  // session 1 and the second, searching from the end, the project of session 3. Session 2 stays
  // intact, hence the 2 in the message.
  const std::string original = SignedTrail(3);
  // Two of three sessions altered: one event text, one project name.
  std::string altered = Replace(original, ">Opened<", ">Closed<");
  altered = Replace(altered, "Project=\"Not Initialized\"", "Project=\"Other\"", true);
  MemoryStreamSource source;
  source.streams[kStream] = altered;

  ScopedUser user;
  AuditTrail trail(&source, "/f/", kStream, "P", Logging(1));
  trail.Load();
  EXPECT_FALSE(trail.BeginSessionAndVerifySignature());
  const char* message =
      "The digital signature for 2 of the previous sessions in the Audit Trail could not be verified.";
  ASSERT_EQ(user.Entries().size(), 1u);
  EXPECT_EQ(user.Entries()[0].kind, ScriptedUserComm::Entry::Inform);
  // The user sees the message with a pointer to the trail, while the event recorded below holds
  // the message alone.
  EXPECT_EQ(user.Entries()[0].text, CString(message) + " See the Audit Trail for details.");
  EXPECT_EQ(user.Entries()[0].caption, "AuditTrail");
  EXPECT_EQ(user.Entries()[0].messageId, 0u);

  StoredTrail stored(trail);
  // The three loaded sessions and the one begun by the check, which receives the event about the
  // failures.
  ASSERT_EQ(stored.Sessions().size(), 4u);
  const auto events = stored.Events(stored.Sessions()[3]);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(StoredTrail::EventText(events[0]), message);
  EXPECT_NE(stored.Xml().find(">Closed<"), std::string::npos) << "the altered sessions stay as they are";
  EXPECT_NE(stored.Xml().find("Project=\"Other\""), std::string::npos);

  // A text known beforehand shows whether VerifySignature wrote to it. The source still holds the
  // altered trail, since the first trail was not saved, so a real check would have failed.
  CString text("untouched");
  AuditTrail quiet(&source, "/f/", kStream, "P", Logging(0));
  quiet.Load();
  quiet.BeginSession();
  EXPECT_TRUE(quiet.VerifySignature(&text)) << "with logging off the sessions are not looked at";
  EXPECT_EQ(text, "untouched");
}

TEST(AuditSession, UnreadableTrailIsReportedAndStartedAfresh) {
  struct Case {
    const char* what;
    std::string stored;
    const char* detail;  // expected in the message's details
  };
  // An empty stream counts as damaged, unlike a missing one, which loads without a message. In the
  // last row the entity names a local file; the load must fail rather than bring that file's
  // content into the trail.
  const Case cases[] = {
      {"garbage", "\x01\x02 not xml at all", "Details: "},
      {"cut short", SignedTrail(1).substr(0, 200), "Details: "},
      {"empty", "", "Details: "},
      {"an external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE AuditTrail [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>"
       "<AuditTrail Version=\"1.0\"><Session>&secret;</Session></AuditTrail>",
       "External entities are not allowed"},
  };
  for (const Case& c : cases) {
    MemoryStreamSource source;
    source.streams[kStream] = c.stored;
    ScopedUser user;
    AuditTrail trail(&source, "/f/", kStream, "P", Logging(1));
    trail.Load();
    ASSERT_EQ(user.Entries().size(), 1u) << c.what;
    const ScriptedUserComm::Entry& entry = user.Entries()[0];
    EXPECT_EQ(entry.kind, ScriptedUserComm::Entry::Fatal);
    EXPECT_EQ(entry.caption, "Audit Trail");
    // Find must return 0, so the message has to begin with this text and not merely contain it.
    EXPECT_EQ(entry.text.Find("An error occurred while loading the Audit Trail. To prevent further problems, the "
                              "Audit Trail will be cleared.\n\nDetails: "),
              0)
        << entry.text.GetString();
    EXPECT_GE(entry.text.Find(c.detail), 0) << c.what << ": " << entry.text.GetString();
    EXPECT_GT(entry.text.GetLength(), 120) << "the parser's own text follows";

    StoredTrail stored(trail);
    ASSERT_EQ(stored.Sessions().size(), 1u) << c.what;
    const auto events = stored.Events(stored.Sessions()[0]);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(StoredTrail::EventText(events[0]), "Audit Trail cleared.");
    // The trail counts as empty although the document now holds a session with the event about the
    // clearing.
    EXPECT_TRUE(trail.IsEmpty());
    // What could not be read is kept until the new trail is saved over it.
    EXPECT_EQ(source.streams[kStream], c.stored) << c.what;
    EXPECT_TRUE(source.deleted.empty());
    // This ends the session that the failed load began, so the trail that replaces the damaged
    // text is fully signed.
    trail.EndSessionAndSave();
    EXPECT_EQ(StoredTrail(source.streams[kStream]).FailedSessions(), 0);
  }
}

TEST(AuditSession, ClearDeletesTheStoredTrailAndRecordsIt) {
  MemoryStreamSource source;
  source.streams[kStream] = SignedTrail(2);
  AuditTrail trail(&source, "/f/", kStream, "P", Logging(1));
  trail.Load();
  EXPECT_FALSE(trail.IsEmpty());
  // Clear deletes the stored stream at once, whereas a failed load leaves it in place until the
  // next save.
  trail.Clear();
  EXPECT_EQ(source.streams.count(kStream), 0u);
  EXPECT_EQ(source.deleted, std::vector<std::string>{kStream});
  EXPECT_TRUE(trail.IsEmpty());
  StoredTrail stored(trail);
  ASSERT_EQ(stored.Sessions().size(), 1u);
  EXPECT_EQ(StoredTrail::EventText(stored.Events(stored.Sessions()[0]).at(0)), "Audit Trail cleared.");

  TempDir dir;
  const std::string path = dir.File("trail.xml");
  WriteAll(path, SignedTrail(1));
  AuditTrail file(path.c_str(), "P", Logging(1));
  // The trail was not loaded first: Clear removes the file even when its content was never read.
  file.Clear();
  EXPECT_FALSE(std::ifstream(path).good());
  EXPECT_TRUE(file.Save());
  EXPECT_EQ(StoredTrail(ReadAll(path)).Sessions().size(), 1u);
}

TEST(AuditSession, LoadingTurnsLoggingOnUnlessTheTrailWasSwitchedOff) {
  struct Case {
    std::string stored;
    bool logging;
  };
  // The last event of the last session decides. Its text must match one of the two phrases
  // exactly, including letter case, to keep logging off; an empty text turns logging on. A trail
  // without sessions, or whose session has no events, leaves logging off.
  const Case cases[] = {
      {SignedTrail(2, "Saved"), true},
      {SignedTrail(2, "Audit Trail turned off."), false},
      {SignedTrail(1, "The Audit Trail is currently OFF."), false},
      {SignedTrail(1, "audit trail turned off."), true},
      {SignedTrail(1, ""), true},
      {"<AuditTrail Version=\"1.0\"/>", false},
      {"<AuditTrail><Session><User/><Events/><CheckSum>1</CheckSum></Session></AuditTrail>", false},
  };
  for (const Case& c : cases) {
    MemoryStreamSource source;
    source.streams[kStream] = c.stored;
    // Logging starts switched off, so a true result can only come from loading.
    AuditTrail trail(&source, "/f/", kStream, "P", Logging(0));
    trail.LoadAndUpdateLogEventsFromData();
    EXPECT_EQ(trail.GetAuditTrailSettings().GetLogEvents(), c.logging) << c.stored;
  }
}

TEST(AuditSession, FileFormLoadsSavesAndExports) {
  TempDir dir;
  const std::string path = dir.File("trail.xml");
  {
    AuditTrail missing(path.c_str(), "P", Logging(1));
    const std::string before = StoredTrail::Text(missing);
    // A missing file sets the flag and leaves the document as it was; no failure is raised, and
    // the trail can be written to that path later.
    missing.Load();
    EXPECT_TRUE(missing.IsFileMissing());
    EXPECT_EQ(StoredTrail::Text(missing), before);
    missing.BeginSession();
    missing.AddEvent("first", "", nullptr);
    EXPECT_TRUE(missing.EndSessionAndSave());
    EXPECT_TRUE(missing.IsFileMissing()) << "the flag is never cleared";
    EXPECT_EQ(missing.GetFileName(), path.c_str());
  }
  // The trail's own stylesheet lives beside its file; an export takes a copy.
  WriteAll(dir.File("audit_trail.xsl"), "<xsl/>");
  const std::string exported = dir.File("export/copy.xml");
  // The folder has to exist before the export, because SaveAs does not create it.
  ASSERT_TRUE(CreateFolder(dir.File("export").c_str()));

  // The path mixes both separators and must still lead to the file written above; otherwise the
  // trail would be reported missing.
  AuditTrail trail((dir.Path() + "\\trail.xml").c_str(), "P", Logging(1));
  trail.Load();
  EXPECT_FALSE(trail.IsFileMissing());
  EXPECT_FALSE(trail.IsEmpty());
  EXPECT_TRUE(trail.BeginSessionAndVerifySignature());
  trail.AddEvent("second", "", nullptr);
  EXPECT_TRUE(trail.SaveAs(exported.c_str()));
  EXPECT_TRUE(trail.IsModified()) << "an export does not save the trail";
  EXPECT_EQ(ReadAll(dir.File("export/audit_trail.xsl")), "<xsl/>");
  StoredTrail copy(ReadAll(exported));
  // The export holds the loaded session and the one still open, while the trail's own file keeps
  // just the first until the trail is saved.
  EXPECT_EQ(copy.Sessions().size(), 2u);
  EXPECT_EQ(StoredTrail(ReadAll(path)).Sessions().size(), 1u);
}

TEST(AuditSession, SaveThatCannotWriteReportsFailure) {
  struct Case {
    const char* what;
    MemoryStreamSource::WriteMode mode;
  };
  // Two ways to fail: the source hands out no stream at all, or it hands out one whose writes
  // fail. The second shows only in the state of the stream, so a save has to look at that too.
  const Case cases[] = {{"no stream", MemoryStreamSource::NoStream},
                        {"a stream that takes nothing", MemoryStreamSource::FailingStream}};
  for (const Case& c : cases) {
    MemoryStreamSource source;
    source.writeMode = c.mode;
    AuditTrail trail(&source, "/f/", kStream, "P", Logging(1));
    trail.BeginSession();
    trail.AddEvent("e", "", nullptr);
    EXPECT_FALSE(trail.EndSessionAndSave()) << c.what;
    // The flag must survive a failed save, or the unsaved events would look stored.
    EXPECT_TRUE(trail.IsModified()) << c.what;
  }

  TempDir dir;
  // Saving does not create missing folders, neither for the trail's own file nor for an export.
  AuditTrail file(dir.File("no/such/folder/trail.xml").c_str(), "P", Logging(1));
  file.BeginSession();
  file.AddEvent("e", "", nullptr);
  EXPECT_FALSE(file.Save());
  EXPECT_TRUE(file.IsModified());
  EXPECT_FALSE(file.SaveAs(dir.File("no/such/folder/copy.xml").c_str()));
  EXPECT_FALSE(file.SaveAs(""));

  AuditTrail subTrail;
  subTrail.BeginSession();
  EXPECT_FALSE(subTrail.Save()) << "a trail without storage has nowhere to go";

  std::ostringstream refused;
  // The stream is broken before anything is written, so a true result would mean that its state
  // was ignored.
  refused.setstate(std::ios::badbit);
  EXPECT_FALSE(subTrail.Save(refused));
}

TEST(AuditSession, ConfigurationIsReplacedWholeOrPartly) {
  MemoryStreamSource first;
  MemoryStreamSource second;
  first.streams[kStream] = SignedTrail(1);
  second.streams["other.xml"] = SignedTrail(2);

  AuditTrail trail;
  // Init takes the stream name and project before the folder, while the constructor takes the
  // folder first. These are all plain texts, so the compiler does not notice a swap.
  trail.Init(&first, kStream, "P", "/one/", Logging(0));
  EXPECT_FALSE(trail.GetAuditTrailSettings().GetLogEvents()) << "the section's settings are loaded";
  EXPECT_EQ(trail.GetFileName(), "/one/tarvoaudit.xml");
  // Null arguments keep what is set: only the folder changes, and the stream name still ends the
  // file name.
  trail.UpdateConfiguration(nullptr, nullptr, nullptr, "/two/", nullptr);
  EXPECT_EQ(trail.GetFileName(), "/two/tarvoaudit.xml");
  trail.UpdateConfiguration(&second, "other.xml", nullptr, nullptr, Logging(2));
  EXPECT_TRUE(trail.GetAuditTrailSettings().GetStrictLogEvents());
  trail.Load();
  // Two sessions can only come from the second source under the new stream name; the first source
  // holds one.
  EXPECT_EQ(StoredTrail(trail).Sessions().size(), 2u);

  // Init replaces the whole configuration, so null and empty arguments clear the source and the
  // names here, whereas UpdateConfiguration would keep them for null. The settings are the
  // exception and survive a null section.
  trail.Init(nullptr, "", nullptr, nullptr, nullptr);
  EXPECT_TRUE(trail.GetAuditTrailSettings().GetStrictLogEvents()) << "a null section keeps the settings";
  EXPECT_EQ(trail.GetFileName(), "");
}
