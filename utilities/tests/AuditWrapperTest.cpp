// Recording through wrappers: no trail, nested sub-trails folded into their
// parent's events, and sharing between copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "utilities/audit/AuditTrailAble.h"
#include "utilities/audit/AuditTrailWrapper.h"
#include "utilities/tests/AuditTestSupport.h"
#include "utilities/tests/ConfigTestSupport.h"

using audittest::StoredTrail;

namespace {

// The texts of the events of the trail's only session, with the events
// nested in each written after it in brackets.
std::string Outline(const StoredTrail& stored, const xercesc::DOMNode* owner) {
  std::string text;
  for (const xercesc::DOMElement* event : stored.Events(owner)) {
    if (!text.empty()) text += ", ";
    text += StoredTrail::EventText(event);
    // The test is for the "Events" element and not for its content, so a sub-trail that recorded
    // nothing still shows as "Nothing done []" and differs from a plain event.
    if (AuditTrailDocument::FindChild(event, "Events")) text += " [" + Outline(stored, event) + "]";
  }
  return text;
}

std::string Outline(AuditTrail& trail) {
  // The outline is taken from the saved and parsed XML, so a comparison with it also covers the
  // writing. With several sessions the last one is described.
  StoredTrail stored(trail);
  const auto sessions = stored.Sessions();
  return sessions.empty() ? std::string("<no session>") : Outline(stored, sessions.back());
}

// An object below the application that records what it does.
class Importer : public AuditTrailAble {
public:
  void ExcludeRows() {
    if (IsTrailing()) AddEvent("Excluded rows", "3-5", nullptr);
  }
  bool Trailing() const { return IsTrailing(); }
};

}  // namespace

TEST(AuditWrapper, WithoutATrailNothingIsRecorded) {
  AuditTrailWrapper wrapper;
  EXPECT_FALSE(wrapper.IsTrailing());
  EXPECT_EQ(wrapper.GetTrail().Get(), nullptr);
  wrapper.AddEvent("nothing", "", nullptr);
  wrapper.PushSubTrail();
  wrapper.AddEvent("inside", "", nullptr);
  // The depth is counted even without a trail, so pushes and pops stay balanced for callers that
  // do not ask IsTrailing first.
  EXPECT_EQ(wrapper.GetSubTrailDepth(), 1);
  wrapper.PopSubTrail("popped", "");
  EXPECT_EQ(wrapper.GetSubTrailDepth(), 0) << "the popped sub-trail is discarded";
  // A pop with neither a trail nor an open sub-trail must be harmless as well.
  wrapper.PopSubTrail("again", "");

  Importer importer;
  EXPECT_FALSE(importer.Trailing());
  importer.ExcludeRows();
}

TEST(AuditWrapper, SubTrailsFoldIntoTheirParentsEvents) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; all they need
    // arrives as the wrapper.
    void (*steps)(AuditTrailWrapper&);
    const char* outline;
  };
  const Case cases[] = {
      {"a plain event", [](AuditTrailWrapper& w) { w.AddEvent("plain", "", nullptr); }, "plain"},
      {"pop without a sub-trail", [](AuditTrailWrapper& w) { w.PopSubTrail("alone", ""); }, "alone"},
      {"one sub-trail",
       [](AuditTrailWrapper& w) {
         w.PushSubTrail();
         w.AddEvent("row 1 excluded", "", nullptr);
         w.AddEvent("row 2 excluded", "", nullptr);
         w.PopSubTrail("Import", "2 rows");
       },
       "Import [row 1 excluded, row 2 excluded]"},
      {"an empty sub-trail",
       [](AuditTrailWrapper& w) {
         w.PushSubTrail();
         w.PopSubTrail("Nothing done", "");
       },
       "Nothing done []"},
      {"two levels",
       [](AuditTrailWrapper& w) {
         // After the second push there are two open sub-trails. Popping "Inner" makes it an event
         // of the outer sub-trail, and popping "Outer" puts that whole group into the trail
         // between "before" and "after".
         w.AddEvent("before", "", nullptr);
         w.PushSubTrail();
         w.AddEvent("outer step", "", nullptr);
         w.PushSubTrail();
         w.AddEvent("inner step", "", nullptr);
         w.PopSubTrail("Inner", "");
         w.PopSubTrail("Outer", "");
         w.AddEvent("after", "", nullptr);
       },
       "before, Outer [outer step, Inner [inner step]], after"},
      {"three levels",
       [](AuditTrailWrapper& w) {
         w.PushSubTrail();
         w.PushSubTrail();
         w.PushSubTrail();
         w.AddEvent("deepest", "", nullptr);
         // Pops close the innermost sub-trail first, so the event named "3" ends up deepest and
         // "1" outermost.
         w.PopSubTrail("3", "");
         w.PopSubTrail("2", "");
         w.PopSubTrail("1", "");
       },
       "1 [2 [3 [deepest]]]"},
  };
  for (const Case& c : cases) {
    // A fresh wrapper and trail for each case keeps the events of one case out of the next
    // outline.
    AuditTrailWrapper wrapper;
    wrapper.CreateNewTrail(nullptr);
    ASSERT_TRUE(wrapper.IsTrailing());
    c.steps(wrapper);
    EXPECT_EQ(wrapper.GetSubTrailDepth(), 0) << c.what;
    EXPECT_EQ(Outline(*wrapper.GetTrail()), c.outline) << c.what;
  }

  // The folded events are part of the signed session.
  AuditTrailWrapper wrapper;
  wrapper.CreateNewTrail(nullptr);
  wrapper.PushSubTrail();
  wrapper.AddEvent("inner", "a\r\nb", nullptr);
  wrapper.PopSubTrail("Outer", "");
  // The session is ended before the trail is saved, so that the stored session can be checked as a
  // finished one.
  wrapper.GetTrail()->EndSession();
  StoredTrail stored(*wrapper.GetTrail());
  EXPECT_EQ(stored.FailedSessions(), 0);
  const auto outer = stored.Events(stored.Sessions().at(0)).at(0);
  // The line break goes in as CR LF and comes back as LF alone, yet the session still passes its
  // check. The signature must therefore not depend on the form of the line ending.
  EXPECT_EQ(StoredTrail::Details(stored.Events(outer).at(0)), "a\nb");
  std::string tampered = stored.Xml();
  // The angle brackets are part of the search so that it hits the element's text and not the same
  // word elsewhere. Both strings have 7 characters, and a mere change of case two levels down must
  // fail the session.
  tampered.replace(tampered.find(">inner<"), 7, ">INNER<");
  EXPECT_EQ(StoredTrail(tampered).FailedSessions(), 1);
}

TEST(AuditWrapper, CopiesShareTheTrailAndOpenSubTrails) {
  AuditTrailWrapper first;
  first.CreateNewTrail(nullptr);
  first.PushSubTrail();
  // The copy is made while a sub-trail is open, so the two wrappers share that sub-trail as well
  // as the trail.
  AuditTrailWrapper second(first);
  EXPECT_EQ(second.GetTrail().Get(), first.GetTrail().Get());
  EXPECT_EQ(first.GetTrail().UseCount(), 3) << "two wrappers and the pointer just returned";
  second.AddEvent("through the copy", "", nullptr);
  first.AddEvent("through the original", "", nullptr);
  // Both events went into the one shared sub-trail, so popping it on the first wrapper folds in
  // both, in the order they were added.
  first.PopSubTrail("Shared", "");
  EXPECT_EQ(Outline(*first.GetTrail()), "Shared [through the copy, through the original]");
  // The copy still holds the sub-trail it shares and pops it separately.
  EXPECT_EQ(second.GetSubTrailDepth(), 1);
  // The shared sub-trail kept its events after the first pop, so popping it here records the same
  // two events again under another name.
  second.PopSubTrail("Again", "");
  EXPECT_EQ(Outline(*first.GetTrail()),
            "Shared [through the copy, through the original], Again [through the copy, through the original]");

  // Discarding on one wrapper leaves the trail alive for the other.
  AuditTrailPtr kept = first.GetTrail();
  first.DiscardTrail();
  EXPECT_FALSE(first.IsTrailing());
  EXPECT_TRUE(second.IsTrailing());
  second.AddEvent("still recorded", "", nullptr);
  EXPECT_NE(Outline(*kept).find("still recorded"), std::string::npos);

  // A new trail replaces the shared one only in the wrapper that made it.
  second.CreateNewTrail(nullptr);
  EXPECT_NE(second.GetTrail().Get(), kept.Get());
  // The first wrapper discarded the trail and the second has just replaced it, which leaves `kept`
  // as the sole holder.
  EXPECT_EQ(kept.UseCount(), 1);

  AuditTrailWrapper assigned;
  assigned = second;
  EXPECT_EQ(assigned.GetTrail().Get(), second.GetTrail().Get());
  assigned.SetTrail(kept);
  EXPECT_EQ(assigned.GetTrail().Get(), kept.Get());
}

TEST(AuditWrapper, TrailsOfObjectsFollowTheirWrapper) {
  // Declared before the trail, which is given its address, so that it is destroyed after it.
  audittest::MemoryStreamSource source;
  AuditTrailPtr trail(new AuditTrail(&source, "/f/", "tarvoaudit.xml", "P", nullptr));
  // This trail is built by hand, so logging is switched on and the session begun here, before
  // anything is recorded.
  trail->GetAuditTrailSettings().SetLogEvents(1);
  trail->BeginSession();
  AuditTrailWrapper wrapper(trail);

  Importer importer;
  importer.SetAuditTrailWrapper(wrapper);
  EXPECT_TRUE(importer.Trailing());
  importer.ExcludeRows();
  Importer copy(importer);
  // The copied object has a wrapper of its own on the same trail. Its push and pop gather just the
  // row event recorded through the copy, while the earlier one stays at the top level.
  copy.GetAuditTrailWrapper()->PushSubTrail();
  copy.ExcludeRows();
  copy.GetAuditTrailWrapper()->PopSubTrail("Copy", "");
  EXPECT_EQ(Outline(*trail), "Excluded rows, Copy [Excluded rows]");

  Importer assigned;
  assigned = importer;
  // Discarding through the assigned object's wrapper must not take the trail away from the object
  // it was assigned from.
  assigned.GetAuditTrailWrapper()->DiscardTrail();
  EXPECT_FALSE(assigned.Trailing());
  EXPECT_TRUE(importer.Trailing());
  EXPECT_TRUE(trail->EndSessionAndSave());
  // The map holds the XML once the trail has deleted its output stream, so this also shows that
  // the stream was released by the time the save returned.
  EXPECT_EQ(StoredTrail(source.streams["tarvoaudit.xml"]).FailedSessions(), 0);
}
