// The records an e-mail becomes for the mail program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/Mail.h"
#include "winframework/services/OvSendMail.h"

namespace sendmailtest {

// Holds copies of what the sender was given, because the message's pointers need not be valid once
// Send has returned. hasNote keeps a null note apart from an empty one.
struct Seen {
  std::vector<std::pair<unsigned long, std::string>> recipients;
  std::vector<std::pair<std::string, std::string>> files;
  std::string subject;
  bool hasNote = false;
  std::string note;
  unsigned long flags = 0;
};
Seen gSeen;

// Stands in for the mail program. A plain function has no state of its own, so it leaves its
// findings in gSeen, which it resets first.
unsigned long Capture(MapiMessage* m, unsigned long flags) {
  gSeen = Seen{};
  gSeen.flags = flags;
  for (ULONG i = 0; i < m->nRecipCount; ++i) gSeen.recipients.emplace_back(m->lpRecips[i].ulRecipClass, m->lpRecips[i].lpszName);
  for (ULONG i = 0; i < m->nFileCount; ++i) gSeen.files.emplace_back(m->lpFiles[i].lpszPathName, m->lpFiles[i].lpszFileName);
  gSeen.subject = m->lpszSubject ? m->lpszSubject : "";
  gSeen.hasNote = m->lpszNoteText != nullptr;
  if (gSeen.hasNote) gSeen.note = m->lpszNoteText;
  return MAPI_USER_ABORT;  // the user cancelled: nothing is shown
}

TEST(OvSendMail, RecipientsInTheirClassesAndFiles) {
  OvSendMail::Sender old = OvSendMail::SetSender(Capture);
  OvSendMail mail;
  mail.AddTo("a@example.org");
  mail.AddBCC("c@example.org");
  mail.AddTo("b@example.org");
  mail.SetSubject("Results");
  mail.AddAttachment("/tmp/report/summary.html");
  mail.Send();
  using R = std::pair<unsigned long, std::string>;
  // Recipients are grouped by class, here 1 before 3, and keep their order within it: b was added
  // after c but comes before it.
  EXPECT_EQ(gSeen.recipients, (std::vector<R>{{1, "a@example.org"}, {1, "b@example.org"}, {3, "c@example.org"}}));
  ASSERT_EQ(gSeen.files.size(), 1u);
  EXPECT_EQ(gSeen.files[0].first, "/tmp/report/summary.html");
  // The file name is the last part of the path.
  EXPECT_EQ(gSeen.files[0].second, "summary.html");
  EXPECT_EQ(gSeen.subject, "Results");
  EXPECT_FALSE(gSeen.hasNote);  // an empty body is no note text
  EXPECT_EQ(gSeen.flags, 9u);

  OvSendMail copy = mail;
  copy.SetBody("See the attachment.");
  copy.Send();
  EXPECT_TRUE(gSeen.hasNote);
  EXPECT_EQ(gSeen.note, "See the attachment.");
  OvSendMail empty;
  empty.Send();
  // The sender must have run for a mail without recipients too; otherwise gSeen would still hold
  // those of the copy.
  EXPECT_TRUE(gSeen.recipients.empty());
  OvSendMail::SetSender(old);
}

}  // namespace sendmailtest
