// The stored form of the audit trail: the new document, the signature of a
// session against independently computed values, what changes a signature
// and what does not, the check of stored sessions, and the value formats.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include <xercesc/dom/DOM.hpp>

#include "utilities/audit/AuditTrailDocument.h"
#include "utilities/audit/AuditTrailSignatureKey.h"
#include "utilities/config/XMLInputSource.h"
#include "utilities/config/XMLText.h"
#include "utilities/tests/AuditTestSupport.h"
#include "utilities/tests/ConfigTestSupport.h"
#include "utilities/tests/ZoneTestSupport.h"

using audittest::StoredTrail;
using namespace xercesc;

namespace {

std::string Fixture(const char* name) {
  return configtest::ReadAll(std::string(OZ_TEST_DATA_DIR) + "/audit/" + name);
}

// A failed write is reported but does not stop the test; the caller goes on with the text written
// so far.
std::string Serialised(const AuditTrailDocument& document) {
  std::ostringstream out;
  EXPECT_TRUE(document.Write(out));
  return out.str();
}

// A stored trail of one signed session with one event, built as text.
std::string OneSession(const std::string& sessionAttributes, const std::string& event, const std::string& checksum) {
  // The event text goes in unescaped, so a caller can pass markup such as a comment or a character
  // section. The checksum lands after Events, as the last child of the session, which is where the
  // check expects it.
  return "<?xml version=\"1.0\"?><AuditTrail Version=\"1.0\"><Session " + sessionAttributes +
         "><User Computer=\"c\" User=\"u\">x</User><Events><Event Date=\"d\" UTC=\"1\">" + event +
         "<Details/></Event></Events>" + checksum + "</Session></AuditTrail>";
}

// The text with its last character replaced by a reference to the character
// 0x100 above it, which has the same low byte.
std::string Widened(const std::string& text) {
  char reference[16];
  // The cast keeps a character above 0x7F from turning negative before the addition. For "4581"
  // the last character is 0x31, so the result is "458&#x131;". The text must not be empty, since
  // its last character is read.
  std::snprintf(reference, sizeof reference, "&#x%X;", 0x100 + static_cast<unsigned char>(text.back()));
  return text.substr(0, text.size() - 1) + reference;
}

std::string SignatureOf(const std::string& xml) {
  // The session node belongs to the parsed trail, so the signature is returned as a text of its
  // own that outlives it.
  StoredTrail trail(xml);
  return AuditTrailDocument::ComputeSignature(trail.Sessions().at(0)).str();
}

using zonetest::ZoneScope;

}  // namespace

TEST(AuditDocument, NewDocumentHasTheStylesheetAndAnEmptyRoot) {
  AuditTrailDocument document;
  EXPECT_FALSE(document.WasRead());
  const std::string xml = Serialised(document);
  EXPECT_NE(xml.find("<?xml-stylesheet type='text/xsl' href='audit_trail.xsl'?>"), std::string::npos) << xml;
  EXPECT_LT(xml.find("<?xml-stylesheet"), xml.find("<AuditTrail")) << "the instruction stands before the root";

  // The written text is parsed again, so the checks below hold for what a later reader gets, not
  // only for the tree in memory.
  StoredTrail stored(xml);
  ASSERT_NE(stored.Root(), nullptr);
  EXPECT_TRUE(XMLEquals(stored.Root()->getNodeName(), "AuditTrail"));
  EXPECT_EQ(StoredTrail::Attribute(stored.Root(), "Version"), "1.0");
  EXPECT_FALSE(stored.Root()->hasChildNodes());
  EXPECT_TRUE(stored.Document().WasRead());
  EXPECT_EQ(stored.FailedSessions(), 0);
}

TEST(AuditDocument, SignaturesAgreeWithTheIndependentComputation) {
  // Values from reference/audit_signatures.py, which also wrote the fixture
  // (its second session carries a wrong signature on purpose).
  const char* expected[] = {"4581", "f49", "1442"};
  StoredTrail stored(Fixture("signed_sessions.xml"));
  const auto sessions = stored.Sessions();
  ASSERT_EQ(sessions.size(), 3u);
  // The expected values are what the content of each session computes to, not what the fixture
  // stores. That is why all three comparisons hold while one session still fails the check.
  for (std::size_t i = 0; i < sessions.size(); ++i)
    EXPECT_EQ(AuditTrailDocument::ComputeSignature(sessions[i]), expected[i]) << "session " << i;
  EXPECT_EQ(stored.FailedSessions(), 1) << "only the session with the wrong signature fails";
  EXPECT_EQ(AuditTrailDocument::ComputeSignature(nullptr), "");
}

TEST(AuditDocument, WhatChangesASignatureAndWhatDoesNot) {
  const std::string base = OneSession("Application=\"A\" Date=\"2024-01-01\" Project=\"P\" UTC=\"5\"", "Saved", "");
  const std::string signature = SignatureOf(base);
  // If the signature were empty for every input, the rows that expect no change would agree
  // without proving anything.
  ASSERT_FALSE(signature.empty());

  struct Case {
    const char* what;
    std::string xml;
    bool changes;
  };
  // Each row departs from the base in one respect. Swapping the values of Project and UTC keeps
  // the same characters but changes their order, and that counts. The order in which attributes
  // are written does not, because the values are taken in the order of the names. UTCX still sorts
  // last, as UTC did, so the renaming goes unnoticed. A character section counts as ordinary text,
  // while comments and the checksum element are left out.
  const Case cases[] = {
      {"another date", OneSession("Application=\"A\" Date=\"2024-01-02\" Project=\"P\" UTC=\"5\"", "Saved", ""), true},
      {"another event text", OneSession("Application=\"A\" Date=\"2024-01-01\" Project=\"P\" UTC=\"5\"", "Saves", ""),
       true},
      {"a value moved to another attribute",
       OneSession("Application=\"A\" Date=\"2024-01-01\" Project=\"5\" UTC=\"P\"", "Saved", ""), true},
      {"attributes written in another order",
       OneSession("UTC=\"5\" Project=\"P\" Date=\"2024-01-01\" Application=\"A\"", "Saved", ""), false},
      {"an attribute renamed within its place in the order",
       OneSession("Application=\"A\" Date=\"2024-01-01\" Project=\"P\" UTCX=\"5\"", "Saved", ""), false},
      {"a stored checksum",
       OneSession("Application=\"A\" Date=\"2024-01-01\" Project=\"P\" UTC=\"5\"", "Saved",
                  "<CheckSum Date=\"x\">abc</CheckSum>"),
       false},
      {"a checksum in another letter case",
       OneSession("Application=\"A\" Date=\"2024-01-01\" Project=\"P\" UTC=\"5\"", "Saved",
                  "<cHeCkSuM>other</cHeCkSuM>"),
       false},
      {"a comment", OneSession("Application=\"A\" Date=\"2024-01-01\" Project=\"P\" UTC=\"5\"", "Saved<!-- c -->", ""),
       false},
      {"the text written as a character section",
       OneSession("Application=\"A\" Date=\"2024-01-01\" Project=\"P\" UTC=\"5\"", "<![CDATA[Saved]]>", ""), false},
      {"text added in a character section",
       OneSession("Application=\"A\" Date=\"2024-01-01\" Project=\"P\" UTC=\"5\"", "Saved<![CDATA[!]]>", ""), true},
  };
  for (const Case& c : cases) {
    // One comparison covers both directions: a signature that differs where it should not fails
    // just like one that stays the same where it should differ.
    EXPECT_EQ(SignatureOf(c.xml) != signature, c.changes) << c.what;
  }

  // Renaming elements leaves the signature alone.
  std::string renamed = base;
  // The space after an opening name keeps "<Event " from matching "<Events>".
  const std::pair<const char*, const char*> renames[] = {
      {"<User ", "<Person "}, {"</User>", "</Person>"}, {"<Event ", "<Entry "}, {"</Event>", "</Entry>"},
      {"<Details/>", "<Info/>"}};
  // Only the first match is replaced, which is enough because each pattern occurs once in the
  // base. A pattern that is not found makes replace throw, so a change to the base cannot go
  // unnoticed here.
  for (const auto& [from, to] : renames) renamed.replace(renamed.find(from), std::string(from).size(), to);
  EXPECT_EQ(SignatureOf(renamed), signature);
}

TEST(AuditDocument, CheckOfStoredSessionsCountsEachFailure) {
  const std::string session = OneSession("Application=\"A\" Date=\"d\" Project=\"P\" UTC=\"5\"", "Saved", "");
  const std::string signature = SignatureOf(session);
  // Inserts the tail just before the session's end tag. The signature was computed without a
  // checksum and stays valid after one is added, because the checksum element is not part of what
  // is signed.
  auto signedWith = [&](const std::string& tail) {
    std::string xml = session;
    xml.insert(xml.find("</Session>"), tail);
    return xml;
  };
  // The session of a document, as a fragment to combine.
  auto body = [](const std::string& xml) {
    const std::size_t start = xml.find("<Session");
    return xml.substr(start, xml.find("</AuditTrail>") - start);
  };

  struct Case {
    const char* what;
    std::string sessions;
    int failed;
  };
  const std::string good = body(signedWith("<CheckSum>" + signature + "</CheckSum>"));
  // A session passes only when its last child is a checksum with exactly the computed text; the
  // letter case of the element's name is free. Other children of the root count as failures too,
  // even loose text. The wider character would pass if the comparison looked at low bytes only.
  // The last row has four children: two good ones, an empty session and one without a checksum,
  // hence 2.
  const Case cases[] = {
      {"a signed session", good, 0},
      {"a checksum in another letter case", body(signedWith("<CHECKSUM>" + signature + "</CHECKSUM>")), 0},
      {"a wrong checksum", body(signedWith("<CheckSum>" + signature + "0</CheckSum>")), 1},
      {"an empty checksum", body(signedWith("<CheckSum/>")), 1},
      {"no checksum", body(session), 1},
      {"another element after the checksum", body(signedWith("<CheckSum>" + signature + "</CheckSum><Note/>")), 1},
      {"a checksum text with a wider character of the same low byte", body(signedWith("<CheckSum>" + Widened(signature) + "</CheckSum>")), 1},
      {"a child without children", good + "<Session/>", 1},
      {"a text child of the root", good + "loose text", 1},
      {"three sessions, two broken", good + "<Session/>" + good + body(session), 2},
  };
  for (const Case& c : cases) {
    StoredTrail stored("<AuditTrail Version=\"1.0\">" + c.sessions + "</AuditTrail>");
    EXPECT_EQ(stored.FailedSessions(), c.failed) << c.what;
  }
}

TEST(AuditDocument, SignatureKeyIsASettingSharedByWriterAndChecker) {
  // The current key is shared by the whole process, so it is kept here and put back at the end;
  // otherwise later tests would compute other signatures.
  const AuditTrailSignatureKey original = AuditTrailSignatureKey::GetCurrent();
  EXPECT_EQ(original, AuditTrailSignatureKey());
  StoredTrail stored(Fixture("signed_sessions.xml"));
  const auto session = stored.Sessions().at(0);
  EXPECT_EQ(AuditTrailDocument::ComputeSignature(session, AuditTrailSignatureKey()), "4581");
  EXPECT_NE(AuditTrailDocument::ComputeSignature(session, AuditTrailSignatureKey(1, 3, 5)), "4581");

  configtest::MapSection section;
  // 70000 is above 65535, the largest 16-bit value, so the addend is refused while the other two
  // settings are taken.
  section.keys = {{"CheckSumKey", "1"}, {"CheckSumMultiplier", "3"}, {"CheckSumAddend", "70000"}};
  AuditTrailSignatureKey::LoadCurrent(&section);
  const AuditTrailSignatureKey loaded = AuditTrailSignatureKey::GetCurrent();
  EXPECT_EQ(loaded.key, 1);
  EXPECT_EQ(loaded.multiplier, 3);
  EXPECT_EQ(loaded.addend, AuditTrailSignatureKey::DefaultAddend) << "a value beyond 16 bits keeps the current one";
  EXPECT_EQ(stored.FailedSessions(), 3) << "sessions signed under another key do not verify";
  // A null section changes nothing.
  AuditTrailSignatureKey::LoadCurrent(nullptr);
  EXPECT_EQ(AuditTrailSignatureKey::GetCurrent(), loaded);
  AuditTrailSignatureKey::SetCurrent(original);
  // The same parsed trail gives 1, then 3, then 1 again, because the check uses the key that is
  // current when it runs.
  EXPECT_EQ(stored.FailedSessions(), 1);
}

TEST(AuditDocument, DateCarriesTheStandardOffsetAndUtcTheLow32Bits) {
  struct Case {
    const char* zone;
    std::int64_t seconds;
    const char* date;
  };
  // In a POSIX zone text the sign is reversed: "IST-5:30" lies east of UTC. 1719835200 is 12:00
  // UTC on 1 July 2024; summer time makes it 14:00 in the CET zone, but the offset printed is the
  // standard one. 1704067200 is midnight UTC on 1 January 2024, which in the EST zone still falls
  // in the previous year.
  const Case cases[] = {
      {"UTC0", 0, "1970-01-01 00:00:00 (UTC+0)"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1719835200, "2024-07-01 14:00:00 (UTC+1)"},  // summer: offset stays +1
      {"IST-5:30", 1704067200, "2024-01-01 05:30:00 (UTC+5.5)"},
      {"EST5EDT,M3.2.0,M11.1.0", 1704067200, "2023-12-31 19:00:00 (UTC-5)"},
  };
  for (const Case& c : cases) {
    ZoneScope zone(c.zone);
    EXPECT_EQ(AuditTrailDocument::FormatDate(c.seconds).str(), c.date) << c.zone;
  }

  struct UtcCase {
    std::int64_t seconds;
    const char* text;
  };
  // The low 32 bits are read as a signed number: 0x80000000 becomes -2147483648, and 2^32 + 5
  // loses its upper half and becomes 5.
  const UtcCase utc[] = {{0, "0"},
                         {1709283600, "1709283600"},
                         {0x80000000LL, "-2147483648"},
                         {(1LL << 32) + 5, "5"},
                         {-1, "-1"}};
  for (const UtcCase& c : utc) EXPECT_EQ(AuditTrailDocument::FormatUTC(c.seconds).str(), c.text) << c.seconds;
}

TEST(AuditDocument, DeeplyNestedReceivedTrailIsWalkedWithoutExhaustingTheStack) {
  // A walk that called itself for each level would need 200000 nested calls here.
  const int depth = 200000;
  std::string xml = "<AuditTrail><Session>";
  // One level takes 7 characters, 3 to open and 4 to close, so 8 per level plus 100 for the rest
  // avoids reallocation.
  xml.reserve(static_cast<std::size_t>(depth) * 8 + 100);
  for (int i = 0; i < depth; ++i) xml += "<E>";
  xml += "x";
  for (int i = 0; i < depth; ++i) xml += "</E>";
  xml += "</Session></AuditTrail>";
  StoredTrail stored(xml);
  // Element names and nesting add nothing to a signature, so the deep trail must agree with a flat
  // one that holds the same "x".
  EXPECT_EQ(AuditTrailDocument::ComputeSignature(stored.Sessions().at(0)),
            SignatureOf("<AuditTrail><Session>x</Session></AuditTrail>"));
  EXPECT_EQ(stored.FailedSessions(), 1);
}
