#pragma once
// A run without a window ("/hide", or no display to open): every message
// box, question and task dialog is answered by its default button and its
// text written as one line on standard error (caption, text, then the
// expandable part); file dialogs and the password question answer Cancel
// (the window layer's dialogs end with Cancel when no one runs them).
// Progress is drawn on standard error as one updating bar, only when
// standard error is a terminal.
#include <cstdio>
#include <string>

#include "platform/classlib/WinTypes.h"

class CWnd;
class UserComm;

// True until the program has a screen: tests and the unattended runs see
// the same answers.
bool IsHeadlessRun();
void SetHeadlessRun(bool headless);

// The button a box of this MB_ type answers when no one is there: its
// default button (MB_DEFBUTTON1 to 3), IDOK or IDYES unless told otherwise.
int GetDefaultMessageBoxAnswer(UINT type);

// One line: "caption: text expanded", line breaks and tabs in the parts
// become single spaces; empty parts are left out.
std::string FormatHeadlessLine(const char* caption, const char* text, const char* expanded = nullptr);
// Writes that line to out (standard error unless a test redirects it).
void WriteHeadlessLine(const char* caption, const char* text, const char* expanded = nullptr);
// A question answered without asking: its line ends with what was chosen,
// "… — answered Yes", so that the last line of a run is never a bare
// question.
void WriteHeadlessAnswer(const char* caption, const char* text, const char* expanded, const char* answer);
// The button text of a message-box answer (IDOK "OK", IDYES "Yes" …).
const char* GetMessageBoxAnswerName(int answer);
// The same of a UserComm answer (UserComm::AnswerYes "Yes" …); "" for
// another value.
const char* GetUserCommAnswerName(int answer);
// Where WriteHeadlessLine writes; returns the previous stream.
std::FILE* SetHeadlessOutput(std::FILE* out);

// The message-box handler of a headless run (OvSetMessageBoxHandler).
int HeadlessMessageBox(CWnd* parent, const char* text, const char* caption, UINT type);

// Installs the headless answers: the message-box handler, the user
// communication of every thread, and the progress bar on standard error
// when it is a terminal. Undone by UninstallHeadlessAnswers.
void InstallHeadlessAnswers();
void UninstallHeadlessAnswers();
// True while the headless answers are installed: every question gets its
// default, so a question its default cannot settle must end instead of
// being asked again.
bool AreHeadlessAnswersInstalled();

// Draws progress as "text [#####     ]  42%" on one line, rewritten in place.
// The width is fixed so that nothing depends on the terminal.
std::string FormatProgressBar(const char* text, float fraction);
