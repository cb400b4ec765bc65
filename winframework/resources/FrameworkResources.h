#pragma once
// The identifiers of the dialog templates and texts this library loads by
// number. The library registers its own templates and texts; a program that
// registers a template or text of the same number first (or a text later)
// replaces it.

namespace OvFrameworkIds {

// Dialog templates.
constexpr unsigned kCustomMessageBox = 13099;
constexpr unsigned kDetailsDialog = 13100;
constexpr unsigned kFatalErrorDialog = 10007;
constexpr unsigned kHandleExceptionPage = 13110;
constexpr unsigned kYesNoCancelAll = 13118;
constexpr unsigned kYesNoDialog = 10008;
constexpr unsigned kYesNoToAll = 13119;
constexpr unsigned kInputDialog = 13117;
constexpr unsigned kInputDialogOptions = 13380;
constexpr unsigned kSpecifyDateFormat = 13120;

// Texts.
constexpr unsigned kAboutMenuText = 13195;
constexpr unsigned kDontShowAgain = 13199;
constexpr unsigned kSystemExceptionPrefix = 13293;
constexpr unsigned kUnknownErrorTitle = 13317;
constexpr unsigned kProblemSubtitle = 13318;
constexpr unsigned kSorrySubtitle = 13319;
constexpr unsigned kNoMoreInformation = 13321;
constexpr unsigned kReportedByHandler = 13322;
constexpr unsigned kRestartCaption = 13323;
constexpr unsigned kExitCaption = 13324;
constexpr unsigned kIgnoreCaption = 13238;
constexpr unsigned kInternalError1 = 13325;
constexpr unsigned kInternalError2 = 13326;
constexpr unsigned kInternalError3 = 13327;
constexpr unsigned kNumberBetween = 13197;
constexpr unsigned kNumberLess = 13204;
constexpr unsigned kNumberGreater = 13202;
constexpr unsigned kNoFurtherInformation = 13205;
constexpr unsigned kDetailsShow = 13206;
constexpr unsigned kDetailsHide = 13207;
constexpr unsigned kYesToAllYes = 13343;
constexpr unsigned kYesToAllYesToAll = 13344;
constexpr unsigned kYesToAllNo = 13345;
constexpr unsigned kNoToAllNo = 13346;
constexpr unsigned kNoToAllNoToAll = 13347;
constexpr unsigned kNoToAllYes = 13348;
constexpr unsigned kActiveXControl = 13332;
constexpr unsigned kNotRegistered = 13333;
constexpr unsigned kServerNotFound = 13334;
constexpr unsigned kInstallFolderNotFound = 13180;

}  // namespace OvFrameworkIds

// Registers the library's dialog templates that no one has registered yet.
// Every dialog of the library calls it before it is shown; cheap after the
// first call.
void OvRegisterFrameworkTemplates();
