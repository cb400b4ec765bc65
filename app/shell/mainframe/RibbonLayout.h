#pragma once
// What the main frame's ribbon holds: the application button and its menu
// with its pages, the tabs with their groups and controls in order, the
// Quick Access defaults, the controls the frame makes when the toolkit asks
// for one (the create-control request), and the plot and list context
// menus with the mini toolbar. The menus and texts of the commands are the
// program's resources, registered here.
#include "platform/toolkit/commandbars/XTPCommandBarsDefs.h"

class CXTPCommandBars;
class CXTPRibbonBar;

namespace ribbonlayout {

enum : int {
  kApplicationButton = 32851,
  kMainMenu = 128,
  kSortMenu = 1187,
  kPowerPointMenu = 33093,
  kMiniToolBar = 199,
  kPlotContextMenu = 175,
  kListContextMenu = 172,
  kPlot3DContextMenu = 130,
  // The drop-downs of the plot windows' commands.
  kCreateMenu = 199,
  kViewAsMenu = 33074,
};

// The tabs, groups and controls of every tab, then the Quick Access
// defaults (Save and Print), recorded as the set a reset returns to.
void FillRibbon(CXTPRibbonBar& ribbon, int markedPointsContextColor);

// The create-control request: nonzero when the frame answered it (with a
// control in the request, or with another control type).
int CreateControl(XTP_COMMANDBARS_CREATECONTROL& request);

// The mini toolbar of plots and the three context menus, under their ids.
void CreateContextMenus(CXTPCommandBars& bars);

// Whether e-mail can be sent: decides the "Send by e-mail" page. By default
// a mail program the desktop offers ("xdg-email" on the path); tests set it.
typedef bool (*MailAvailability)();
MailAvailability SetMailAvailability(MailAvailability query);
bool IsMailAvailable();

}  // namespace ribbonlayout
