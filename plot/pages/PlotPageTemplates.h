#pragma once
// The dialog templates of the plot property dialogs and pages, and the
// language texts they show, entered into the window layer's tables.

// Idempotent; every page and dialog of the plot pages calls it.
void OvRegisterPlotPageTemplates();

namespace PlotPageIds {
// Dialogs and pages.
constexpr unsigned kPropertiesDialog = 12170;
constexpr unsigned kDefaultPage = 12728;
constexpr unsigned kScaleAxisPage = 12179;
constexpr unsigned kTitlesPage = 12178;
constexpr unsigned kGridLinesPage = 12186;
constexpr unsigned kAspectRatioPage = 12727;
constexpr unsigned kTimeSettingsPage = 12195;
constexpr unsigned kFontPage = 12185;
constexpr unsigned kLineStylePage = 12191;
constexpr unsigned kLimitLineStylePage = 12190;
constexpr unsigned kPlot3DGridLinesPage = 12173;
constexpr unsigned kAxis3DGeneralPage = 12177;
constexpr unsigned kAxis3DFontPage = 12176;
constexpr unsigned kHeaderPage = 12187;
constexpr unsigned kGridTitlePage = 12199;
// Controls of the properties dialog.
constexpr unsigned kTree = 12163;
constexpr unsigned kPlaceholder = 12153;
constexpr unsigned kApply = 12006;
constexpr unsigned kApplyToAll = 12702;
constexpr unsigned kHelp = 9;
constexpr unsigned kSaveSettings = 12147;
constexpr unsigned kSeparator = 12704;
constexpr unsigned kRename = 12706;
constexpr unsigned kRenameMenu = 12698;
}  // namespace PlotPageIds
