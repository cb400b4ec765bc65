// The built-in template pages: their configuration comments and the report
// each gives, made of the report's sub-templates and plots.
#include "platform/win/HtmlResources.h"

namespace {

// CONFIGURATION and BODY must be string literals, because the page is built by joining
// neighbouring literals at compile time. The configuration lands in an HTML comment that starts
// with NOCRYPT, so a browser does not show it, and it must not contain the mark that closes such a
// comment.
#define OZ_BUILTIN_PAGE(CONFIGURATION, BODY)                                                            \
  "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n" \
  "<!--NOCRYPT\r\n" CONFIGURATION "-->\r\n</head>\r\n<body>\r\n" BODY "</body>\r\n</html>\r\n"

#define OZ_SUB(ID) "<span class=\"OvPlaceholder\" placeholderid=\"" ID "\" type=\"Template\"></span>\r\n"
// The plot's XML sits inside a double-quoted attribute, which is why its own attributes use single
// quotes. TITLE becomes both the heading and the plot's Title, so it can hold neither kind of
// quote.
#define OZ_PLOT(TITLE, SERIES)                                                                     \
  "<h2>" TITLE "</h2>\r\n<div><span class=\"OvPlaceholder\" data=\"<Plot PlotUniqueID='4' Title='" TITLE \
  "'> <Group> " SERIES " </Group></Plot>\"></span></div>\r\n"
// Component 2 of t goes up the Y axis, component 1 along the X axis.
#define OZ_SCORES OZ_PLOT("Scores", "<Series Name='t' component1='2'/> <XAxisSeries Name='t' component1='1'/>")
// A plot along the point number names "Num" as its X axis, as the plot
// windows write it: the header rules know such a plot by it (without, the
// header was the rows' names, "VIP[2] vs. Num").
#define OZ_DMODX \
  OZ_PLOT("Distance to the model", "<Series Name='DModX' component1='-1'/> <XAxisSeries Name='Num'/>")
#define OZ_LOADINGS OZ_PLOT("Loadings", "<Series Name='p' component1='2'/> <XAxisSeries Name='p' component1='1'/>")
#define OZ_VIP OZ_PLOT("Variable importance", "<Series Name='VIP' component1='-1'/> <XAxisSeries Name='Num'/>")

#define OZ_PCA_BODY OZ_SUB("Header") OZ_SUB("SummaryPCA") OZ_SCORES OZ_LOADINGS OZ_DMODX OZ_SUB("Footer")
#define OZ_PLS_BODY OZ_SUB("Header") OZ_SUB("SummaryPLS") OZ_SCORES OZ_VIP OZ_DMODX OZ_SUB("Footer")
// Same order as the PLS body, but without the distance plot.
#define OZ_PLSDA_BODY OZ_SUB("Header") OZ_SUB("SummaryPLSDA") OZ_SCORES OZ_VIP OZ_SUB("Footer")
#define OZ_BATCH_BODY \
  OZ_SUB("Header") OZ_SUB("SummaryBatch") OZ_SUB("ObservationLevel") OZ_SUB("BatchLevel") OZ_SUB("Footer")

#define OZ_PLAIN_CONFIGURATION "<Configuration>\r\n  <ProjectSettings UseOPLS=\"0\"/>\r\n</Configuration>\r\n"
#define OZ_OPLS_CONFIGURATION "<Configuration>\r\n  <ProjectSettings UseOPLS=\"1\"/>\r\n</Configuration>\r\n"

const char kPcaPage[] = OZ_BUILTIN_PAGE(OZ_PLAIN_CONFIGURATION, OZ_PCA_BODY);
// The PLS and PLS-DA pages carry UseOPLS 1 like the two OPLS ones; the PCA, batch and error pages
// carry 0.
const char kPlsPage[] = OZ_BUILTIN_PAGE(OZ_OPLS_CONFIGURATION, OZ_PLS_BODY);
// OPLS reports are the PLS page.
const char kOplsPage[] = OZ_BUILTIN_PAGE(OZ_OPLS_CONFIGURATION, OZ_SUB("PLS"));
const char kPlsDaPage[] = OZ_BUILTIN_PAGE(OZ_OPLS_CONFIGURATION, OZ_PLSDA_BODY);
// Has no header or footer placeholder itself, just the two sub-templates in this order.
const char kOplsDaPage[] = OZ_BUILTIN_PAGE(OZ_OPLS_CONFIGURATION, OZ_SUB("PLSDA") OZ_SUB("SPlotSection"));
const char kBatchPlsPage[] = OZ_BUILTIN_PAGE(OZ_PLAIN_CONFIGURATION, OZ_BATCH_BODY);
// Same content as kBatchPlsPage; the two differ in resource number, 200 here and 149 there.
const char kBatchPage[] = OZ_BUILTIN_PAGE(OZ_PLAIN_CONFIGURATION, OZ_BATCH_BODY);
// Plain text without placeholders, so there is nothing in it to fill.
const char kNoModelPage[] = OZ_BUILTIN_PAGE(
    OZ_PLAIN_CONFIGURATION,
    "<h1>Error: The report could not be displayed</h1>\r\n<p>Ozmira was not able to create a model on the data with "
    "the current settings.</p>\r\n");
const char kUnfittedPage[] = OZ_BUILTIN_PAGE(
    OZ_PLAIN_CONFIGURATION,
    "<h1>Error: The report could not be displayed</h1>\r\n<p>The model is not fitted.</p>\r\n<p>Run Autofit to fit "
    "the model, then update the report.</p>\r\n");

// The pages are arrays, not pointers, so sizeof gives the text's length plus its terminating zero,
// which the minus 1 drops.
const OvHtmlResource kBuiltInTemplatePages[] = {
    {147, kPcaPage, sizeof(kPcaPage) - 1},         {148, kPlsPage, sizeof(kPlsPage) - 1},
    {145, kOplsPage, sizeof(kOplsPage) - 1},       {150, kPlsDaPage, sizeof(kPlsDaPage) - 1},
    {146, kOplsDaPage, sizeof(kOplsDaPage) - 1},   {149, kBatchPlsPage, sizeof(kBatchPlsPage) - 1},
    {200, kBatchPage, sizeof(kBatchPage) - 1},     {144, kNoModelPage, sizeof(kNoModelPage) - 1},
    {164, kUnfittedPage, sizeof(kUnfittedPage) - 1},
};

// The division gives the number of entries, nine here, and follows the table when a page is added.
const OvHtmlResourceRegistrar kBuiltInTemplatesRegistrar(kBuiltInTemplatePages,
                                                          sizeof(kBuiltInTemplatePages) /
                                                              sizeof(kBuiltInTemplatePages[0]));

}  // namespace
