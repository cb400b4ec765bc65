// A project's audit trail kept as the stream "tarvoaudit.xml" of a real
// project file: written, reopened and verified; altered and damaged streams;
// sub-trails folded into the saved trail; a project that cannot be written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "CompoundTestSupport.h"
#include "streams/source/PureCompoundFileStreamSource.h"
#include "utilities/audit/AuditTrail.h"
#include "utilities/audit/AuditTrailWrapper.h"
#include "utilities/config/XMLSection.h"
#include "utilities/tests/AuditTestSupport.h"
#include "utilities/tests/ConfigTestSupport.h"

using audittest::ScopedUser;
using audittest::StoredTrail;
using compoundtest::TempDir;

namespace {

// Runs AuditTrail against real project files in a temporary directory and checks each result
// twice: through the trail's own interface, and in the XML that a separately opened source reads
// back. Sessions are produced by WorkOn or by a trail built in the test, the raw stream can be
// swapped between sessions, and StoredTrail parses the XML and counts the sessions whose checksum
// does not match. The usual order is load, begin a session, add events, then end and save; loading
// first is what keeps the earlier sessions in the saved trail.
const char kStream[] = "tarvoaudit.xml";

// Allocates a new section on each call, so no two trails share settings. The pointer goes straight
// into the AuditTrail constructor and nothing here keeps it.
ConfigurationSection* LoggingOn() {
  auto* section = new configtest::MapSection;
  section->keys["LogEvents"] = "1";
  return section;
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot be used in a
// function that returns a string.
std::string ReadTrailStream(const std::string& project) {
  PureCompoundFileStreamSource source;
  EXPECT_TRUE(source.Open(project.c_str(), true));
  // Declared after the source, so the stream is destroyed before the source it came from.
  std::unique_ptr<std::istream> in(source.GetIStream(kStream));
  // A missing stream gives a text that is not XML, so a caller's check fails with something
  // readable instead of dereferencing null.
  if (!in) return "<no stream>";
  return std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
}

// Opening for writing also creates the project when the path does not exist yet, which the garbage
// test relies on. A failed ASSERT here leaves only this helper; the calling test carries on.
void WriteTrailStream(const std::string& project, const std::string& bytes) {
  PureCompoundFileStreamSource source;
  ASSERT_TRUE(source.Open(project.c_str(), false));
  std::unique_ptr<std::ostream> out(source.GetOStream(kStream));
  ASSERT_TRUE(out);
  out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out->flush();
  ASSERT_TRUE(out->good());
}

// One working session on the project: open, record, end and save.
void WorkOn(const std::string& project, const char* event, const char* details) {
  PureCompoundFileStreamSource source;
  ASSERT_TRUE(source.Open(project.c_str(), false));
  // Every session gets the project name "Project.usp", whatever the file is called. The project
  // name case further down searches for exactly that text.
  AuditTrail trail(&source, "/unused/", kStream, "Project.usp", LoggingOn());
  trail.Load();
  trail.BeginSession();
  trail.AddEvent(event, details, nullptr);
  ASSERT_TRUE(trail.EndSessionAndSave());
}

}  // namespace

TEST(AuditTrailProject, SessionsSavedInTheProjectAreReopenedAndVerified) {
  TempDir dir;
  const std::string project = dir.File("project.usp");
  {
    PureCompoundFileStreamSource source;
    ASSERT_TRUE(source.Open(project.c_str(), false));
    AuditTrail trail(&source, dir.Path().c_str(), kStream, "project.usp", LoggingOn());
    trail.Load();
    EXPECT_TRUE(trail.IsEmpty());
    // An empty trail has no earlier session to check, so verification succeeds on a new project.
    EXPECT_TRUE(trail.BeginSessionAndVerifySignature());
    trail.AddEvent("Dataset imported", "File: batch.csv\r\nRows: 120\r\nColumns: 14", nullptr);
    trail.AddEvent("Model fitted", nullptr, nullptr);
    ASSERT_TRUE(trail.EndSessionAndSave());
    EXPECT_FALSE(trail.IsModified());
  }

  const std::string xml = ReadTrailStream(project);
  // Well formed to the settings parser as well, not only to the trail's own.
  std::unique_ptr<XMLSection> asSettings(XMLSection::CreateXMLSectionFromString(xml.c_str()));
  EXPECT_NE(asSettings, nullptr) << xml;
  // Checked on the raw text because an XML parser turns a stored CR LF into a single line feed, so
  // the parsed details below could not reveal it.
  EXPECT_EQ(xml.find('\r'), std::string::npos);
  EXPECT_NE(xml.find("<?xml-stylesheet type='text/xsl' href='audit_trail.xsl'?>"), std::string::npos);
  StoredTrail stored(xml);
  EXPECT_EQ(StoredTrail::Attribute(stored.Root(), "Version"), "1.0");
  ASSERT_EQ(stored.Sessions().size(), 1u);
  const xercesc::DOMElement* session = stored.Sessions()[0];
  // These values depend on the run and the machine, so only their presence is checked; the project
  // name is the one known in advance.
  for (const char* name : {"Application", "Date", "Project", "UTC", "Version"})
    EXPECT_TRUE(StoredTrail::HasAttribute(session, name)) << name;
  EXPECT_EQ(StoredTrail::Attribute(session, "Project"), "project.usp");
  const auto children = stored.Elements(session);
  ASSERT_EQ(children.size(), 3u);
  for (const char* name : {"User", "Computer"}) EXPECT_TRUE(StoredTrail::HasAttribute(children[0], name)) << name;
  const auto events = stored.Events(session);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(StoredTrail::EventText(events[0]), "Dataset imported");
  EXPECT_EQ(StoredTrail::Details(events[0]), "File: batch.csv\nRows: 120\nColumns: 14");
  // Null details are stored as an empty text.
  EXPECT_EQ(StoredTrail::Details(events[1]), "");
  for (const char* name : {"Date", "UTC", "Version"}) EXPECT_TRUE(StoredTrail::HasAttribute(children[2], name)) << name;

  // The second session on the reopened project verifies the first.
  WorkOn(project, "Reopened", "");
  {
    ScopedUser user;
    PureCompoundFileStreamSource source;
    ASSERT_TRUE(source.Open(project.c_str(), true));
    AuditTrail trail(&source, dir.Path().c_str(), kStream, "project.usp", LoggingOn());
    trail.Load();
    EXPECT_FALSE(trail.IsEmpty());
    EXPECT_TRUE(trail.BeginSessionAndVerifySignature());
    // No entries means that loading and verifying raised no message to the user.
    EXPECT_TRUE(user.Entries().empty());
    CString message;
    EXPECT_TRUE(trail.VerifySignature(&message));
    // Built from the trail in memory, so it counts the open, unsaved session too: the first one,
    // the one from WorkOn and this one make 3.
    EXPECT_EQ(StoredTrail(trail).Sessions().size(), 3u);
  }
}

TEST(AuditTrailProject, OneEditedValueFailsExactlyOneSession) {
  // The stored checksum is a short sum over a session's texts and times, so
  // now and then one edit leaves it as it was (which edit depends on the
  // times of the run); each case takes the first of its edits that changes
  // it, as the sum's own check finds it.
  struct Case {
    const char* what;
    const char* from;
    std::vector<const char*> to;
  };
  const Case cases[] = {
      {"an event text", ">Second edit<", {">Second edlt<", ">Second edjt<", ">Second edkt<"}},
      {"a detail", "Rows: 120", {"Rows: 121", "Rows: 122", "Rows: 123"}},
      {"the project name", "Project=\"Project.usp\"",
       {"Project=\"Other.usp\"", "Project=\"Otter.usp\"", "Project=\"Osier.usp\""}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string project = dir.File("edited.usp");
    WorkOn(project, "First edit", "Rows: 10");
    WorkOn(project, "Second edit", "Rows: 120\r\nColumns: 3");
    WorkOn(project, "Third edit", "");
    const std::string original = ReadTrailStream(project);
    // The last occurrence, so that the project name of the last session is
    // the one changed; the other edits occur once.
    const std::size_t at = original.rfind(c.from);
    ASSERT_NE(at, std::string::npos) << c.what;
    std::string xml;
    for (const char* to : c.to) {
      xml = original;
      // The length replaced is that of the old text, since the new one may differ:
      // Project="Project.usp" has 21 characters and Project="Other.usp" has 19.
      xml.replace(at, std::string(c.from).size(), to);
      if (StoredTrail(xml).FailedSessions() == 1) break;
    }
    // Needed after the loop because it can also end with every candidate tried and none of them
    // changing the sum.
    ASSERT_EQ(StoredTrail(xml).FailedSessions(), 1) << c.what << ": no edit changed the checksum";
    WriteTrailStream(project, xml);

    ScopedUser user;
    PureCompoundFileStreamSource source;
    ASSERT_TRUE(source.Open(project.c_str(), false));
    AuditTrail trail(&source, dir.Path().c_str(), kStream, "edited.usp", LoggingOn());
    trail.Load();
    // Begins without verifying, so that the explicit call below returns the message. A session
    // must be open by then, as the failure is recorded as its first event.
    trail.BeginSession();
    CString message;
    EXPECT_FALSE(trail.VerifySignature(&message)) << c.what;
    EXPECT_EQ(message,
              "The digital signature for 1 of the previous sessions in the Audit Trail could not be verified.")
        << c.what;
    // Recorded in the new session, which is signed and saved like any other.
    ASSERT_TRUE(trail.EndSessionAndSave());
    StoredTrail stored(ReadTrailStream(project));
    // Three sessions from WorkOn and the one just saved.
    ASSERT_EQ(stored.Sessions().size(), 4u);
    EXPECT_EQ(StoredTrail::EventText(stored.Events(stored.Sessions()[3]).at(0)), message.GetString());
    // Saving signs the new session only; signing the old ones again would hide the edit.
    EXPECT_EQ(stored.FailedSessions(), 1) << "the edited session stays as it is";
  }
}

TEST(AuditTrailProject, GarbageInTheStreamIsReportedAndTheTrailStartsAfresh) {
  TempDir dir;
  const std::string project = dir.File("damaged.usp");
  // The bytes ahead of the first tag cannot begin an XML document, so parsing fails.
  WriteTrailStream(project, std::string("\x89PNG\r\n\x1a\n<AuditTrail><Session>", 28));

  ScopedUser user;
  PureCompoundFileStreamSource source;
  ASSERT_TRUE(source.Open(project.c_str(), false));
  AuditTrail trail(&source, dir.Path().c_str(), kStream, "damaged.usp", LoggingOn());
  // On failure Load reports the error, empties the trail and opens a session itself. That is why
  // this test adds an event and saves without calling BeginSession.
  trail.Load();
  ASSERT_EQ(user.Entries().size(), 1u);
  EXPECT_EQ(user.Entries()[0].kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_EQ(user.Entries()[0].caption, "Audit Trail");
  // A result of 0 means the text starts with this prefix; the details after it are not compared.
  EXPECT_EQ(user.Entries()[0].text.Find("An error occurred while loading the Audit Trail. To prevent further "
                                        "problems, the Audit Trail will be cleared.\n\nDetails: "),
            0)
      << user.Entries()[0].text.GetString();

  StoredTrail inMemory(trail);
  ASSERT_EQ(inMemory.Sessions().size(), 1u);
  EXPECT_EQ(StoredTrail::EventText(inMemory.Events(inMemory.Sessions()[0]).at(0)), "Audit Trail cleared.");
  EXPECT_EQ(ReadTrailStream(project).substr(0, 4), "\x89PNG") << "the damaged stream is kept until the trail is saved";

  trail.AddEvent("Work goes on", "", nullptr);
  ASSERT_TRUE(trail.EndSessionAndSave());
  StoredTrail saved(ReadTrailStream(project));
  // The clearing notice and the later event share the session that Load opened.
  EXPECT_EQ(saved.Sessions().size(), 1u);
  EXPECT_EQ(saved.FailedSessions(), 0);
}

TEST(AuditTrailProject, NestedSubTrailsAreSavedInsideTheirParentEvent) {
  TempDir dir;
  const std::string project = dir.File("nested.usp");
  {
    PureCompoundFileStreamSource source;
    ASSERT_TRUE(source.Open(project.c_str(), false));
    AuditTrailPtr trail(new AuditTrail(&source, dir.Path().c_str(), kStream, "nested.usp", LoggingOn()));
    trail->BeginSession();
    AuditTrailWrapper wrapper(trail);
    // Sub-trails work as a stack: events go to the innermost open one, and popping turns it into a
    // single event of the trail around it. Here the inner pop puts "Conditions", holding one
    // event, beside "Column 3 excluded"; the outer pop puts both under "Import specification
    // applied", the only event at the top.
    wrapper.PushSubTrail();
    wrapper.AddEvent("Column 3 excluded", "", nullptr);
    wrapper.PushSubTrail();
    wrapper.AddEvent("Batch condition created", "Temperature > 40", nullptr);
    wrapper.PopSubTrail("Conditions", "");
    wrapper.PopSubTrail("Import specification applied", "batch_import.xml");
    // Saved after both pops, when the sub-trails have become part of the main trail.
    ASSERT_TRUE(trail->EndSessionAndSave());
  }
  StoredTrail stored(ReadTrailStream(project));
  EXPECT_EQ(stored.FailedSessions(), 0);
  const auto top = stored.Events(stored.Sessions().at(0));
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(StoredTrail::EventText(top[0]), "Import specification applied");
  EXPECT_EQ(StoredTrail::Details(top[0]), "batch_import.xml");
  const auto middle = stored.Events(top[0]);
  ASSERT_EQ(middle.size(), 2u);
  EXPECT_EQ(StoredTrail::EventText(middle[0]), "Column 3 excluded");
  EXPECT_EQ(StoredTrail::EventText(middle[1]), "Conditions");
  const auto inner = stored.Events(middle[1]);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(StoredTrail::Details(inner[0]), "Temperature > 40");
}

TEST(AuditTrailProject, ReadOnlyProjectRefusesTheSave) {
  TempDir dir;
  const std::string project = dir.File("readonly.usp");
  // Creates the file and a first session while writing is possible, so there is a stored trail to
  // compare with.
  WorkOn(project, "Created", "");
  const std::string before = ReadTrailStream(project);

  PureCompoundFileStreamSource source;
  ASSERT_TRUE(source.Open(project.c_str(), true));
  AuditTrail trail(&source, dir.Path().c_str(), kStream, "readonly.usp", LoggingOn());
  trail.Load();
  trail.BeginSession();
  trail.AddEvent("Looked at", "", nullptr);
  EXPECT_FALSE(trail.EndSessionAndSave());
  // The refused save leaves the trail marked as modified, because its new session has not been
  // stored.
  EXPECT_TRUE(trail.IsModified());
  // Comparing after this call shows that neither the refused save nor clearing the trail in memory
  // touches the stored stream.
  trail.Clear();
  EXPECT_EQ(ReadTrailStream(project), before) << "a read-only project keeps its trail";
}
