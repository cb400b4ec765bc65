// The create-project page (HTML resource 134) and its pictures. The page
// names its pictures by resource number ("res:21101" ...) in the order of
// their names: STEP1, STEP2, STEP3, HELP, PLUS, MINUS, SPREADSHEET, PRINT,
// then for each objective its plain and its checked picture (PCA, PLS,
// PLSDA, CUSTOM). The pictures are small SVG drawings of our own.
//
// The page's script functions (hide, show, mouseover, mouseout, Toggle,
// mouseclick, unselect, setInnerHTML) are kept for the on-screen browser;
// the view never runs them: it does what they do as edits of the document.
#include "platform/win/HtmlResources.h"

namespace {

// BODY must be a string literal, as it is joined to the frame at compile time; its attributes use
// single quotes so that they need no escapes. The viewBox equals the width and height, so one unit
// in a drawing is one pixel at natural size, and everything has to stay within 0 to 64 or it is
// cut off. The xmlns attribute is needed because the drawing is loaded as an image of its own,
// where a browser does not recognise SVG without it.
#define OZ_SVG(BODY) \
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">" BODY "</svg>"

// The disc reaches from 4 to 60 (32 less and plus the radius 28), which leaves a margin of 4 on
// each side. The y of a text is its baseline, not its middle, so 44 rather than 32 makes the digit
// look centred. The page sets a width of 66 and no height, so the browser scales the height along
// with it.
const char kStep1[] = OZ_SVG("<circle cx='32' cy='32' r='28' fill='#3E93D0'/><text x='32' y='44' font-size='34' text-anchor='middle' fill='white'>1</text>");
// Stands beside "Specify your objective". Just the digit differs from step 1; a change of size or
// position belongs in all three, or the numbers no longer match down the left column.
const char kStep2[] = OZ_SVG("<circle cx='32' cy='32' r='28' fill='#3E93D0'/><text x='32' y='44' font-size='34' text-anchor='middle' fill='white'>2</text>");
// Stands beside "Get the results", with the same geometry as the other two steps.
const char kStep3[] = OZ_SVG("<circle cx='32' cy='32' r='28' fill='#3E93D0'/><text x='32' y='44' font-size='34' text-anchor='middle' fill='white'>3</text>");
// The help mark sits in a line of text: one small disc, not the two
// states of a picture strip side by side.
const char kHelp[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 32 32\">"
    "<circle cx='16' cy='16' r='14' fill='#3E93D0'/><text x='16' y='23' font-size='20' text-anchor='middle' "
    "fill='white'>?</text></svg>";
// Marks a folded section: the page's Toggle sets this picture (21105) when it hides the block
// after the heading. The path draws the bar from (16,32) to (48,32) and then the upright from
// (32,16) to (32,48), so both cross in the middle of the square.
const char kPlus[] = OZ_SVG("<rect x='8' y='8' width='48' height='48' fill='none' stroke='#004e98' stroke-width='4'/><path d='M16 32h32M32 16v32' stroke='#004e98' stroke-width='6'/>");
// Marks an open section: Toggle sets it (21106) when it shows the block. Square and bar are those
// of kPlus, so on a swap just the upright comes or goes and nothing jumps.
const char kMinus[] = OZ_SVG("<rect x='8' y='8' width='48' height='48' fill='none' stroke='#004e98' stroke-width='4'/><path d='M16 32h32' stroke='#004e98' stroke-width='6'/>");
// Lines at y 24 and 38 and at x 24 and 42 divide the frame into three rows and three columns. They
// run from edge to edge of the frame (6 to 58 across, 10 to 54 down), so a resized frame needs new
// line lengths too.
const char kSpreadsheet[] = OZ_SVG("<rect x='6' y='10' width='52' height='44' fill='white' stroke='#555'/><path d='M6 24h52M6 38h52M24 10v44M42 10v44' stroke='#555'/>");
// SVG paints in the order of the elements. The lower sheet (y 40 to 56) comes last so that it
// covers the bottom of the grey body, which ends at 46, and seems to come out of it; placed before
// the body, its top would be hidden.
const char kPrint[] = OZ_SVG("<rect x='10' y='24' width='44' height='22' fill='#888'/><rect x='18' y='10' width='28' height='14' fill='white' stroke='#555'/><rect x='18' y='40' width='28' height='16' fill='white' stroke='#555'/>");
// The plain state of the PCA button. The circles name no fill and so take SVG's default, black.
// The line needs a stroke to be seen at all, since a straight path has no area to fill.
const char kPca[] = OZ_SVG("<rect width='64' height='64' fill='#EAF2FD'/><circle cx='20' cy='40' r='4'/><circle cx='30' cy='30' r='4'/><circle cx='44' cy='22' r='4'/><circle cx='36' cy='36' r='4'/><path d='M8 54L56 10' stroke='#3E93D0' stroke-width='2'/>");
// The checked state: the same shapes at the same places in other colours, so choosing the
// objective recolours the button without moving anything. The circles must name white here,
// because the default would leave them black. A change to the shapes of either state has to be
// made in the other as well.
const char kPcaChecked[] = OZ_SVG("<rect width='64' height='64' fill='#3E93D0'/><circle cx='20' cy='40' r='4' fill='white'/><circle cx='30' cy='30' r='4' fill='white'/><circle cx='44' cy='22' r='4' fill='white'/><circle cx='36' cy='36' r='4' fill='white'/><path d='M8 54L56 10' stroke='white' stroke-width='2'/>");
// A tall block and a small one, joined by a line, for the input and output variables the objective
// relates. The line starts at the right edge of the first block (8 + 16 = 24) and runs 16 units to
// the left edge of the second, 40; moving a block means changing the line too.
const char kPls[] = OZ_SVG("<rect width='64' height='64' fill='#EAF2FD'/><rect x='8' y='16' width='16' height='32' fill='#888'/><rect x='40' y='24' width='16' height='16' fill='#3E93D0'/><path d='M24 32h16' stroke='black' stroke-width='3'/>");
// The second block has to change colour here: its #3E93D0 is now the ground's colour, and it would
// vanish. Both blocks and the line are therefore white.
const char kPlsChecked[] = OZ_SVG("<rect width='64' height='64' fill='#3E93D0'/><rect x='8' y='16' width='16' height='32' fill='white'/><rect x='40' y='24' width='16' height='16' fill='white'/><path d='M24 32h16' stroke='white' stroke-width='3'/>");
// Two groups of two points, red left and green right of a dashed divider at x 32. A dash array of
// 4 means 4 units drawn and 4 left out, so the 48 units from y 8 to 56 give six dashes.
const char kPlsDa[] = OZ_SVG("<rect width='64' height='64' fill='#EAF2FD'/><circle cx='20' cy='24' r='5' fill='#c33'/><circle cx='16' cy='36' r='5' fill='#c33'/><circle cx='44' cy='30' r='5' fill='#3a3'/><circle cx='48' cy='42' r='5' fill='#3a3'/><path d='M32 8v48' stroke='black' stroke-dasharray='4'/>");
// Red and green give way to white and the pale #EAF2FD, which are close to each other; the
// divider, now white, does most of the work of keeping the groups apart.
const char kPlsDaChecked[] = OZ_SVG("<rect width='64' height='64' fill='#3E93D0'/><circle cx='20' cy='24' r='5' fill='white'/><circle cx='16' cy='36' r='5' fill='white'/><circle cx='44' cy='30' r='5' fill='#EAF2FD'/><circle cx='48' cy='42' r='5' fill='#EAF2FD'/><path d='M32 8v48' stroke='white' stroke-dasharray='4'/>");
// A sheet with three lines of text. The last line is 16 units long instead of 24, like the end of
// a paragraph, and all three start at x 20, 6 units inside the sheet's left edge.
const char kCustom[] = OZ_SVG("<rect width='64' height='64' fill='#EAF2FD'/><rect x='14' y='10' width='36' height='44' fill='white' stroke='#555'/><path d='M20 22h24M20 32h24M20 42h16' stroke='#3E93D0' stroke-width='3'/>");
// The text lines can keep #3E93D0, the colour of the ground, because they lie wholly on the white
// sheet. The sheet needs no outline here, as white stands out from the blue.
const char kCustomChecked[] = OZ_SVG("<rect width='64' height='64' fill='#3E93D0'/><rect x='14' y='10' width='36' height='44' fill='white'/><path d='M20 22h24M20 32h24M20 42h16' stroke='#3E93D0' stroke-width='3'/>");

// UTF-8 with its byte-order mark.
const char kCreateProjectPage[] = "\xEF\xBB\xBF" R"PAGE(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<meta name="MSThemeCompatible" content="Yes">
<title>Create New Project</title>
<style type="text/css">
* { font-family: "Segoe UI", Verdana, Tahoma; font-size: 9pt; }
.step_header { font-size: 16pt; border-bottom: 3px solid #3E93D0; }
.section_summary { color: gray; }
a { color: #004e98; }
.objective { width: 160px; float: left; text-align: center; }
.objective_button { border: 1px solid white; }
.objective_button_mouseover { border: 1px solid #3E93D0; }
.objective_button_selected { border: 1px solid #3E93D0; background-color: #EAF2FD; }
.help_button span { display: none; }
.help_button:hover span { display: block; position: absolute; width: 400px; border: 1px solid #ACCEF7; background-color: #EAF2FD; }
/* The summaries grow as data and objectives are chosen: the line that
   finishes keeps to the bottom of the view, and the scroll bar is always
   there to say that the page goes on. */
.finish_line { position: sticky; bottom: 0; background-color: white; margin: 0; padding: 6px 0 6px 76px; }
::-webkit-scrollbar { width: 14px; height: 14px; }
::-webkit-scrollbar-track { background-color: #F0F0F0; }
::-webkit-scrollbar-thumb { background-color: #B8B8B8; border: 3px solid #F0F0F0; border-radius: 7px; }
</style>
<script type="text/javascript">
var selectedObjective = null;
function hide(e) { e.style.display = "none"; e.style.visibility = "hidden"; }
function show(e) { e.style.display = "inline"; e.style.visibility = "visible"; }
function mouseover(e) { e.className = "objective_button_mouseover"; window.status = "Click to select this objective"; }
function mouseout(e) { e.className = (e == selectedObjective) ? "objective_button_selected" : "objective_button"; window.status = window.defaultStatus; }
function Toggle(node) {
  var next = node.nextSibling; if (!next) return;
  var folded = next.style.display == "none";
  next.style.display = folded ? "block" : "none";
  var pictures = node.getElementsByTagName("img");
  if (pictures.length > 0) pictures[0].src = folded ? "res:21106" : "res:21105";
}
function mouseclick(e) {
  if (selectedObjective) { selectedObjective.className = "objective_button"; selectedObjective.src = selectedObjective.getAttribute("data-plain"); }
  selectedObjective = e; e.className = "objective_button_selected"; e.src = e.getAttribute("data-checked");
}
function unselect(e) { e.className = "objective_button"; e.src = e.getAttribute("data-plain"); if (selectedObjective == e) selectedObjective = null; }
function setInnerHTML(id, text) { document.getElementById(id).innerHTML = text; }
</script>
</head>
<body scroll="yes" oncontextmenu="return false;">
<table><tr><td valign="top"><img src="res:21101" width="66" alt=""></td><td>
<div class="step_header">Provide your data</div>
<p>Select a data file below, enter your data in a <a href="app:EmptySpreadsheet">spreadsheet</a>, or import it from a <a href="app:ImportDatabase">database</a>.
<a href="app:info" class="help_button" tabindex="-1"><img src="res:21104" alt=""><span>Data can be read from text, spreadsheet and instrument files.</span></a></p>
<div id="SelectedApplicationBlock" style="text-align: right">Application: <span id="SelectedApplication" style="font-weight: bold">Generic</span> <a href="app:SelectApplication">(change)</a></div>
<p>Data file: <input id="InputFileEdit" type="text" size="70" value="" title="Enter the path of your data file or click the browse button to locate it">
<button id="InputFileBrowseButton" title="Click to browse for files... ">...</button>
<button id="InputFileSpreadsheet">Edit</button>
<button id="ClearInputFile">Clear</button></p>
<div id="ImportSummary" class="section_summary"></div>
</td></tr></table>
<table><tr><td valign="top"><img src="res:21102" width="66" alt=""></td><td>
<div class="step_header">Specify your objective</div>
<p>Specify your objective by clicking on one of the buttons below:</p>
<div id="DefaultApplicationObjectiveBlock">
<table class="objective"><tr><td><table><thead><tr><th>Overview of Data<br><span class="tooltip" title="Principal components analysis.">(PCA)</span></th>
<th>&nbsp;<a href="app:info" class="help_button" tabindex="-1"><span>Overview of Data - the objective is to get an overview of the dataset - to find patterns, outliers, trends and groups.</span></a></th></tr></thead>
<tr><td align="center"><input id="ObjectivePCA" alt="Overview of Data - the objective is to get an overview of the dataset - to find patterns, outliers, trends and groups." class="objective_button" type="image" height="64" width="64" src="res:21109" data-plain="res:21109" data-checked="res:21110"></td><td></td></tr></table></td></tr></table>
<table class="objective"><tr><td><table><thead><tr><th>Relationships<br><span class="tooltip" title="Partial Least Squares">(PLS/OPLS)</span></th>
<th>&nbsp;<a href="app:info" class="help_button" tabindex="-1"><span>Relationships - the objective is to establish relationships between input (X) and output (Y) variables.</span></a></th></tr></thead>
<tr><td align="center"><input id="ObjectivePLS" alt="Relationships - the objective is to establish relationships between input (X) and output (Y) variables." class="objective_button" type="image" height="64" width="64" src="res:21111" data-plain="res:21111" data-checked="res:21112"></td><td></td></tr></table></td></tr></table>
<table class="objective"><tr><td><table><thead><tr><th>Group Differences<br><span class="tooltip" title="PLS-Discriminant Analysis">(PLS-DA/OPLS-DA)</span></th>
<th>&nbsp;<a href="app:info" class="help_button" tabindex="-1"><span>Groups Differences - the objective is to find differences between groups of observations.</span></a></th></tr></thead>
<tr><td align="center"><input id="ObjectivePLSDA" alt="Groups Differences - the objective is to find differences between groups of observations." class="objective_button" type="image" height="64" width="64" src="res:21113" data-plain="res:21113" data-checked="res:21114"></td><td></td></tr></table></td></tr></table>
</div>
<div id="CustomApplicationObjectivesBlock"></div>
<div id="CustomObjectiveBlock">
<table class="objective"><tr><td><table><thead><tr><th>User Templates <span id="NumCustomObjectives">(0)</span></th>
<th>&nbsp;<a href="app:info" class="help_button" tabindex="-1"><span>User objective - select an objective from previously created templates that match the input data.</span></a></th></tr></thead>
<tr><td align="center"><input id="ObjectiveCustom" alt="User objective - select an objective from previously created templates that match the input data." class="objective_button" type="image" height="64" width="64" src="res:21115" data-plain="res:21115" data-checked="res:21116"></td><td></td></tr></table></td></tr></table>
</div>
<div style="clear: both"></div>
<div id="ObjectiveSummary" class="section_summary"></div>
</td></tr></table>
<table><tr><td valign="top"><img src="res:21103" width="66" alt=""></td><td>
<div class="step_header">Get the results</div>
<p>To view the report, enter the location and a name:</p>
<p>Location: <input id="DestinationFolderEdit" type="text" size="70" value="" title="Enter the path where you want to save your project ">
<button id="DestinationFolderBrowseButton" title="Click to browse for a folder... ">...</button>
<span id="ProjectFolderInfo"></span></p>
<p>File name: <input id="ProjectNameEdit" type="text" style="width: 250px" value="" title="Enter the name of your project">
<span id="ProjectNameInfo"></span></p>
<hr>
<p><b>Click the 'Finish and View Report' button when you are ready to view the report</b></p>
</td></tr></table>
<p class="finish_line"><button id="Finish" style="width: 190px">Finish and View Report</button> <button id="Cancel">Cancel</button></p>
</body>
</html>
)PAGE";

// TEXT must be the name of a char array: for a pointer, sizeof would give the pointer's size
// instead of the text's. The minus 1 leaves out the terminating zero. For the page, the three
// bytes of the byte-order mark count as part of the text and come first.
#define OZ_RESOURCE(ID, TEXT) {ID, TEXT, sizeof(TEXT) - 1}
// The numbers have to agree with the "res:" names written in the page, which the compiler cannot
// check. Each objective has its plain picture at an odd number and its checked one at the next:
// ObjectivePLS starts with 21111 as its src, repeats it in data-plain to be restored when
// unselected, and names 21112 in data-checked. Renumbering a pair therefore means editing three
// attributes of its button besides this table. Toggle names 21105 and 21106 in the script as well.
const OvHtmlResource kCreateProjectResources[] = {
    OZ_RESOURCE(134, kCreateProjectPage), OZ_RESOURCE(21101, kStep1),        OZ_RESOURCE(21102, kStep2),
    OZ_RESOURCE(21103, kStep3),           OZ_RESOURCE(21104, kHelp),         OZ_RESOURCE(21105, kPlus),
    OZ_RESOURCE(21106, kMinus),           OZ_RESOURCE(21107, kSpreadsheet),  OZ_RESOURCE(21108, kPrint),
    OZ_RESOURCE(21109, kPca),             OZ_RESOURCE(21110, kPcaChecked),   OZ_RESOURCE(21111, kPls),
    OZ_RESOURCE(21112, kPlsChecked),      OZ_RESOURCE(21113, kPlsDa),        OZ_RESOURCE(21114, kPlsDaChecked),
    OZ_RESOURCE(21115, kCustom),          OZ_RESOURCE(21116, kCustomChecked),
};
#undef OZ_RESOURCE

// Defined at namespace scope, so the page and its pictures are handed over without a call from
// elsewhere. The table and the texts it points to have static storage and last as long as the
// program. The count, 17 here, comes from the table itself, so a new picture needs just its entry
// there.
const OvHtmlResourceRegistrar kCreateProjectRegistrar(kCreateProjectResources,
                                                      sizeof(kCreateProjectResources) /
                                                          sizeof(kCreateProjectResources[0]));

}  // namespace
