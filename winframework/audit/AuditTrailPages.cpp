/*
 * Holds two fixed HTML pages and the style sheet that turns the trail's XML into a page, and
 * registers them as HTML resources under the numbers from the header. The style sheet sorts
 * sessions into three cases: one with a CheckSum is closed and shows its signature, the last one
 * without is the current session and stays open, and an earlier one without gets a red warning.
 * Events are rendered recursively, so sub-events may nest to any depth. Register has to run before
 * a page is looked up by its number.
 */
#include "winframework/audit/AuditTrailPages.h"

#include <mutex>

#include "platform/win/HtmlResources.h"

namespace {

// An array and not a pointer, because the table below takes the length with sizeof. The text is
// declared as utf-8 in its own head, so characters added here must be stored in that encoding.
const char kDefault[] =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
    "<style>body { font-family: Verdana, sans-serif; font-size: 8pt; color: gray; }</style></head>"
    "<body><p>This window displays the Audit Trail which logs any changes done to an investigation.</p>"
    "</body></html>";

// The link uses the "app:" scheme, as the Refresh link of the style sheet does: it names a command
// for the program, not a place to load. Renaming the target here means changing whoever handles
// the command too.
const char kLoggingOff[] =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
    "<style>body { font-family: Verdana, sans-serif; font-size: 8pt; color: gray; }</style></head>"
    "<body><p>The Audit Trail is not on for this investigation.</p>"
    "<p>To log the changes done to it, turn the Audit Trail on in "
    "<a href=\"app:Options\">Investigation options, Audit Trail</a>.</p>"
    "</body></html>";

// Everything interactive is done with check boxes and style rules: pages in
// this view run no script. A session header is the label of a hidden check
// box that shows or hides the session's block.
const char kStyleSheetText[] = R"XSL(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="no"/>

<xsl:template match="/">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8"/>
<meta http-equiv="Cache-Control" content="no-cache"/>
<meta http-equiv="Pragma" content="no-cache"/>
<meta http-equiv="Expires" content="0"/>
<title>Audit Trail</title>
<style>
body { font-family: Verdana, sans-serif; font-size: 8pt; }
table { font-family: Verdana, sans-serif; font-size: 8pt; border-collapse: collapse; }
td { vertical-align: top; padding: 1px 4px; }
.toggle { display: none; }
.header { display: block; cursor: pointer; font-weight: bold; margin-top: 6px; }
.toggle:not(:checked) + .header + .block { display: none; }
.current > .block { display: block; }
#cPrevSess:not(:checked) ~ .previous { display: none; }
#cPrevSessDet:checked ~ .previous > .block { display: block; }
#cCompUser:not(:checked) ~ .session .info { display: none; }
.unsigned { color: red; }
.eventdetails { color: darkblue; margin: 0; }
.none { font-style: italic; }
</style>
</head>
<body>
<input type="checkbox" id="cPrevSess"/><label for="cPrevSess">Show previous sessions</label><br/>
<input type="checkbox" id="cCompUser"/><label for="cCompUser">Show details about application, project name and user</label><br/>
<input type="checkbox" id="cPrevSessDet" class="previous"/><label for="cPrevSessDet" class="previous">Show/hide events and details from previous sessions</label>
<xsl:apply-templates select="AuditTrail/Session"/>
<xsl:if test="AuditTrail/Session[last()]/CheckSum">
<p class="none">No events for the current session have been logged</p>
</xsl:if>
<p><a href="app:RefreshAuditTrail">Refresh</a></p>
</body>
</html>
</xsl:template>

<xsl:template match="Session[CheckSum]">
<div class="session closed previous">
<input type="checkbox" class="toggle" id="{generate-id()}"/>
<label class="header" for="{generate-id()}">Session <xsl:value-of select="@Date"/> - <xsl:value-of select="CheckSum/@Date"/>. Digital Signature: <xsl:value-of select="CheckSum"/></label>
<xsl:call-template name="block"/>
</div>
</xsl:template>

<xsl:template match="Session[not(CheckSum)]">
<xsl:choose>
<xsl:when test="position() = last()">
<div class="session current">
<span class="header">Current session started at <xsl:value-of select="@Date"/></span>
<xsl:call-template name="block"/>
</div>
</xsl:when>
<xsl:otherwise>
<div class="session unsigned-session previous">
<input type="checkbox" class="toggle" id="{generate-id()}"/>
<label class="header" for="{generate-id()}">Session started at <xsl:value-of select="@Date"/> <span class="unsigned"> No digital signature was found. The sessions' content cannot be verified</span></label>
<xsl:call-template name="block"/>
</div>
</xsl:otherwise>
</xsl:choose>
</xsl:template>

<xsl:template name="block">
<div class="block">
<div class="info">Application: <xsl:value-of select="@Application"/></div>
<div class="info">Project: <xsl:value-of select="@Project"/></div>
<xsl:apply-templates select="User"/>
<table class="events"><xsl:apply-templates select="Events/Event"/></table>
</div>
</xsl:template>

<xsl:template match="User">
<div class="info user">User: <xsl:value-of select="@Domain"/> / <xsl:value-of select="@User"/></div>
<div class="info">Computer: <xsl:value-of select="@Computer"/></div>
<xsl:if test="normalize-space(.) != ''">
<div class="info">Extended User Information: <xsl:value-of select="."/></div>
</xsl:if>
</xsl:template>

<xsl:template match="Event">
<tr class="event"><td class="date">[<xsl:value-of select="@Date"/>]</td><td class="text"><xsl:value-of select="text()"/></td></tr>
<xsl:if test="normalize-space(Details) != ''">
<tr class="details"><td/><td><pre class="eventdetails"><xsl:value-of select="Details"/></pre></td></tr>
</xsl:if>
<xsl:if test="Events/Event">
<tr class="subevents"><td/><td>
<input type="checkbox" class="toggle" id="{generate-id()}"/>
<label class="header" for="{generate-id()}">Sub Events</label>
<div class="block"><table class="events"><xsl:apply-templates select="Events/Event"/></table></div>
</td></tr>
</xsl:if>
</xsl:template>

</xsl:stylesheet>
)XSL";

// The sizes leave out the closing NUL that sizeof counts, so the data ends with the last character
// of the text. When changing the style sheet, keep check box, header label and block next to each
// other in this order: the rule that folds a block uses "+", which matches only the directly
// following sibling. The options at the top must likewise stay before the sessions, since "~"
// reaches only later siblings. For three sessions of which only the first has a CheckSum, the
// first is shown as closed, the second as unsigned and the third as current, because position()
// counts all sessions.
const OvHtmlResource kPages[] = {
    {AuditTrailPages::kDefaultPage, kDefault, sizeof kDefault - 1},
    {AuditTrailPages::kLoggingOffPage, kLoggingOff, sizeof kLoggingOff - 1},
    {AuditTrailPages::kStyleSheet, kStyleSheetText, sizeof kStyleSheetText - 1},
};

}  // namespace

// Can be called from every place that needs the pages; after the first call it does nothing more.
void AuditTrailPages::Register() {
  // Once, and only for numbers no one has registered: a program's own pages,
  // registered before the first view, stay.
  static std::once_flag once;
  // Threads that arrive during the first call wait until it is done, so none of them goes on with
  // a half-registered table.
  std::call_once(once, [] {
    // By reference, so that the address passed on below is that of the static table entry and not
    // of a copy that ends with the loop pass.
    for (const OvHtmlResource& page : kPages) {
      const void* data = nullptr;
      std::size_t size = 0;
      // Each number is checked on its own: a program that supplies only its own default page still
      // gets the other two from here. data and size serve only the lookup and are not used
      // afterwards.
      if (!OvFindHtmlResource(page.id, data, size)) OvRegisterHtmlResources(&page, 1);
    }
  });
}
