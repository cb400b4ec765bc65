#pragma once
// Mail through the user's mail program, in the shape of Simple MAPI's
// MAPISendMail. The message goes to "xdg-email" (found on PATH) as an
// argument list, never through a command interpreter: "--cc", "--bcc",
// "--subject", "--body", "--attach" options and the To recipients. Where
// there is no mail program (no xdg-email, or it finds no mail client), the
// message is written as a draft ".eml" file in the temporary folder and
// the user is told where (a message box); the call then succeeds.
#include <string>

#include "platform/classlib/WinTypes.h"

typedef ULONG FLAGS;
typedef std::uintptr_t LHANDLE;

constexpr ULONG MAPI_ORIG = 0;
constexpr ULONG MAPI_TO = 1;
constexpr ULONG MAPI_CC = 2;
constexpr ULONG MAPI_BCC = 3;
constexpr FLAGS MAPI_LOGON_UI = 0x00000001;
constexpr FLAGS MAPI_DIALOG = 0x00000008;

constexpr ULONG SUCCESS_SUCCESS = 0;
constexpr ULONG MAPI_USER_ABORT = 1;
constexpr ULONG MAPI_E_FAILURE = 2;
constexpr ULONG MAPI_E_LOGIN_FAILURE = 3;
constexpr ULONG MAPI_E_ATTACHMENT_NOT_FOUND = 11;
constexpr ULONG MAPI_E_UNKNOWN_RECIPIENT = 14;
constexpr ULONG MAPI_E_BAD_RECIPTYPE = 15;
constexpr ULONG MAPI_E_INVALID_MESSAGE = 17;
constexpr ULONG MAPI_E_INVALID_RECIPS = 25;

struct MapiRecipDesc {
  ULONG ulReserved = 0;
  ULONG ulRecipClass = MAPI_TO;
  LPSTR lpszName = nullptr;
  LPSTR lpszAddress = nullptr;
  ULONG ulEIDSize = 0;
  void* lpEntryID = nullptr;
};

struct MapiFileDesc {
  ULONG ulReserved = 0;
  ULONG flFlags = 0;
  ULONG nPosition = 0xFFFFFFFFu;
  LPSTR lpszPathName = nullptr;
  LPSTR lpszFileName = nullptr;
  void* lpFileType = nullptr;
};

struct MapiMessage {
  ULONG ulReserved = 0;
  LPSTR lpszSubject = nullptr;
  LPSTR lpszNoteText = nullptr;
  LPSTR lpszMessageType = nullptr;
  LPSTR lpszDateReceived = nullptr;
  LPSTR lpszConversationID = nullptr;
  FLAGS flFlags = 0;
  MapiRecipDesc* lpOriginator = nullptr;
  ULONG nRecipCount = 0;
  MapiRecipDesc* lpRecips = nullptr;
  ULONG nFileCount = 0;
  MapiFileDesc* lpFiles = nullptr;
};

// Hands message to the mail program and waits for it. A recipient is its
// address, else its name. Refused before anything starts:
// MAPI_E_INVALID_RECIPS for a recipient holding control characters or any
// of "?&#,;" (they would change the message's address) or beginning with
// "-" (it would read as an option); MAPI_E_BAD_RECIPTYPE for a class other
// than To, CC and BCC; MAPI_E_ATTACHMENT_NOT_FOUND for an attachment that
// is not an existing file. A mail program that fails gives MAPI_E_FAILURE.
ULONG MAPISendMail(LHANDLE session, std::uintptr_t uiParam, MapiMessage* message, FLAGS flags, ULONG reserved);

// The draft written by the last send without a mail program; empty when
// the last send had one.
std::string OvLastMailDraft();
