/*
 * Checks that MAPISendMail hands a message to the xdg-email program, refuses bad recipients and
 * missing attachments before starting it, and writes a draft file when there is no such program.
 * The fixture puts a stub program first on PATH and a recording handler in place of the message
 * box. The tests then read the stub's "args" file, the recorded box text and the draft to see what
 * happened.
 */
#include "platform/win/Mail.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win/MessageBox.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so the comparison in the test fails
// rather than this helper.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Global because the handler is a plain function with no place for a test's own state; SetUp
// clears it.
std::string g_boxText;
int RecordBox(CWnd*, const char* text, const char*, UINT) {
  g_boxText = text ? text : "";
  return IDOK;
}

// A stand-in "xdg-email" first on PATH that writes its arguments, one a
// line, and exits with the code in the file "code" (0 without one).
class MailTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/ozmailXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    const fs::path stub = m_folder / "bin" / "xdg-email";
    fs::create_directories(stub.parent_path());
    std::ofstream(stub) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (m_folder / "args").string()
                        << "\"\ncode=0\n[ -f \"" << (m_folder / "code").string() << "\" ] && code=$(cat \""
                        << (m_folder / "code").string() << "\")\nexit $code\n";
    ::chmod(stub.c_str(), 0755);
    m_oldPath = getenv("PATH") ? getenv("PATH") : "";
    // The old PATH stays behind the stub's folder, since the stub itself needs cat.
    setenv("PATH", ((m_folder / "bin").string() + ":" + m_oldPath).c_str(), 1);
    setenv("TMPDIR", m_folder.c_str(), 1);
    m_oldBox = OvSetMessageBoxHandler(RecordBox);
    g_boxText.clear();
    std::ofstream(m_folder / "data.csv") << "a,b\n1,2\n";
  }
  void TearDown() override {
    OvSetMessageBoxHandler(m_oldBox);
    // Needed after each test: one of them replaces PATH altogether.
    setenv("PATH", m_oldPath.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  fs::path m_folder;
  std::string m_oldPath;
  OvMessageBoxHandler m_oldBox = nullptr;
};

// A complete valid message for the tests to alter. The MAPI structures point into the strings of
// the same object, so it must stay alive during the call, and a copy would still point into the
// original.
struct Message {
  std::string to1 = "ann@example.org", to2 = "bob@example.org", bcc = "carol@example.org";
  std::string subject = "Results", body = "See the table.";
  std::string attachment;
  MapiRecipDesc recips[3];
  MapiFileDesc file;
  MapiMessage message;
  explicit Message(const std::string& path) : attachment(path) {
    recips[0].lpszName = to1.data();
    recips[1].lpszName = to2.data();
    recips[2].lpszName = bcc.data();
    // The first two recipients keep the class MapiRecipDesc starts with, which the tests see
    // treated as To.
    recips[2].ulRecipClass = MAPI_BCC;
    file.lpszPathName = attachment.data();
    message.lpszSubject = subject.data();
    message.lpszNoteText = body.data();
    message.nRecipCount = 3;
    message.lpRecips = recips;
    message.nFileCount = 1;
    message.lpFiles = &file;
  }
};

TEST_F(MailTest, RecipientsAndAttachmentsReachTheMailProgramAsArguments) {
  Message m((m_folder / "data.csv").string());
  EXPECT_EQ(MAPISendMail(0, 0, &m.message, MAPI_LOGON_UI | MAPI_DIALOG, 0), SUCCESS_SUCCESS);
  // The options come first and the To addresses last, as bare arguments; the stub writes one
  // argument a line.
  EXPECT_EQ(ReadAll(m_folder / "args"), "--utf8\n--bcc\ncarol@example.org\n--subject\nResults\n--body\nSee the table.\n"
                                        "--attach\n" + (m_folder / "data.csv").string() +
                                            "\nann@example.org\nbob@example.org\n");
  // The mail program took the message, so no draft is named.
  EXPECT_EQ(OvLastMailDraft(), "");
  // A failing mail program is reported.
  std::ofstream(m_folder / "code") << "4";
  EXPECT_EQ(MAPISendMail(0, 0, &m.message, MAPI_DIALOG, 0), MAPI_E_FAILURE);
}

TEST_F(MailTest, UnsafeRecipientsAndMissingAttachmentsStartNothing) {
  struct Case {
    const char* recipient;
    ULONG recipClass;
    ULONG expected;
  };
  // The refused addresses would otherwise be read as an option, add a header through "?" or a line
  // break, or name a second recipient through a comma.
  const Case cases[] = {
      {"--attach=/etc/passwd", MAPI_TO, MAPI_E_INVALID_RECIPS},
      {"bob@example.org?bcc=eve@example.org", MAPI_TO, MAPI_E_INVALID_RECIPS},
      {"bob@example.org\nBcc: eve@example.org", MAPI_TO, MAPI_E_INVALID_RECIPS},
      {"a@example.org,eve@example.org", MAPI_CC, MAPI_E_INVALID_RECIPS},
      {"bob@example.org", 7, MAPI_E_BAD_RECIPTYPE},
      {"", MAPI_TO, MAPI_E_UNKNOWN_RECIPIENT},
  };
  for (const Case& c : cases) {
    Message m((m_folder / "data.csv").string());
    std::string who = c.recipient;
    // Only the first recipient is replaced. The other two stay valid, so one bad entry must refuse
    // the whole message.
    m.recips[0].lpszName = who.data();
    m.recips[0].ulRecipClass = c.recipClass;
    EXPECT_EQ(MAPISendMail(0, 0, &m.message, MAPI_DIALOG, 0), c.expected) << c.recipient;
  }
  Message missing((m_folder / "nothing.csv").string());
  EXPECT_EQ(MAPISendMail(0, 0, &missing.message, MAPI_DIALOG, 0), MAPI_E_ATTACHMENT_NOT_FOUND);
  // The stub writes this file whenever it runs, so its absence shows that no case started it.
  EXPECT_FALSE(fs::exists(m_folder / "args"));
}

TEST_F(MailTest, WithoutAMailProgramTheMessageBecomesADraft) {
  for (bool noClient : {false, true}) {
    if (noClient) std::ofstream(m_folder / "code") << "3";  // xdg-email found no client
    else setenv("PATH", (m_folder / "nowhere").c_str(), 1);
    Message m((m_folder / "data.csv").string());
    std::string subject = "Ergebnisse \xC3\xBC\r\nBcc: eve@example.org";
    m.message.lpszSubject = subject.data();
    ASSERT_EQ(MAPISendMail(0, 0, &m.message, MAPI_DIALOG, 0), SUCCESS_SUCCESS);
    const std::string draft = OvLastMailDraft();
    ASSERT_FALSE(draft.empty());
    // The draft's name is a path: the box must tell it to the user, and the text is read from it.
    EXPECT_NE(g_boxText.find(draft), std::string::npos);
    const std::string text = ReadAll(draft);
    EXPECT_NE(text.find("To: ann@example.org, bob@example.org\r\n"), std::string::npos);
    // A draft is still to be sent, so the Bcc line has to be in it.
    EXPECT_NE(text.find("Bcc: carol@example.org\r\n"), std::string::npos);
    EXPECT_EQ(text.find("eve@"), std::string::npos);  // the subject cannot add a header
    EXPECT_NE(text.find("Subject: =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(text.find("filename=\"data.csv\""), std::string::npos);
    EXPECT_NE(text.find("YSxiCjEsMgo="), std::string::npos);  // "a,b\n1,2\n"
  }
}

}  // namespace
