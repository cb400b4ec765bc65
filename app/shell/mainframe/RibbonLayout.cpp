/*
 * Describes the main frame's ribbon, application menu and context menus as numbered tables of
 * strings, menus and accelerators, and builds toolkit controls from them. The tables are
 * registered during static initialization and reached afterwards by number, so a command's number
 * ties its text, menu entry and button together. FillRibbon builds the tabs and the application
 * menu; CreateContextMenus builds the right-click menus. When the toolkit is about to make a
 * control, CreateControl may answer with a page, a chooser or a popup instead, judging by the
 * command's number and the bar that asks.
 */
#include "app/shell/mainframe/RibbonLayout.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <unistd.h>

#include "app/plottasks/PlotGalleries.h"
#include "app/plottasks/ReportControls.h"
#include "app/shell/mainframe/ApplyPredSetComboBox.h"
#include "app/shell/mainframe/DatasetChoosers.h"
#include "app/shell/mainframe/ModelChoosers.h"
#include "app/shell/mainframe/RecentFileListButton.h"
#include "app/shell/mainframe/ReportEditorControls.h"
#include "app/shell/mainframe/SortByControl.h"
#include "platform/classlib/CMenu.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"
#include "platform/window/Accelerators.h"
#include "utilities/system/OvSystemInfo.h"

namespace ribbonlayout {
namespace {

// The texts of the ribbon's commands: the description before the line
// break, the caption (and tooltip) after it.
const OvStringResource kStrings[] = {
    {57600, "Create a new project\n&New"},
    {57601, "Open a project\n&Open"},
    {57602, "Close the project\n&Close"},
    {32818, "Save the project\nSave"},
    {32819, "Save the project under a new name\nSave As"},
    {33052, "Save the report as a file\nSave as a report"},
    {32932, "Save the settings of the project as a template\nSave template"},
    {33064, "Save the active plot or list\nSave plot or list as"},
    {57607, "Print the active window\nPrint"},
    {57606, "Choose the printer and its settings\nPrint Setup"},
    {57609, "Show the printed pages\nPrint Preview"},
    {32820, "Send the report or templates\nSend"},
    {57612, "Send the report by e-mail\nSend Report by E-Mail"},
    {32822, "Send templates by e-mail\nSend Templates by E-Mail"},
    {33093, "Send plots to Microsoft PowerPoint\nSend to Microsoft PowerPoint"},
    {33099, "Send the active plot\nSend active plot to Microsoft PowerPoint"},
    {33100, "Send every open plot\nSend all open plots to Microsoft PowerPoint"},
    {33098, "Options"},
    {33101, "Use the plot header as the slide title\nUse plot header as PowerPoint slide title"},
    {33063, "Import, delete and restore templates\nTemplates"},
    {32993, "Import templates\nImport"},
    {32992, "Delete templates\nDelete"},
    {32996, "Restore the program's templates\nRestore"},
    {33000, "Open the templates folder\nTemplates folder"},
    {57616, "Recent Files"},
    {33027, "Change the program's options\n%s Options"},
    {57665, "Quit the program\nExit %s"},
    {57664, "Show the program's version\nAbout"},
    {57635, "Cut the selection\nCut"},
    {57634, "Copy the selection\nCopy"},
    {57637, "Paste the clipboard\nPaste"},
    {57643, "Undo the last action\nUndo"},
    {57644, "Redo the last action\nRedo"},
    {57632, "Delete the selection\nDelete"},
    {57642, "Select everything\nSelect all"},
    {57604, "Save the active window as a file\nSave As"},
    {32908, "The labels of the report's plots\nLabels "},
    {32924, "What the report's plots are coloured by\nColor by"},
    {32922, "The prediction sets of the report\nPrediction sets"},
    {32934, "Build the report again\nRefresh"},
    {29383, "Edit the report in another program\nEdit with"},
    {32840, "Show the Font dialog box.\nF&ont"},
    {29223, "The paragraph format\nFormat"},
    {29321, "The font\nFont"},
    {29322, "The font size\nFont Size"},
    {29001, "Bold text\nBold"},
    {29002, "Italic text\nItalic"},
    {29003, "Underlined text\nUnderline"},
    {29323, "The colour of the text\nText Color"},
    {29219, "Insert a picture\nInsert Image"},
    {29218, "Insert a link to a page or file\nInsert Hyperlink"},
    {29213, "Open the report in the default web browser\nView in Browser"},
    {29202, "Show the page's tags in the text\nShow tags"},
    {29250, "The report's properties\nReport Properties"},
    {29200, "Apply a style sheet to the report\nApply Stylesheet"},
    {29199, "A list with bullets\nUnordered List"},
    {29196, "A numbered list\nOrdered List"},
    {29197, "Less indentation\nDecrease Indent"},
    {29192, "More indentation\nIncrease Indent"},
    {29194, "Align to the left\nAlign Left"},
    {29193, "Centre the text\nCenter"},
    {29195, "Align to the right\nAlign Right"},
    {32923, "Apply a template to the project\nTemplates"},
    {32930, "Revert to the default template\nRevert to default"},
    {32929, "Reload the report last saved with the model\nRevert to last saved version"},
    {32999, "Save the report and the model settings as the default template of the objective\nSave as default"},
    {32998, "Replace the custom default template of the objective by the one provided with the software\nRestore template"},
    {32826, "Filter the spectra of the project\nChange Spectral Filter"},
    {32830, "Unfiltered"},
    {32834, "Standard Normal Variate Transform (SNV)"},
    {32829, "Multiplicative Signal Correction (MSC)"},
    {32827, "First, Second or Third Derivatives"},
    {32833, "Savitzky-Golay"},
    {32832, "Row Center"},
    {32828, "EWMA"},
    {32825, "Chained Filters"},
    {32831, "Redo Filter"},
    {32920, "Choose the active model\nSelect model"},
    {129, "Choose the active phase\nSelect Active Phase"},
    {33086, "Delete models of the project\nDelete Models"},
    {33059, "Make the batch level of the active batch model: a project of one row per batch\nCreate Batch Level"},
    {32795, "Change the model's variables and observations\n&Change model..."},
    {32854, "Change the objective of the model by applying a built-in template\nChange objective"},
    {32862, "Apply the built-in template of an overview of the data\nOverview of Data (PCA)"},
    {32863, "Apply the built-in template of relationships between X and Y\nRelationships (PLS/OPLS)"},
    {32864, "Apply the built-in template of differences between classes\nGroup Differences (PLS-DA/OPLS-DA)"},
    {32856, "Change the transformation of the variables\nChange transform"},
    {33016, "None"},
    {33013, "Automatic"},
    {33014, "Automatic (Conditional)"},
    {33015, "Individual"},
    {32855, "Change the scaling of the variables\nChange scaling"},
    {32938, "None (no scaling, no centering)"},
    {32936, "Center"},
    {32941, "Unit Variance"},
    {32939, "Pareto"},
    {32940, "Percent of mean"},
    {32937, "Individual"},
    {32798, "Re-include all observations that are excluded in the model.\nRe-include observations"},
    {32853, "Fit the significant components\nAutofit"},
    {32852, "Fit one more component\nAdd component"},
    {32859, "Remove the last component\nRemove component"},
    {32794, "Change the title of the model\nChange model title..."},
    {32921, "Add a prediction set\nAdd predictionset"},
    {32926, "Delete a prediction set\nDelete predictionset"},
    {32875, "Batch control chart of the scores\nScores"},
    {32873, "Batch control chart of Hotelling's T2\nHotelling's T2 Range"},
    {32872, "Batch control chart of the distance to the model\nDistance to Model"},
    {32874, "Batch control chart of the observed against the predicted\nObserved vs. Predicted"},
    {32876, "The trend of a variable over the batches\nVariable Trend"},
    {32891, "Scores of the active model\nScores"},
    {32889, "Scores of three components\nScores 3D"},
    {32882, "Loadings of three components\nLoadings 3D"},
    {32881, "Hotelling's T2 of the observations\nHotelling's T2 Range"},
    {32879, "Distance of the observations to the model\nDistance to Model"},
    {32887, "Observed against predicted Y\nObserved vs. Predicted"},
    {32886, "Residuals on a normal probability scale\nResiduals Normal Probability"},
    {32901, "Residuals of the observations\nResiduals"},
    {32883, "Scores and loadings in one plot\nLoadings Bi Plot"},
    {32892, "The spectra after filtering\nFiltered Spectrum"},
    {32893, "The spectra before filtering\nRaw Spectrum"},
    {32894, "Correlation of the wavelengths\nWavelength Correlation"},
    {33058, "Importance of the variables of a batch model\nBatch Variable Importance"},
    {32885, "Loadings of the active model\nLoadings"},
    {32878, "Coefficients of the active model\nCoefficients"},
    {32895, "Covariance against correlation of the predictive component\nS-Plot"},
    {32899, "Variable influence on projection\nVIP"},
    {32877, "Coefficients against the influence on projection\nCoefficients vs. VIP"},
    {32897, "The trend of a variable\nVariable Trend"},
    {32880, "Goodness of fit and prediction\nGoodness of Fit"},
    {32900, "Explained variation of each variable\nX/Y Overview"},
    {33026, "View the dataset spreadsheet.\nDataset"},
    {33035, "A prediction set as a list\nPredictionset"},
    {33022, "The classification of a prediction set\nClassification list"},
    {33084, "View the Descriptive Statistics list.\nDescriptive Statistics"},
    {12653, "Select points in the plot.\nSelection"},
    {12695, "Free-form selection"},
    {12696, "Rectangular selection"},
    {12697, "Select along the X-axis"},
    {12698, "Select along the Y-axis"},
    {12699, "Mark nothing: click an alarm zone to move, resize or delete it\nNo Mark"},
    {12666, "Zoom the plot\nZoom"},
    {12661, "Zoom in"},
    {12660, "Zoom X"},
    {12662, "Zoom Y"},
    {12667, "Go back one zoom step\nZoom out"},
    {33031, "Show as lines\nLine"},
    {33024, "Show as columns\nColumn"},
    {33037, "Show as a scatter plot\nScatter"},
    {33018, "Show as a 3D scatter plot\n3D Scatter"},
    {59410, "View as a spreadsheet.\nList"},
    {33028, "Show as a histogram\nHistogram"},
    {33082, "Sort the series\nSort"},
    {33038, "Sort ascending"},
    {33039, "Sort descending"},
    {33040, "Original sort order"},
    {33081, "[ Sort options ]"},
    {32773, "Add and remove series of the plot\nAdd and Remove Series"},
    {33076, "Update the plot in the report\nUpdate plot in report"},
    {32990, "Add the plot to the report\nAdd to report"},
    {32779, "List of the window's whole series\nList"},
    {32777, "Line plot of the window's whole series\nLine"},
    {32775, "Column plot of the window's whole series\nColumn"},
    {32784, "Scatter plot of the window's whole series\nScatter"},
    {32778, "Line plot of the marked points\nLine"},
    {32776, "Column plot of the marked points\nColumn"},
    {32785, "Scatter plot of the marked points\nScatter"},
    {32781, "2D scatter plot of the marked points\nScatter 2D"},
    {32783, "3D scatter plot of the marked points\nScatter 3D"},
    {33091, "Histogram of the marked points\nHistogram"},
    {32780, "List of the marked points\nList"},
    {32791, "Spectrum Plot\nSpectrum"},
    {32898, "The variable average plot displays the variable average for the selected variables.\nVariable Average"},
    {32796, "Exclude the selected points and refit the model. The report and all plots will be updated with the updated model.\nExclude and Refit"},
    {32797, "Investigate group differences between selected points and the not selected points or between two groups of selected points.\nGroup Differences"},
    {33017, "A row with unique labels containing the variable names. This name will by default be displayed in plots.\nVariable Name (Primary)"},
    {32935, "A row with labels containing the variable names. This is an alternate variable name and can be used to be displayed in plots.\nVariable Name (Secondary)"},
    {32812, "Exclude a row. Excluded rows will not be imported.\nExclude Row"},
    {32848, "Include rows that have been excluded or clear rows marked as variable names.\nInclude Row"},
    {32865, "A column containing the names of the observations. Observation names can be displayed in plots.\nObservation Name"},
    {32919, "Continuous measurements such as temperature, costs, pressures etc. These columns can only contain numbers.\nContinuous Data"},
    {32916, "Categorical measurements that can only take some values (levels) and are expressed as numbers or text, for example color, gender, and rating. There must be several observations in each level.\nCategorical Data"},
    {32811, "Exclude a column. Excluded columns will not be imported.\nExclude Column"},
    {32953, "The column holds the batch identifiers of a batch project\nBatch ID"},
    {32954, "The column holds the phase identifiers of the batches\nPhase ID"},
    {32809, "Clears the formatting of the spreadsheet.\nClear Formatting"},
    {32810, "Transpose the spreadsheet.\nTranspose"},
    {32808, "Automatically identify observation and variable names, categorical and continuous data in the spreadsheet.\nAuto Format"},
    {33088, "Close the 'Format Spreadsheet' view. You will be prompted to save the dataset if changes have been made.\nClose Format Spreadsheet View"},
    {199, "Make a plot or list of the selection\nCreate from selection"},
    {33074, "Show the plot as another kind\nView As"},
    {12670, "Format a&xes..."},
    {12671, "Format &header and footer..."},
    {12672, "Format p&lot area..."},
    {12673, "Save as &default plot settings"},
    {12674, "Save the plot's settings as a named configuration\nSave plot settings as..."},
    {12676, "Switch the plot to another named settings configuration\nSwitch plot settings..."},
    {32849, "Lock column"},
    {32850, "Lock row"},
    {32771, "P&lot settings..."},
    {32772, "Save as &default plot settings"},
};
// The registrar gets the row count from std::size, so a string added to the table needs no change
// here. It is constructed during static initialization, before the ribbon is filled.
const OvStringResourceRegistrar kStringRegistrar(kStrings, std::size(kStrings));

// Short names for the item flags of the menu tables. E marks the last item of its level, and a
// popup's own items follow directly after it. So every table starts with P | E, the single popup
// at the top, and ends with an S | E item that closes the innermost level. An item added at the
// end of a popup must take over the E of the one before it, or the popup ends too early.
constexpr UINT S = MF_STRING, P = MF_POPUP, SEP = MF_SEPARATOR, E = MF_END;

// The application menu, which FillRibbon loads into the system button. Several entries do not stay
// plain items: CreateControl answers for Save As, Print, Templates and Recent Files with pages or
// a list of its own, and for the two entries with %s with buttons that carry the application's
// name.
const OvMenuTemplateItem kMenuMain[] = {
    {P | E, 0, "&File"},
    {S, 57600, "&New"},
    {S, 57601, "&Open"},
    {S, 32818, "&Save"},
    {S, 32819, "Save &As"},
    {SEP, 0, nullptr},
    {S, 57607, "&Print"},
    {S, 32820, "Send"},
    {SEP, 0, nullptr},
    {S, 33063, "Templates"},
    {SEP, 0, nullptr},
    {S, 57602, "&Close"},
    {SEP, 0, nullptr},
    {S, 57616, "Recent Files"},
    {SEP, 0, nullptr},
    {S, 33027, "%s Options"},
    {S | E, 57665, "E&xit %s"},
};
// Loaded under number 171 as the drop-down of the Filter group's button 32826. Its first command,
// 32830, also lends that button its first picture.
const OvMenuTemplateItem kMenuFilter[] = {
    {P | E, 0, "Filter"},
    {S, 32830, "Unfiltered"},
    {SEP, 0, nullptr},
    {S, 32834, "Standard Normal Variate Transform (SNV)"},
    {S, 32829, "Multiplicative Signal Correction (MSC)"},
    {S, 32827, "First, Second or Third Derivatives"},
    {S, 32833, "Savitzky-Golay"},
    {S, 32832, "Row Center"},
    {S, 32828, "EWMA"},
    {S, 32825, "Chained Filters"},
    {SEP, 0, nullptr},
    {S | E, 32831, "Redo Filter"},
};
// Number 173, the items below the "Manage templates" heading that MakePage puts on the page for
// 33063.
const OvMenuTemplateItem kMenuTemplates[] = {
    {P | E, 0, "Templates"},  {S, 32993, "Import"},           {S, 32992, "Delete"},
    {S, 32996, "Restore"},    {SEP, 0, nullptr},              {S | E, 33000, "Templates folder"},
};
// Number 176, the "Preview and print" page. Its first command, 57607, is also the number of the
// entry that opens the page; the page's own bar id keeps CreateControl from nesting a second page
// there.
const OvMenuTemplateItem kMenuPrint[] = {
    {P | E, 0, "Print"},
    {S, 57607, "&Print"},
    {S, 57606, "P&rint Setup..."},
    {S | E, 57609, "Print Pre&view"},
};
// Number 177, the "Save as" page opened by 32819. That number appears here again as "Save project
// as" and is the plain command in this place.
const OvMenuTemplateItem kMenuSaveAs[] = {
    {P | E, 0, "Save as"},
    {S, 32819, "Save project &as"},
    {SEP, 0, nullptr},
    {S, 33052, "Save as a &report"},
    {S, 32932, "Save as a template"},
    {SEP, 0, nullptr},
    {S | E, 33064, "Save plot or list as"},
};
const OvMenuTemplateItem kMenuScaling[] = {
    {P | E, 0, "Scaling"},
    {S, 32938, "None (no scaling, no centering)"},
    {S, 32936, "Center"},
    {S, 32941, "Unit Variance"},
    {S, 32939, "Pareto"},
    {S, 32940, "Percent of mean"},
    {S | E, 32937, "Individual"},
};
// Number 179, the "Send by e-mail" page, which CreateControl makes only while a mail program is
// available. The PowerPoint entry gets a drop-down of its own, as 33093 is answered with
// kPowerPointMenu.
const OvMenuTemplateItem kMenuSend[] = {
    {P | E, 0, "Send"},
    {S, 57612, "Send Report by E-Mail"},
    {S, 32822, "Send Templates by E-Mail"},
    {S | E, 33093, "Send to Microsoft PowerPoint"},
};
const OvMenuTemplateItem kMenuTransform[] = {
    {P | E, 0, "Transform"},  {S, 33016, "None"},        {S, 33013, "Automatic"},
    {S, 33014, "Automatic (Conditional)"},               {S | E, 33015, "Individual..."},
};
// The last entry, 33081, is a place for a control: CreateControl puts a SortByControl there, so
// its bracketed text is not what the drop-down holds.
const OvMenuTemplateItem kMenuSort[] = {
    {P | E, 0, "Sort"},
    {S, 33038, "Sort ascending"},
    {S, 33039, "Sort descending"},
    {S, 33040, "Original sort order"},
    {S | E, 33081, "[ Sort options ]"},
};
// 33098 is turned into a caption-only label by CreateControl and so heads the option below it; it
// runs nothing.
const OvMenuTemplateItem kMenuPowerPoint[] = {
    {P | E, 0, "PowerPoint"},
    {S, 33099, "Send active plot to Microsoft PowerPoint"},
    {S, 33100, "Send all open plots to Microsoft PowerPoint"},
    {S, 33098, "Options"},
    {S | E, 33101, "Use plot header as PowerPoint slide title"},
};
// The right-click menu of a 2D plot. CreateContextMenus gives the mini tool bar's entries letters
// that must differ from the ones underlined here, so a new mnemonic has to be checked against S,
// Z, M, V and O.
const OvMenuTemplateItem kMenuPlot[] = {
    {P | E, 0, "Plot"},
    {S, 57634, "&Copy"},
    {S, 33093, "S&end to Microsoft PowerPoint"},
    {SEP, 0, nullptr},
    {S, 32990, "Add &to report"},
    {S, 33076, "&Update plot in report"},
    {SEP, 0, nullptr},
    {S, 199, "C&reate from selection"},
    {SEP, 0, nullptr},
    {S, 57604, "Save &as..."},
    {S, 57607, "&Print..."},
    {SEP, 0, nullptr},
    {S, 12670, "Format a&xes..."},
    {S, 12671, "Format &header and footer..."},
    {S, 12672, "Format p&lot area..."},
    {SEP, 0, nullptr},
    {S, 12673, "Save as &default plot settings"},
    {S, 12674, "Save plot settin&gs as..."},
    {S | E, 12676, "S&witch plot settings..."},
};
// The right-click menu of a list. Its mnemonics share the keyboard with those of the mini tool
// bar, as in the plot menu.
const OvMenuTemplateItem kMenuList[] = {
    {P | E, 0, "List"},
    {SEP, 0, nullptr},
    {S, 57635, "Cu&t"},
    {S, 57634, "&Copy"},
    {S, 57637, "Past&e"},
    {S, 57632, "&Delete"},
    {SEP, 0, nullptr},
    {S, 57642, "Select a&ll"},
    {SEP, 0, nullptr},
    {S, 32990, "Add to report"},
    {S, 33076, "&Update plot in report"},
    {SEP, 0, nullptr},
    {S, 199, "C&reate from selection"},
    {SEP, 0, nullptr},
    {S, 32849, "Loc&k column"},
    {S, 32850, "Lock ro&w"},
    {SEP, 0, nullptr},
    {S, 57604, "Save &As"},
    {S | E, 57607, "&Print"},
};
const OvMenuTemplateItem kMenuPlot3D[] = {
    {P | E, 0, "Plot 3D"},
    {S, 57634, "&Copy"},
    {S, 33093, "S&end to Microsoft PowerPoint"},
    {SEP, 0, nullptr},
    {S, 32990, "Add &to report"},
    {SEP, 0, nullptr},
    {S, 199, "C&reate from selection"},
    {SEP, 0, nullptr},
    {S, 57604, "Save &As"},
    {S, 57607, "&Print..."},
    {SEP, 0, nullptr},
    {S, 32771, "P&lot settings..."},
    {SEP, 0, nullptr},
    {S | E, 32772, "Save as &default plot settings"},
};

// The drop-downs of "Create from selection" and "View As". The first holds
// the new windows of the active window's whole series, then those of its
// marked points: the drop-down is captioned "Create" while nothing is
// marked, and the whole series is what it then makes.
const OvMenuTemplateItem kMenuCreate[] = {
    {P | E, 0, "Create"},
    {S, 32779, "List"},
    {S, 32777, "Line plot"},
    {S, 32775, "Column plot"},
    {S, 32784, "Scatter plot"},
    {SEP, 0, nullptr},
    {P | E, 0, "Create From Selection"},
    {S, 32780, "List"},
    {S, 32778, "Line plot"},
    {S, 32776, "Column plot"},
    {S, 32785, "Scatter plot"},
    {S, 32781, "Scatter 2D plot"},
    {S, 32783, "Scatter 3D plot"},
    {S | E, 33091, "Histogram"},
};
// The same six commands as the "View as" group of the tools tab, in another order.
// CreateContextMenus hangs this menu in the mini tool bar, and CreateControl does so wherever
// kViewAsMenu is asked for.
const OvMenuTemplateItem kMenuViewAs[] = {
    {P | E, 0, "View As"},
    {S, 59410, "List"},
    {SEP, 0, nullptr},
    {S, 33031, "Line plot"},
    {S, 33024, "Column plot"},
    {S, 33037, "Scatter plot"},
    {S, 33018, "3D plot"},
    {SEP, 0, nullptr},
    {S | E, 33028, "Histogram"},
};

// The menu of an MDI tab (a right press on it): the window's own commands
// and the tab client's groups.
const OvMenuTemplateItem kMenuTab[] = {
    {P | E, 0, "Tab"},
    {S, 33045, "Close"},
    {S, 33107, "Close all &but this"},
    {S, 33049, "Rename"},
    {P | E, 0, "Workspace Actions"},
    {S, 9155, "New Hori&zontal Tab Group"},
    {S, 9156, "New Ver&tical Tab Group"},
    {S, 9157, "Move to &Next Tab Group"},
    {S, 9158, "Move to &Previous Tab Group"},
    {SEP, 0, nullptr},
    {S, 57650, "&Cascade"},
    {S, 57651, "Tile &Horizontally"},
    {S | E, 57652, "Tile &Vertically"},
};

// Makes one resource row from a menu table. The argument must be the array itself: sizeof then
// gives the bytes of the whole table, while for a pointer it would give only the pointer's size.
#define OZ_MENU(id, table) {RT_MENU, id, nullptr, table, sizeof table}
const OvResource kMenus[] = {
    OZ_MENU(kMainMenu, kMenuMain),      OZ_MENU(171, kMenuFilter),          OZ_MENU(173, kMenuTemplates),
    OZ_MENU(176, kMenuPrint),           OZ_MENU(177, kMenuSaveAs),          OZ_MENU(178, kMenuScaling),
    OZ_MENU(179, kMenuSend),            OZ_MENU(180, kMenuTransform),       OZ_MENU(kSortMenu, kMenuSort),
    OZ_MENU(kPowerPointMenu, kMenuPowerPoint), OZ_MENU(kPlotContextMenu, kMenuPlot),
    OZ_MENU(kListContextMenu, kMenuList),      OZ_MENU(kPlot3DContextMenu, kMenuPlot3D),
    OZ_MENU(197, kMenuTab),            OZ_MENU(kCreateMenu, kMenuCreate),  OZ_MENU(kViewAsMenu, kMenuViewAs),
};
#undef OZ_MENU
// Registered during static initialization, so that the numbers passed to LoadMenu later, such as
// 171 in FillModelTab, have a menu behind them. A table that has no row in kMenus cannot be
// loaded.
const OvResourceRegistrar kMenuRegistrar(nullptr, kMenus, std::size(kMenus));

// The frame's accelerator table (128, as its menu): the file commands'
// usual keys, and F1 for the user's guide as a desktop program has it.
constexpr WORD kKeyF1 = 0x70, kKeyF4 = 0x73;
// The same number is used in FillRibbon as the picture of the About button.
constexpr WORD kUsersGuideCommand = 32847;
// With FVIRTKEY the key is a virtual-key code, and for letters that is the code of the capital.
// 'N' is 0x4E, the N key; a small 'n' would be 0x6E, which is the decimal key of the number pad.
// The last field is the command sent, the same number the ribbon and the menus use.
const ACCEL kMainAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'N', 57600}, {FVIRTKEY | FCONTROL, 'O', 57601}, {FVIRTKEY | FCONTROL, 'S', 32818},
    {FVIRTKEY | FCONTROL, 'P', 57607}, {FVIRTKEY | FALT, kKeyF4, 57665},  {FVIRTKEY, kKeyF1, kUsersGuideCommand},
};
const OvResource kAccelerators[] = {
    {RT_ACCELERATOR, kMainMenu, nullptr, kMainAccelerators, sizeof kMainAccelerators}};
const OvResourceRegistrar kAcceleratorRegistrar(nullptr, kAccelerators, std::size(kAccelerators));

constexpr int kAppMenuPageWidth = 296;

// Mail counts as available when a folder of PATH holds a program xdg-email that may be executed.
// The folders are tried in order and the first hit ends the search. For "/usr/bin:/bin" the first
// pass takes characters 0 to 7, start moves to 9, and the second pass finds no colon, takes "/bin"
// and ends the loop.
bool DefaultMailAvailability() {
  const char* path = std::getenv("PATH");
  // Without a PATH there is nothing to search, and constructing a string from a null pointer would
  // be undefined.
  if (path == nullptr) return false;
  std::string paths(path);
  std::size_t start = 0;
  // start may equal the size: after "/bin:" it is 5, the length of the text. substr accepts that
  // position and gives an empty folder, which is skipped, and the missing colon ends the loop.
  while (start <= paths.size()) {
    const std::size_t end = paths.find(':', start);
    const std::string folder = paths.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty entry, as between the colons of "/bin::/usr/bin", is passed over; it would
    // otherwise be tested as "/xdg-email" in the root folder.
    if (!folder.empty() && ::access((folder + "/xdg-email").c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}
// Never null: it starts with the default, and SetMailAvailability puts the default back when given
// null. IsMailAvailable relies on this and calls it without a test.
MailAvailability g_mailAvailability = &DefaultMailAvailability;

// format must contain exactly one %s, as the name is the only argument passed. "Exit %s" with an
// application named Abc gives "Exit Abc".
CString WithAppName(const char* format) {
  CString text;
  text.Format(format, OvSystemInfo::GetApplicationName().GetString());
  return text;
}

// A popup bar from the first popup of menu resource id (empty when the
// resource is missing).
CXTPPopupBar* PopupFromMenu(CXTPCommandBars* bars, UINT id, bool systemPage) {
  CXTPPopupBar* bar = systemPage ? CXTPRibbonSystemPopupBar::CreateSystemPopupPage(bars)
                                 : CXTPPopupBar::CreatePopupBar(bars);
  CMenu menu;
  // If either step fails, the bar is returned with no items rather than as null, so callers can
  // use the result without a test. The CMenu is only the source of the items and goes at the end
  // of the function.
  if (menu.LoadMenu(id))
    if (CMenu* popup = menu.GetSubMenu(0)) bar->LoadMenu(popup);
  // The caller receives the reference made at creation. It must hand the bar to a control or a
  // menu list and then call InternalRelease, or the bar is never freed.
  return bar;
}

// A page of the application menu: 32-pixel images, no gripper, headed by a
// bold caption-only label.
CXTPControlPopup* MakePage(CXTPCommandBars* bars, XTPControlType type, const char* heading, UINT menuId) {
  CXTPPopupBar* page = CXTPRibbonSystemPopupBar::CreateSystemPopupPage(bars);
  page->SetIconSize(CSize(32, 32));
  page->ShowGripper(FALSE);
  // Set before the menu is loaded, because CreateControl looks at the bar's id while the items are
  // made. With menuId as the id, InApplicationMenu is false for items of the page, so the 57607
  // inside the print page is not answered with another print page.
  page->SetBarID(menuId);
  // The heading is added before the menu's items and therefore stands at the top. Its id is 0, so
  // it belongs to no command.
  if (CXTPControl* label = page->GetControls()->Add(new CXTPControlLabel, 0, heading)) {
    label->SetStyle(xtpButtonCaption);
    label->SetWidth(kAppMenuPageWidth);
    // The flag takes the label out of the idle command update, which would otherwise decide
    // whether a control with no command is enabled. It is joined to the flags already set, so
    // those are kept.
    label->SetFlags(label->GetFlags() | xtpFlagManualUpdate);
  }
  CMenu menu;
  if (menu.LoadMenu(menuId))
    if (CMenu* popup = menu.GetSubMenu(0)) page->LoadMenu(popup);
  CXTPControlPopup* control = CXTPControlPopup::CreateControlPopup(type);
  control->SetCommandBar(page);
  // SetCommandBar has given the control its own hold on the page, so the creating reference is
  // dropped here and the page lives as long as the control keeps it.
  page->InternalRelease();
  return control;
}

// A popup control holding the first popup of menu resource menuId.
CXTPControlPopup* MenuButton(CXTPCommandBars* bars, XTPControlType type, UINT menuId) {
  // The control carries no id or caption from here; the toolkit receives it as the answer to a
  // request, which CreateControl passes on unchanged.
  CXTPControlPopup* control = CXTPControlPopup::CreateControlPopup(type);
  CXTPPopupBar* popup = PopupFromMenu(bars, menuId, false);
  control->SetCommandBar(popup);
  popup->InternalRelease();
  return control;
}

// Null when the group adds nothing or when type does not make a popup control. The helpers below
// test for that before they build a popup bar, so no bar is created without an owner.
CXTPControlPopup* AddPopup(CXTPRibbonGroup* group, XTPControlType type, int id, const char* caption) {
  return dynamic_cast<CXTPControlPopup*>(group->Add(type, id, caption));
}

// A popup holding one filling control of class T.
template <class T>
void AddChooser(CXTPRibbonGroup* group, XTPControlType type, int id, const char* caption, CXTPCommandBars* bars) {
  CXTPControlPopup* popup = AddPopup(group, type, id, caption);
  if (popup == nullptr) return;
  CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(bars);
  // The filling control has the same id as the popup that opens it, for example 32920 for the
  // model button and for the ActiveModelButton in its drop-down. The bar takes the new object
  // over, and T must have a default constructor.
  bar->GetControls()->Add(new T, id);
  popup->SetCommandBar(bar);
  bar->InternalRelease();
}

void AddMenuPopup(CXTPRibbonGroup* group, XTPControlType type, int id, UINT menuId, CXTPCommandBars* bars,
                  bool manualUpdate) {
  CXTPControlPopup* popup = AddPopup(group, type, id, nullptr);
  if (popup == nullptr) return;
  CXTPPopupBar* bar = PopupFromMenu(bars, menuId, false);
  popup->SetCommandBar(bar);
  bar->InternalRelease();
  // Taken out of the idle update, the popup is enabled or disabled only by code that does so
  // itself. The transform and scaling drop-downs ask for this, as the tab-row rule handles them;
  // the filter and sort drop-downs pass false and keep the idle update.
  if (manualUpdate) popup->SetFlags(popup->GetFlags() | xtpFlagManualUpdate);
}

// A popup of the given commands (each a button).
CXTPControlPopup* AddCommandPopup(CXTPRibbonGroup* group, XTPControlType type, int id, const char* caption,
                                  std::initializer_list<int> items, CXTPCommandBars* bars) {
  CXTPControlPopup* popup = AddPopup(group, type, id, caption);
  if (popup == nullptr) return nullptr;
  CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(bars);
  // An item may repeat the popup's own id, as 32899 does: it is then both the split button's
  // command and the first entry of its drop-down. An empty list gives an empty bar, which the
  // Scores and Loadings buttons hand to AddPlotGallery to fill.
  for (int item : items) bar->GetControls()->Add(xtpControlButton, item);
  popup->SetCommandBar(bar);
  bar->InternalRelease();
  return popup;
}

void Buttons(CXTPRibbonGroup* group, std::initializer_list<int> ids) {
  for (int id : ids) group->Add(xtpControlButton, id);
}

// Accepts null, so that the result of Add can be passed in directly. The separator stands before
// the control, not after it.
void BeginGroup(CXTPControl* control) {
  if (control != nullptr) control->SetBeginGroup(TRUE);
}

void FillReportTab(CXTPRibbonBar& ribbon, CXTPCommandBars* bars) {
  // FillRibbon adds the tabs before it calls the functions that fill them; the result is used
  // without a test here and in the other ones, so a new tab number must be put in FillRibbon's
  // list first.
  CXTPRibbonTab* tab = ribbon.FindTab(32951);
  CXTPRibbonGroup* clipboard = tab->AddGroup("Clipboard", 57637);
  Buttons(clipboard, {57635, 57634, 57637, 57643, 57644});
  // Found again by its number, because Buttons returns nothing. Paste alone in this group is told
  // to show its caption beside the icon.
  if (CXTPControl* paste = clipboard->FindControl(57637)) paste->SetStyle(xtpButtonIconAndCaption);

  CXTPRibbonGroup* report = tab->AddGroup("Report", 32930);
  if (CXTPControl* labels = report->Add(new ReportLabelComboBox, 32908, "Labels ")) labels->SetWidth(200);
  if (CXTPControl* colours = report->Add(new ReportColorByComboBox, 32924)) colours->SetWidth(200);
  if (CXTPControl* sets = report->Add(new ApplyPredSetComboBox, 32922)) sets->SetWidth(200);
  CXTPControl* refresh = report->Add(xtpControlButton, 32934);
  BeginGroup(refresh);
  if (refresh != nullptr) refresh->SetStyle(xtpButtonIconAndCaption);
  // "Edit with": its drop-down lists the desktop's HTML editors (29384).
  if (CXTPControlPopup* edit = AddPopup(report, xtpControlPopup, 29383, nullptr)) {
    edit->SetStyle(xtpButtonIconAndCaption);
    CXTPPopupBar* editors = CXTPPopupBar::CreatePopupBar(bars);
    // AddChooser would give this control the popup's id, 29383. Here the two ids differ: the popup
    // has 29383 and the control inside it the placeholder id, so the drop-down is put together by
    // hand.
    editors->GetControls()->Add(new ReportEditWithButton, static_cast<int>(EditWithPopup::kPlaceholderId));
    edit->SetCommandBar(editors);
    editors->InternalRelease();
  }

  CXTPRibbonGroup* font = tab->AddGroup("Font", 57696);
  // The small button in the corner of the group. With the id 32840 set on it, a click sends the
  // command described as showing the Font dialog box.
  font->ShowOptionButton(TRUE);
  if (CXTPControl* option = font->GetControlGroupOption()) option->SetID(32840);
  reporteditor::AddFontGroupControls(*font);

  CXTPRibbonGroup* paragraph = tab->AddGroup("Paragraph", 29193);
  // The separators divide the group into three parts: bullets and numbers, less and more
  // indentation, and the three alignments.
  BeginGroup(paragraph->Add(xtpControlButton, 29199));
  paragraph->Add(xtpControlButton, 29196);
  BeginGroup(paragraph->Add(xtpControlButton, 29197));
  paragraph->Add(xtpControlButton, 29192);
  BeginGroup(paragraph->Add(xtpControlButton, 29194));
  Buttons(paragraph, {29193, 29195});

  CXTPRibbonGroup* templates = tab->AddGroup("");
  AddChooser<ApplyTemplateButton>(templates, xtpControlPopup, 32923, "Templates", bars);
}

void FillModelTab(CXTPRibbonBar& ribbon, CXTPCommandBars* bars) {
  CXTPRibbonTab* tab = ribbon.FindTab(32947);
  CXTPRibbonGroup* filter = tab->AddGroup("Filter", 32793);
  AddMenuPopup(filter, xtpControlButtonPopup, 32826, 171, bars, false);
  // AddMenuPopup does not return the popup, so it is looked up by its number to set the style and
  // the picture.
  if (CXTPControl* change = filter->FindControl(32826)) {
    change->SetStyle(xtpButtonIconAndCaptionBelow);
    // Unfiltered's picture until the update rule shows the project's chain.
    change->SetIconId(32830);
  }

  CXTPRibbonGroup* model = tab->AddGroup("Model", 32792);
  AddChooser<ActiveModelButton>(model, xtpControlPopup, 32920, nullptr, bars);
  AddChooser<ActivePhaseButton>(model, xtpControlPopup, 129, "Select Active Phase", bars);
  // The phase chooser borrows the picture of the model chooser, 32920, in place of one under its
  // own number, 129.
  if (CXTPControl* phase = model->FindControl(129)) phase->SetIconId(32920);

  CXTPRibbonGroup* modify = tab->AddGroup("Modify the model", 32795);
  modify->Add(xtpControlButton, 32795);
  // The objectives apply the built-in templates; the tab-row rule enables
  // the drop-down with the transform and scaling ones.
  if (CXTPControlPopup* objective =
          AddCommandPopup(modify, xtpControlButtonPopup, 32854, nullptr, {32862, 32863, 32864}, bars))
    objective->SetFlags(objective->GetFlags() | xtpFlagManualUpdate);
  AddMenuPopup(modify, xtpControlButtonPopup, 32856, 180, bars, true);
  AddMenuPopup(modify, xtpControlButtonPopup, 32855, 178, bars, true);
  modify->Add(xtpControlButton, 32798);
  // The three buttons for components show icon and caption. Only the first of them, Autofit,
  // begins a group, so one separator parts all three from the buttons before.
  for (int id : {32853, 32852, 32859}) {
    CXTPControl* c = modify->Add(xtpControlButton, id);
    if (c != nullptr) c->SetStyle(xtpButtonIconAndCaption);
    if (id == 32853) BeginGroup(c);
  }

  CXTPRibbonGroup* summary = tab->AddGroup("Summary");
  // The control has the id 0 and thus no command of its own; the group has no number either, which
  // is why a picture is set for it below.
  summary->Add(new ModelSummaryControl, 0);
  // Folded for want of room, the summary shows the model chooser's picture.
  summary->SetIconId(32920);
}

void FillPlotsTab(CXTPRibbonBar& ribbon, CXTPCommandBars* bars) {
  CXTPRibbonTab* tab = ribbon.FindTab(32949);
  CXTPRibbonGroup* batch = tab->AddGroup("Observation level Batch Control Charts", 32836);
  Buttons(batch, {32875, 32873, 32872, 32874, 32876});

  CXTPRibbonGroup* observations = tab->AddGroup("Observation plots", 32891);
  // Scores and Loadings keep the idle update: their rule is what disables
  // them for models of fewer than 2 components.
  if (CXTPControlPopup* scores = AddCommandPopup(observations, xtpControlSplitButtonPopup, 32891, nullptr, {}, bars))
    AddPlotGallery(dynamic_cast<CXTPPopupBar*>(scores->GetCommandBar()), true);
  Buttons(observations, {32881, 32879, 32887});
  // Popup and first entry share the number 32886: the drop-down button stands for the normal
  // probability plot, and the same plot is offered inside it beside the plain residuals, 32901.
  AddCommandPopup(observations, xtpControlButtonPopup, 32886, nullptr, {32886, 32901}, bars);
  BeginGroup(observations->Add(xtpControlButton, 32883));

  CXTPRibbonGroup* spectra = tab->AddGroup("Spectral plots", 32892);
  // The caption "Spectrum" replaces the text of 32892, "Filtered Spectrum", on the button, since
  // the drop-down offers both the raw and the filtered spectra. The raw entry is then given the
  // picture of the filtered one.
  if (CXTPControlPopup* spectrum =
          AddCommandPopup(spectra, xtpControlButtonPopup, 32892, "Spectrum", {32893, 32892}, bars))
    if (CXTPControl* raw = spectrum->GetCommandBar()->GetControls()->FindControl(32893)) raw->SetIconId(32892);
  AddChooser<WaveCorrButton>(spectra, xtpControlPopup, 32894, nullptr, bars);

  CXTPRibbonGroup* variables = tab->AddGroup("Variable plots", 32885);
  variables->Add(xtpControlButton, 33058);
  // Built like Scores above: the empty item list leaves an empty popup bar, which AddPlotGallery
  // fills. The flag is true for the Scores gallery and false for this one.
  if (CXTPControlPopup* loadings = AddCommandPopup(variables, xtpControlSplitButtonPopup, 32885, nullptr, {}, bars))
    AddPlotGallery(dynamic_cast<CXTPPopupBar*>(loadings->GetCommandBar()), false);
  Buttons(variables, {32878, 32895});
  // A click on the button's main part runs 32899 directly; the arrow opens the drop-down, which
  // lists the same command again and adds 32877.
  AddCommandPopup(variables, xtpControlSplitButtonPopup, 32899, nullptr, {32899, 32877}, bars);
  variables->Add(xtpControlButton, 32897);

  CXTPRibbonGroup* models = tab->AddGroup("Model plots", 32880);
  Buttons(models, {32880, 32900});

  CXTPRibbonGroup* sheets = tab->AddGroup("Spreadsheets", 33026);
  sheets->Add(xtpControlButton, 33026);
  AddChooser<PredictionButton>(sheets, xtpControlPopup, 33035, nullptr, bars);
  AddChooser<ClassificationButton>(sheets, xtpControlPopup, 33022, nullptr, bars);
  sheets->Add(xtpControlButton, 33084);
}

void FillToolsTab(CXTPRibbonBar& ribbon, CXTPCommandBars* bars) {
  CXTPRibbonTab* tab = ribbon.FindTab(32948);
  CXTPRibbonGroup* zoom = tab->AddGroup("Select and zoom", 12695);
  // The modes are the same five, in the same order, as on the mini tool bar in CreateContextMenus,
  // so a mode added to one list should be added to the other.
  if (CXTPControlPopup* select =
          AddCommandPopup(zoom, xtpControlSplitButtonPopup, 12653, "Select", {12695, 12696, 12697, 12698, 12699}, bars))
    select->SetTooltip("Selection");
  AddCommandPopup(zoom, xtpControlSplitButtonPopup, 12666, "Zoom", {12661, 12660, 12662}, bars);
  zoom->Add(xtpControlButton, 12667);

  CXTPRibbonGroup* view = tab->AddGroup("View as", 33037);
  Buttons(view, {33031, 33024, 33037, 33018, 59410});
  BeginGroup(view->Add(xtpControlButton, 33028));

  CXTPRibbonGroup* editing = tab->AddGroup("Editing");
  // The sort menu is shared: CreateControl hangs the same kSortMenu on 33082 when the toolkit asks
  // for that control elsewhere, for instance on the mini tool bar.
  AddMenuPopup(editing, xtpControlSplitButtonPopup, 33082, kSortMenu, bars, false);
  BeginGroup(editing->Add(xtpControlButton, 57636));
  editing->Add(xtpControlButton, 33034);
  BeginGroup(editing->Add(xtpControlButton, 32773));

  CXTPRibbonGroup* report = tab->AddGroup("Report");
  Buttons(report, {33076, 32990});
}

void FillMarkedPointsTab(CXTPRibbonBar& ribbon) {
  CXTPRibbonTab* tab = ribbon.FindTab(33002);
  // The same seven commands as the "Create From Selection" part of kMenuCreate, where the list
  // comes first instead of last. All of them work on marked points, which is why this tab is the
  // one made a context tab in FillRibbon.
  Buttons(tab->AddGroup("Create from Selection", 33003), {32778, 32776, 32785, 32781, 32783, 33091, 32780});
  Buttons(tab->AddGroup("Drilldown Plots", 33004), {32791, 32774, 32786, 32898});
  Buttons(tab->AddGroup("Modify the Model", 33005), {32796, 32797});
}

void FillFormatSpreadsheetTab(CXTPRibbonBar& ribbon) {
  CXTPRibbonTab* tab = ribbon.FindTab(32952);
  CXTPRibbonGroup* rows = tab->AddGroup("Format Rows");
  BeginGroup(rows->Add(xtpControlButton, 33017));
  Buttons(rows, {32935, 32812, 32848});
  // Each button gives the selected columns one role, from observation names to batch and phase
  // identifiers; the group before it does the same for rows.
  Buttons(tab->AddGroup("Format Columns"), {32865, 32919, 32916, 32811, 32953, 32954});
  CXTPRibbonGroup* commands = tab->AddGroup("Commands");
  BeginGroup(commands->Add(xtpControlButton, 32809));
  Buttons(commands, {32810, 32808});
  Buttons(tab->AddGroup("Close"), {33088});
}

// True only for items placed directly in the menu of the system button, whose bar FillRibbon marks
// with kApplicationButton. Pages opened from that menu have the ids MakePage gives them. A request
// without a bar counts as not in the menu.
bool InApplicationMenu(const XTP_COMMANDBARS_CREATECONTROL& request) {
  return request.pCommandBar != nullptr && request.pCommandBar->GetBarID() == kApplicationButton;
}

}  // namespace

// Returns the function used until now, so that a caller can put it back afterwards. Null does not
// switch mail off but restores the search of PATH.
MailAvailability SetMailAvailability(MailAvailability query) {
  MailAvailability old = g_mailAvailability;
  g_mailAvailability = query != nullptr ? query : &DefaultMailAvailability;
  return old;
}

// The query runs anew at each call and nothing is kept, so a change of the query or of PATH counts
// from the next control that is made.
bool IsMailAvailable() { return g_mailAvailability(); }

void FillRibbon(CXTPRibbonBar& ribbon, int markedPointsContextColor) {
  CXTPCommandBars* bars = ribbon.GetCommandBars();
  // 1. The application button and its menu.
  if (CXTPControlPopup* button = ribbon.AddSystemButton(kApplicationButton)) {
    button->SetTooltip(WithAppName("%s Button"));
    button->SetIconId(132);
    if (CXTPCommandBar* menu = button->GetCommandBar()) {
      // Cleared first, so that the menu holds just what is loaded from the resource below.
      menu->GetControls()->RemoveAll();
      menu->SetIconSize(CSize(32, 32));
      // Must come before LoadMenu: CreateControl takes the command bars from the bar that asks and
      // creates the pages with them, and would otherwise have none to pass on.
      menu->SetCommandBars(bars);
      // The id tells the create-control request that items are the menu's.
      menu->SetBarID(kApplicationButton);
      CMenu resource;
      if (resource.LoadMenu(kMainMenu))
        if (CMenu* file = resource.GetSubMenu(0)) {
          menu->LoadMenu(file);
          // The button is captioned as the menu it opens ("&File").
          CString caption;
          // Read by position from the outer menu, where entry 0 is the popup itself. A popup has
          // no command number in the table, so it could not be looked up by one.
          resource.GetMenuString(0, caption, MF_BYPOSITION);
          button->SetCaption(caption);
        }
    }
  }
  // 2. About, right-aligned in the tab row.
  if (CXTPControl* about = ribbon.GetControls()->Add(xtpControlButton, 57664)) {
    // This replaces the button's flags and does not add to them; right alignment is the only one
    // it has afterwards.
    about->SetFlags(xtpFlagRightAlign);
    about->SetIconId(32847);
  }
  // 3. The tabs.
  for (int id : {32951, 32947, 32950, 32949, 32948, 33002, 32952})
    if (ribbon.FindTab(id) == nullptr) ribbon.AddTab(id);
  // From here on the groups are added, which needs the tabs of the loop above. The order of these
  // calls does not set the order of the tabs; the loop does.
  FillReportTab(ribbon, bars);
  FillModelTab(ribbon, bars);
  CXTPRibbonGroup* predictions = ribbon.FindTab(32950)->AddGroup("Predictions");
  // The short captions replace the longer "Add predictionset" and "Delete predictionset", as the
  // group's title already names what is added or deleted.
  predictions->Add(xtpControlButton, 32921, "Add");
  predictions->Add(xtpControlButton, 32926, "Delete");
  FillPlotsTab(ribbon, bars);
  FillToolsTab(ribbon, bars);
  // The colour comes in as an int and is cast without a check, so the caller must pass a value of
  // XTPRibbonTabContextColor. "Actions" is the heading shown above the tab.
  if (CXTPRibbonTab* marked = ribbon.FindTab(33002))
    marked->SetContextTab(static_cast<XTPRibbonTabContextColor>(markedPointsContextColor), "Actions");
  FillMarkedPointsTab(ribbon);
  FillFormatSpreadsheetTab(ribbon);
  // 4. Quick Access, and what its reset returns to.
  CXTPControls* quick = ribbon.GetQuickAccessControls();
  quick->RemoveAll();
  quick->Add(xtpControlButton, 32818);
  quick->Add(xtpControlButton, 57607);
  // Has to follow both additions, as it records the controls present at this moment. A button
  // added later would be lost when the user resets the tool bar.
  quick->CreateOriginalControls();
}

// Returns 1 when the request is answered, in one of two ways: with a finished control in pControl,
// or with only a controlType, from which the toolkit makes the control itself. 0 leaves the
// toolkit's usual choice. The checks run from the narrow to the general: tool bars, the
// application menu, then numbers handled anywhere, and last the report generator's.
int CreateControl(XTP_COMMANDBARS_CREATECONTROL& request) {
  CXTPCommandBar* bar = request.pCommandBar;
  const int id = static_cast<int>(request.nID);
  // A tool-bar request is dealt with only if its bar really is a tool bar. With a null bar the
  // cast is null too, so such a request also ends here.
  if (request.bToolBar && dynamic_cast<CXTPToolBar*>(bar) == nullptr) return 0;
  CXTPCommandBars* bars = bar != nullptr ? bar->GetCommandBars() : nullptr;
  // The control is handed to the toolkit through the request; nothing here keeps or frees it.
  auto answer = [&request](CXTPControl* control) {
    request.pControl = control;
    return 1;
  };
  // Only the type is changed. The drop-down's items are put in by whoever adds the control, as
  // popupOf does for the mini tool bar.
  if ((id == 12653 || id == 12666) && request.bToolBar) {
    request.controlType = xtpControlSplitButtonPopup;
    return 1;
  }
  // These numbers open pages only from the application menu. Elsewhere, as with 57607 in Quick
  // Access, the same number is not caught here and goes on to the checks below.
  if (InApplicationMenu(request)) {
    switch (id) {
      case 32819: return answer(MakePage(bars, xtpControlSplitButtonPopup, "Save as", 177));
      case 57607: return answer(MakePage(bars, xtpControlSplitButtonPopup, "Preview and print", 176));
      case 57616: return answer(new RecentFileListButton);
      case 33063: {
        CXTPControlPopup* page = MakePage(bars, xtpControlButtonPopup, "Manage templates", 173);
        // The entry only opens a page, so the flag keeps the idle update from deciding whether it
        // can be opened.
        page->SetFlags(page->GetFlags() | xtpFlagManualUpdate);
        return answer(page);
      }
      default: break;
    }
  }
  // Not tied to the application menu. Without a mail program the test fails, and as the switch
  // below has no case for 32820, no page of mail commands is made.
  if (id == 32820 && IsMailAvailable())
    return answer(MakePage(bars, xtpControlButtonPopup, "Send by e-mail", 179));
  switch (id) {
    // For these two the number of the control and the number of its menu are the same, so the id
    // can be used directly as the resource to load.
    case kCreateMenu:
    case kViewAsMenu:
      // The drop-down holds the menu of its own number.
      return answer(MenuButton(bars, xtpControlButtonPopup, static_cast<UINT>(id)));
    case 32923:
      // The drop-down itself is the ribbon's; its popup holds the chooser.
      if (request.bToolBar) return 0;
      return answer(new ApplyTemplateButton);
    // On a tool bar the usual control is kept; in a menu the SortByControl takes the place of the
    // "[ Sort options ]" entry.
    case 33081:
      if (request.bToolBar) return 0;
      return answer(new SortByControl);
    case 33027:
    case 57665: {
      auto* button = new CXTPControlButton;
      // The menu and string tables hold these texts with a bare %s, so the name is filled in here
      // and used for caption and tooltip alike. 33027 takes the first format and 57665 the second.
      const CString caption = WithAppName(id == 33027 ? "%s options" : "Exit %s");
      button->SetCaption(caption);
      button->SetTooltip(caption);
      return answer(button);
    }
    case 33082: return answer(MenuButton(bars, xtpControlSplitButtonPopup, kSortMenu));
    // 33093 stands in the send page and in the menus of 2D and 3D plots, and each of them gets the
    // same PowerPoint drop-down through this case.
    case 33093: return answer(MenuButton(bars, xtpControlSplitButtonPopup, kPowerPointMenu));
    case 33098: {
      // A heading, not a command.
      auto* label = new CXTPControlLabel;
      label->SetCaption("Options");
      label->SetStyle(xtpButtonCaption);
      // Keeps the idle update away from the heading, which has no command that could enable it.
      label->SetFlags(xtpFlagManualUpdate);
      return answer(label);
    }
    default: break;
  }
  // The report generator's own controls.
  const GenerateReportCommandBars::CreatedControl wanted =
      GenerateReportCommandBars::OnCreateControl(request.nID, request.bToolBar != FALSE, request.bToolBar != FALSE);
  // Tried first, as a finished control settles the request. When null comes back, the generator
  // may still have asked for a kind of popup, which the switch below passes on as a type.
  if (CXTPControl* control = reporteditor::CreateReportControl(wanted, bars)) return answer(control);
  switch (wanted.kind) {
    case GenerateReportCommandBars::ControlKind::SplitButtonPopup: request.controlType = xtpControlSplitButtonPopup; return 1;
    case GenerateReportCommandBars::ControlKind::ButtonPopup: request.controlType = xtpControlButtonPopup; return 1;
    // Neither a control nor a popup type was asked for, so the toolkit makes its ordinary control.
    default: return 0;
  }
}

void CreateContextMenus(CXTPCommandBars& bars) {
  CXTPCommandBarsContextMenus* menus = bars.GetContextMenus();
  CXTPMiniToolBar* mini = CXTPMiniToolBar::CreateMiniToolBar("Mini Toolbar", &bars, kMiniToolBar);
  mini->SetWidth(180);
  mini->SetIconSize(CSize(16, 16));
  CXTPControls* controls = mini->GetControls();
  // Fills a popup already placed on the mini tool bar. A control that is null or no popup is left
  // alone, and no bar is created for it.
  auto popupOf = [&bars](CXTPControl* control, std::initializer_list<int> items) {
    auto* popup = dynamic_cast<CXTPControlPopup*>(control);
    if (popup == nullptr) return;
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(&bars);
    for (int item : items) bar->GetControls()->Add(xtpControlButton, item);
    popup->SetCommandBar(bar);
    bar->InternalRelease();
  };
  // The mini tool bar's entries open a right click's menu above the
  // window's own: each has a letter that no entry below it takes.
  popupOf(controls->Add(xtpControlSplitButtonPopup, 12653, "&Select"), {12695, 12696, 12697, 12698, 12699});
  popupOf(controls->Add(xtpControlSplitButtonPopup, 12666, "&Zoom"), {12661, 12660, 12662});
  controls->Add(xtpControlButton, 12667)->SetCaption("Zoo&m out");
  // Whichever way the control was made, it is given the caption, the text-only style and a bar
  // loaded here from kViewAsMenu.
  if (auto* viewAs = dynamic_cast<CXTPControlPopup*>(controls->Add(xtpControlButtonPopup, kViewAsMenu))) {
    viewAs->SetCaption("&View As");
    viewAs->SetStyle(xtpButtonCaption);
    CXTPPopupBar* bar = PopupFromMenu(&bars, kViewAsMenu, false);
    viewAs->SetCommandBar(bar);
    bar->InternalRelease();
  }
  // The five letters in use are S, Z, M, V and O. The plot menu, the fullest of the three, takes
  // C, E, T, U, R, A, P, X, H, L, D, G and W, so none of them clashes; "Sort" uses its second
  // letter because "Select" already has the S.
  controls->Add(xtpControlSplitButtonPopup, 33082)->SetCaption("S&ort");
  menus->Add(mini);
  // The context menus hold the tool bar from the Add above, so the reference made at creation is
  // given up, as with the popup bars.
  mini->InternalRelease();
  // The three menus are added by resource number, and the same constants are their rows in kMenus.
  // A new context menu needs both: a row there and an Add here.
  menus->Add(kPlotContextMenu, "Plot Context Menu");
  menus->Add(kListContextMenu, "List Context Menu");
  menus->Add(kPlot3DContextMenu, "Plot 3D Context Menu");
}

}  // namespace ribbonlayout
