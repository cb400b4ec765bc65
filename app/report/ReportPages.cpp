// The report's own pages in the resource table: the default style sheet,
// the page shown without a project, and the sub-templates that report
// templates name ("Header", "Footer", the summaries, the batch sections).
// Their placeholders are filled like every other placeholder of the page.
#include "platform/win/HtmlResources.h"

namespace {

// Expands to adjacent string literals that the compiler joins, so ID must itself be a literal; a
// variable would not compile. The span is left empty for the report generator to fill.
#define OZ_PH(ID) "<span class=\"OvPlaceholder\" placeholderid=\"" ID "\"></span>"
// The page declares UTF-8, so text added to a body must be stored in that encoding or written as
// an HTML entity, as the footer does with its middle dot.
#define OZ_PAGE(BODY)                                                                                      \
  "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n</head>\r\n" \
  "<body>\r\n" BODY "\r\n</body>\r\n</html>\r\n"
// One row of two cells, the label and its placeholder. It ends with a line break and has no table
// tags, so rows can follow one another directly, but only inside a table that the page opens and
// closes itself.
#define OZ_ROW(LABEL, ID) "<tr><td class=\"ovtdc\">" LABEL "</td><td class=\"ovtdc\">" OZ_PH(ID) "</td></tr>\r\n"

// This is plain CSS and therefore not wrapped in OZ_PAGE. Its class names are tied to the markup
// below: ovheader, ovfooter, ovtable, ovtdc and OvPlaceholder must be renamed in both places. A
// span of class OvPlaceholder stands out in yellow with a dashed border, while
// OvUpdatedPlaceholder adds no look of its own.
const char kStyleSheet[] =
    "body { font-family: 'DejaVu Sans', Arial, sans-serif; font-size: 10pt; color: #222; margin: 1.5em; }\r\n"
    "h1 { font-size: 16pt; color: #1b3f6b; border-bottom: 2px solid #1b3f6b; padding-bottom: 0.2em; }\r\n"
    "h2 { font-size: 13pt; color: #1b3f6b; margin-top: 1.5em; }\r\n"
    "h3 { font-size: 11pt; color: #1b3f6b; }\r\n"
    ".ovheader { background: #e8eef6; border: 1px solid #b8c8dc; padding: 0.6em 1em; margin-bottom: 1em; }\r\n"
    ".ovfooter { color: #666; font-size: 8pt; border-top: 1px solid #ccc; margin-top: 2em; padding-top: 0.5em; }\r\n"
    ".OvPlaceholder { background: #fff4c0; border: 1px dashed #c8a000; }\r\n"
    ".OvUpdatedPlaceholder { }\r\n"
    ".OvComment { background: #e0f0e0; font-style: italic; }\r\n"
    "table.ovtable { border-collapse: collapse; margin: 0.5em 0; }\r\n"
    "td.ovtdh { font-weight: bold; background: #dfe7f1; padding: 2px 6px; border-bottom: 1px solid #9fb3cc; }\r\n"
    "td.ovtdh2 { font-weight: bold; background: #dfe7f1; padding: 2px 8px; border: 1px solid #9fb3cc; }\r\n"
    "td.ovtdc { padding: 2px 6px; border-bottom: 1px solid #e3e3e3; }\r\n"
    "td.ovtdc2 { padding: 2px 8px; border: 1px solid #d0d0d0; }\r\n"
    "img { margin: 0.5em 0; }\r\n";

// Holds no placeholder, since there is no project to answer one.
const char kNoProjectPage[] = OZ_PAGE("<p>No project has been loaded...</p>");

// The spaces and separators between the placeholders belong to the literals; without them
// neighbouring values would run together, such as the application's name and version.
const char kFooter[] = OZ_PAGE(
    "<div class=\"ovfooter\">\r\n" OZ_PH("AppName") " " OZ_PH("AppVersion") " &middot; " OZ_PH("UserName") " on " OZ_PH(
        "ComputerName") "<br />\r\nModel " OZ_PH("ModelName") ", created " OZ_PH("ModelCreationTime") "<br />\r\n"
                        "Project " OZ_PH("ProjectPath") "<br />\r\nReport made " OZ_PH("CurrentDate") " " OZ_PH(
                            "CurrentTime") " from the template " OZ_PH("TemplateName") "\r\n</div>");

// The date's span is written out in full because OZ_PH has no place for a data attribute. Here
// CurrentDate carries the data "%x", whereas the footer asks for the same id without any.
const char kHeader[] = OZ_PAGE(
    "<div class=\"ovheader\">\r\n<h1>" OZ_PH("AnalysisHeader") "</h1>\r\n<p>" OZ_PH("ModelType") " " OZ_PH(
        "OnDataType") "</p>\r\n<p>Created <span class=\"OvPlaceholder\" placeholderid=\"CurrentDate\" "
                      "data=\"%x\"></span> by " OZ_PH("UserName") "</p>\r\n</div>");

// The rows shared by the PCA, PLS and PLS-DA summaries; a change here shows in all three. Each
// page puts its own rows after these and closes the table. Every line but the last must end with a
// backslash, or the macro stops there and the remaining rows are lost to it.
#define OZ_SUMMARY_COMMON                                                                                 \
  OZ_ROW("Observations in the dataset", "DatasetNumObservations")                                         \
  OZ_ROW("Variables in the dataset", "DatasetNumVariables")                                               \
  OZ_ROW("Qualitative variables", "DatasetNumQualVariables")                                              \
  OZ_ROW("Generated variables", "NumGeneratedVariables")                                                  \
  OZ_ROW("Model", "ModelName")                                                                            \
  OZ_ROW("Model title", "ModelTitle")                                                                     \
  OZ_ROW("Model type", "ModelType")                                                                       \
  OZ_ROW("Observations in the model", "ModelNumObservations")                                             \
  OZ_ROW("Excluded observations", "ModelNumExcludedObservations")                                         \
  OZ_ROW("X variables", "ModelNumXVariables")                                                             \
  OZ_ROW("Excluded variables", "ModelNumExcludedVariables")                                               \
  OZ_ROW("Scaling", "Scaling")                                                                            \
  OZ_ROW("Transform", "Transform")                                                                        \
  OZ_ROW("Pre-processing", "Preprocessing")                                                               \
  OZ_ROW("Components", "ModelNumComponents")                                                              \
  OZ_ROW("R2X(cum)", "R2XCum")

// Adds only the noise level to the shared rows; the rows for Y variables, R2Y and Q2 appear in the
// PLS page but not here.
const char kSummaryPCA[] = OZ_PAGE("<h2>Summary</h2>\r\n<table class=\"ovtable\">\r\n" OZ_SUMMARY_COMMON OZ_ROW(
    "Noise level", "NoiseLevel") "</table>");

// The table is closed before the noise levels per response, because a heading and a block of its
// own cannot stand between table rows.
const char kSummaryPLS[] = OZ_PAGE(
    "<h2>Summary</h2>\r\n<table class=\"ovtable\">\r\n" OZ_SUMMARY_COMMON OZ_ROW("Y variables", "ModelNumYVariables")
        OZ_ROW("Y variable names", "ModelYVariableNames") OZ_ROW("R2Y(cum)", "R2YCum") OZ_ROW("Q2(cum)", "Q2Cum")
            OZ_ROW("Noise level", "NoiseLevel") "</table>\r\n<h3>Noise level per response</h3>\r\n" OZ_PH(
                "NoiseLevelTable") "\r\n<p>Most important variables: " OZ_PH("VIPVariables") "</p>");

// Describes the response by its groups, so the number and names of the groups take the place of
// the Y variable rows, and the table per response is left out.
const char kSummaryPLSDA[] = OZ_PAGE(
    "<h2>Summary</h2>\r\n<table class=\"ovtable\">\r\n" OZ_SUMMARY_COMMON OZ_ROW("Groups", "NumGroups")
        OZ_ROW("Group names", "GroupNames") OZ_ROW("R2Y(cum)", "R2YCum") OZ_ROW("Q2(cum)", "Q2Cum")
            OZ_ROW("Noise level", "NoiseLevel") "</table>");

// The counts are rows of one table, while the two level summaries stand under their own headings
// outside it, where a placeholder may be replaced by a whole block of HTML.
const char kSummaryBatch[] = OZ_PAGE(
    "<h2>Batches</h2>\r\n<table class=\"ovtable\">\r\n" OZ_ROW("Batches in the dataset", "DatasetNumBatches")
        OZ_ROW("Phases in the dataset", "DatasetNumPhases") OZ_ROW("Batches in the model", "ModelNumBatches")
            OZ_ROW("Excluded batches", "ModelNumExcludedBatches") OZ_ROW("Phases in the model", "ModelNumPhases")
                "</table>\r\n<h3>Observation level</h3>\r\n" OZ_PH("ObservationLevelSummary") "\r\n"
                "<h3>Batch level</h3>\r\n" OZ_PH("BatchLevelSummary"));

// The batch control charts of the model's first component: every batch's
// aligned scores against the average and +-3 standard deviations, and its
// distance to the model the same way.
#define OZ_BATCH_CHART(NAME, TITLE, COMPONENT)                                                                  \
  "<span class=\"OvPlaceholder\" data=\"<Plot PlotUniqueID='4' Title='" TITLE "'> <Group> <Series Name='" NAME \
  "' component1='" COMPONENT "' Indexes1='-1' Indexes2='' Aligned='1'/> <Series Name='" NAME "' component1='"    \
  COMPONENT "' Indexes1='0' Indexes2='' Aligned='1'/> <XAxisSeries Name='Num'/> </Group></Plot>\"></span>"
// Each chart expands to one span whose data attribute holds the plot's XML. The attribute is
// delimited by double quotes and the XML values by single quotes, so a name or title passed to the
// macro must contain neither. The scores chart passes component 1, the distance chart -1, and each
// value goes into both series of its chart.
const char kObservationLevel[] = OZ_PAGE(
    "<h2>Observation level</h2>\r\n<h3>Scores control chart</h3>\r\n" OZ_BATCH_CHART(
        "BatchScores", "Scores Control Chart", "1") "\r\n<h3>Distance to model control chart</h3>\r\n"
        OZ_BATCH_CHART("BatchDModX", "Distance to Model Control Chart", "-1"));

// The span has a plot definition in data instead of a placeholderid. It draws component 2 of the
// scores against component 1 on the horizontal axis.
const char kBatchLevelPCA[] = OZ_PAGE(
    "<h2>Batch level</h2>\r\n<span class=\"OvPlaceholder\" data=\"<Plot PlotUniqueID='4' Title='Scores'> <Group> "
    "<Series Name='t' component1='2'/> <XAxisSeries Name='t' component1='1'/> </Group></Plot>\"></span>");

// The plot definition is the same text as in the PCA and DA pages, so a change to the scores plot
// must be made in all three; only the line with R2Y and Q2 is this page's own.
const char kBatchLevelPLS[] = OZ_PAGE(
    "<h2>Batch level</h2>\r\n<p>R2Y(cum) " OZ_PH("R2YCum") ", Q2(cum) " OZ_PH(
        "Q2Cum") "</p>\r\n<span class=\"OvPlaceholder\" data=\"<Plot PlotUniqueID='4' Title='Scores'> <Group> "
                 "<Series Name='t' component1='2'/> <XAxisSeries Name='t' component1='1'/> </Group></Plot>\"></span>");

// Names the groups above the same scores plot instead of giving fit values.
const char kBatchLevelDA[] = OZ_PAGE(
    "<h2>Batch level</h2>\r\n<p>Groups: " OZ_PH("GroupNames") "</p>\r\n<span class=\"OvPlaceholder\" data=\"<Plot "
                                                              "PlotUniqueID='4' Title='Scores'> <Group> <Series "
                                                              "Name='t' component1='2'/> <XAxisSeries Name='t' "
                                                              "component1='1'/> </Group></Plot>\"></span>");

// Both axes use component 1, 'pcorr' vertically and 'p' horizontally; they must name the same
// component for a point to describe one variable on one component. The two group names in the
// sentence are filled separately from the plot.
const char kSPlotSection[] = OZ_PAGE(
    "<h2>S-plot</h2>\r\n<p>The variables that separate " OZ_PH("OPLSDAHighGroupName") " from " OZ_PH(
        "OPLSDALowGroupName") ".</p>\r\n<span class=\"OvPlaceholder\" data=\"<Plot PlotUniqueID='4' Title='S-plot'> "
                              "<Group> <Series Name='pcorr' component1='1'/> <XAxisSeries Name='p' "
                              "component1='1'/> </Group></Plot>\"></span>");

// The length leaves out the terminating zero. TEXT must be an array: for a pointer, sizeof would
// give the pointer's size, so on a 64-bit system every page would be 7 bytes long.
#define OZ_RESOURCE(ID, TEXT) {ID, TEXT, sizeof(TEXT) - 1}
// Each row carries its own id, and the numbers have gaps, as from 138 to 161, so a page's position
// in the table is not its id. A new page needs a row here besides its text above; without one it
// is not handed to the registrar. The rows point at the arrays, which last as long as the program.
const OvHtmlResource kReportPages[] = {
    OZ_RESOURCE(131, kStyleSheet),      OZ_RESOURCE(136, kNoProjectPage),   OZ_RESOURCE(137, kFooter),
    OZ_RESOURCE(138, kHeader),          OZ_RESOURCE(161, kSummaryPCA),      OZ_RESOURCE(162, kSummaryPLS),
    OZ_RESOURCE(163, kSummaryPLSDA),    OZ_RESOURCE(201, kSummaryBatch),    OZ_RESOURCE(203, kObservationLevel),
    OZ_RESOURCE(210, kBatchLevelPCA),   OZ_RESOURCE(211, kBatchLevelPLS),   OZ_RESOURCE(212, kBatchLevelDA),
    OZ_RESOURCE(213, kSPlotSection),
};

// Registration happens in the constructor, during static initialisation, so no function has to be
// called for it. The count follows the table, now 13 rows, when a page is added. The object has
// internal linkage and nothing outside can refer to it; in a static library the linker may
// therefore drop the whole unit, pages included, unless it is told to keep it.
const OvHtmlResourceRegistrar kReportPagesRegistrar(kReportPages, sizeof(kReportPages) / sizeof(kReportPages[0]));

}  // namespace
