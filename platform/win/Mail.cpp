/*
 * Checks a message, its recipients and its attachments, then runs xdg-email with them as an
 * argument list and waits for its exit code. When that program can't be started or reports that it
 * knows no mail client, the same data is written as a MIME draft, and a message box tells the user
 * where. The checks come before the process starts, so a refused message launches nothing and
 * writes no draft. The one piece of state kept between calls is the path of the last draft.
 */
#include "platform/win/Mail.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/win/MessageBox.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string g_lastDraft;

bool MailHasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// The address wins over the name, and the "SMTP:" prefix is cut only when something follows it. An
// empty result means that the recipient has neither, which MAPISendMail refuses.
std::string MailRecipient(const MapiRecipDesc& r) {
  if (r.lpszAddress && *r.lpszAddress) {
    std::string a = r.lpszAddress;
    // "SMTP:bob@example.org" is the platform's address form.
    if (a.size() > 5 && (a.compare(0, 5, "SMTP:") == 0 || a.compare(0, 5, "smtp:") == 0)) a = a.substr(5);
    return a;
  }
  return r.lpszName ? std::string(r.lpszName) : std::string();
}

// Three bytes become four characters; bytes missing at the end are read as 0 and shown as '='. The
// single byte "A" (0x41) gives the indexes 16 and 16, so "QQ==". Empty input gives empty output.
std::string MailBase64(const std::string& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t line = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned b0 = static_cast<unsigned char>(bytes[i]);
    const unsigned b1 = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const unsigned b2 = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
    out += table[b0 >> 2];
    out += table[((b0 & 3) << 4) | (b1 >> 4)];
    out += i + 1 < bytes.size() ? table[((b1 & 15) << 2) | (b2 >> 6)] : '=';
    out += i + 2 < bytes.size() ? table[b2 & 63] : '=';
    // A line holds 19 groups of four, 76 characters made from 57 bytes, the longest that MIME
    // allows for base64.
    if ((line += 4) >= 76) {
      out += "\r\n";
      line = 0;
    }
  }
  // A last line of exactly 76 characters already has its break. Non-empty output thus ends in one
  // line break, which the boundary line written after it in a draft relies on.
  if (line != 0) out += "\r\n";
  return out;
}

// A header value: one line, non-ASCII text as an encoded word.
std::string MailHeader(const std::string& text) {
  std::string flat;
  // A line break left in the text would start a new header line, so a subject could add headers of
  // its own.
  for (char c : text) flat += (c == '\r' || c == '\n') ? ' ' : c;
  bool ascii = true;
  for (unsigned char c : flat) ascii = ascii && c < 0x80;
  if (ascii) return flat;
  std::string encoded = MailBase64(flat);
  // An encoded word may not be broken by line ends, so those that MailBase64 put in are taken out
  // again.
  encoded.erase(std::remove(encoded.begin(), encoded.end(), '\r'), encoded.end());
  encoded.erase(std::remove(encoded.begin(), encoded.end(), '\n'), encoded.end());
  return "=?UTF-8?B?" + encoded + "?=";
}

std::string MailJoin(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& s : list) out += (out.empty() ? "" : ", ") + s;
  return out;
}

// The array to is indexed by recipient class, so slot 0 (MAPI_ORIG) stays unused. Returns the path
// of the finished draft, or an empty string when it could not be created or written.
std::string WriteDraft(const std::vector<std::string> (&to)[4], const std::string& subject, const std::string& body,
                       const std::vector<std::string>& files) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp == '/' ? tmp : "/tmp";
  std::string pattern = folder + "/ozmira-mail-XXXXXX";
  // mkstemp writes the name it chose into its argument, so it needs a writable copy with its own
  // terminator. The template must also end in the six X, which is why ".eml" is added by a rename
  // afterwards.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return std::string();
  ::close(fd);
  const std::string path = std::string(name.data()) + ".eml";
  std::error_code ec;
  fs::rename(name.data(), path, ec);
  if (ec) {
    fs::remove(name.data(), ec);
    return std::string();
  }
  std::ostringstream m;
  // Mail programs that know this header open the file as a message still to be sent.
  m << "X-Unsent: 1\r\n";
  if (!to[MAPI_TO].empty()) m << "To: " << MailHeader(MailJoin(to[MAPI_TO])) << "\r\n";
  if (!to[MAPI_CC].empty()) m << "Cc: " << MailHeader(MailJoin(to[MAPI_CC])) << "\r\n";
  if (!to[MAPI_BCC].empty()) m << "Bcc: " << MailHeader(MailJoin(to[MAPI_BCC])) << "\r\n";
  m << "Subject: " << MailHeader(subject) << "\r\nMIME-Version: 1.0\r\n";
  // Base64 has no '-' among its characters, so no encoded part can contain this boundary.
  const std::string boundary = "ozmira-part-boundary-7f3a";
  m << "Content-Type: multipart/mixed; boundary=\"" << boundary << "\"\r\n\r\n";
  m << "--" << boundary << "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
    << MailBase64(body);
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string base = MailHeader(fs::path(file).filename().string());
    std::string quoted;
    // A quote or backslash would end or change the quoted file name in the part's headers.
    for (char c : base) quoted += (c == '"' || c == '\\') ? '_' : c;
    m << "--" << boundary << "\r\nContent-Type: application/octet-stream; name=\"" << quoted
      << "\"\r\nContent-Disposition: attachment; filename=\"" << quoted
      << "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
      << MailBase64(bytes);
  }
  m << "--" << boundary << "--\r\n";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << m.str();
  out.flush();
  // The flush before this test brings write errors, such as a full disk, into the stream's state;
  // a partly written draft is then removed.
  if (!out) {
    fs::remove(path, ec);
    return std::string();
  }
  return path;
}

}  // namespace

std::string OvLastMailDraft() { return g_lastDraft; }

ULONG MAPISendMail(LHANDLE, std::uintptr_t, MapiMessage* message, FLAGS, ULONG) {
  // Cleared before the checks, so a refused or failed send also leaves no old path for
  // OvLastMailDraft to return.
  g_lastDraft.clear();
  if (message == nullptr) return MAPI_E_INVALID_MESSAGE;
  std::vector<std::string> recipients[4];
  for (ULONG i = 0; i < message->nRecipCount; ++i) {
    if (message->lpRecips == nullptr) return MAPI_E_INVALID_MESSAGE;
    const MapiRecipDesc& r = message->lpRecips[i];
    if (r.ulRecipClass < MAPI_TO || r.ulRecipClass > MAPI_BCC) return MAPI_E_BAD_RECIPTYPE;
    const std::string who = MailRecipient(r);
    // This test has to come before the next one, which reads the first character.
    if (who.empty()) return MAPI_E_UNKNOWN_RECIPIENT;
    if (MailHasControl(who) || who[0] == '-' || who.find_first_of("?&#,;") != std::string::npos)
      return MAPI_E_INVALID_RECIPS;
    // The class was checked to be 1 to 3 above, so it is a valid index here.
    recipients[r.ulRecipClass].push_back(who);
  }
  std::vector<std::string> files;
  for (ULONG i = 0; i < message->nFileCount; ++i) {
    if (message->lpFiles == nullptr || message->lpFiles[i].lpszPathName == nullptr) return MAPI_E_ATTACHMENT_NOT_FOUND;
    std::string path = message->lpFiles[i].lpszPathName;
    for (char& c : path)
      if (c == '\\') c = '/';
    std::error_code ec;
    // The mail program gets a full path, which does not depend on the folder it works in.
    const fs::path absolute = fs::absolute(path, ec);
    if (ec || !fs::is_regular_file(absolute, ec)) return MAPI_E_ATTACHMENT_NOT_FOUND;
    files.push_back(absolute.lexically_normal().string());
  }
  const std::string subject = message->lpszSubject ? message->lpszSubject : "";
  const std::string body = message->lpszNoteText ? message->lpszNoteText : "";

  // The first element is the program's own name, as argv expects. Options come first and the To
  // recipients last, as plain arguments.
  std::vector<std::string> args = {"xdg-email", "--utf8"};
  for (const std::string& cc : recipients[MAPI_CC]) args.insert(args.end(), {"--cc", cc});
  for (const std::string& bcc : recipients[MAPI_BCC]) args.insert(args.end(), {"--bcc", bcc});
  if (!subject.empty()) args.insert(args.end(), {"--subject", subject});
  if (!body.empty()) args.insert(args.end(), {"--body", body});
  for (const std::string& file : files) args.insert(args.end(), {"--attach", file});
  for (const std::string& to : recipients[MAPI_TO]) args.push_back(to);
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not change until the process has
  // been started.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp returns an error number instead of setting errno; anything but 0 leads to the
  // draft.
  bool noProgram = posix_spawnp(&pid, "xdg-email", nullptr, nullptr, argv.data(), environ) != 0;
  if (!noProgram) {
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal has no exit code; -1 makes it count as a failure rather than as
    // a missing mail client.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) return SUCCESS_SUCCESS;
    // 3: xdg-email found no mail client to hand the message to.
    if (code != 3) return MAPI_E_FAILURE;
    noProgram = true;
  }
  const std::string draft = WriteDraft(recipients, subject, body, files);
  if (draft.empty()) return MAPI_E_FAILURE;
  g_lastDraft = draft;
  // The empty caption makes OvMessageBox use the program's name.
  OvMessageBox(nullptr, ("No mail program was found. The message was saved as:\n" + draft).c_str(), "",
               MB_OK | MB_ICONINFORMATION);
  return SUCCESS_SUCCESS;
}
