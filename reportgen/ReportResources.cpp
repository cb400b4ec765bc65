// The report generator's own HTML resources: the built-in placeholder
// catalogue (29305) and the built-in style sheet of reports (29403). The
// program's resource table may register its own texts under the same
// identifiers; the later registration wins.
#include <cstring>

#include "platform/win/HtmlResources.h"

namespace {

// A macro rather than a constant, because the catalogue joins it with neighbouring literals inside
// a datadescription attribute. The text must therefore hold no double quote, "<" or bare "&". Line
// breaks are written as "&#10;" since an XML parser turns a raw newline in an attribute into a
// space.
#define OZ_TIME_FORMAT_HELP                                                                        \
  "Specifies the format:&#10;"                                                                     \
  "%a Abbreviated weekday name&#10;%A Full weekday name&#10;%b Abbreviated month name&#10;"        \
  "%B Full month name&#10;%c Date and time representation appropriate for locale&#10;"           \
  "%d Day of month as decimal number (01 - 31)&#10;%H Hour in 24-hour format (00 - 23)&#10;"      \
  "%I Hour in 12-hour format (01 - 12)&#10;%j Day of year as decimal number (001 - 366)&#10;"     \
  "%m Month as decimal number (01 - 12)&#10;%M Minute as decimal number (00 - 59)&#10;"           \
  "%p Current locale's A.M./P.M. indicator for 12-hour clock&#10;"                               \
  "%S Second as decimal number (00 - 59)&#10;"                                                     \
  "%U Week of year as decimal number, with Sunday as first day of week (00 - 53)&#10;"           \
  "%w Weekday as decimal number (0 - 6; Sunday is 0)&#10;"                                        \
  "%W Week of year as decimal number, with Monday as first day of week (00 - 53)&#10;"           \
  "%x Date representation for current locale&#10;%X Time representation for current locale&#10;" \
  "%y Year without century, as decimal number (00 - 99)&#10;%Y Year with century, as decimal number&#10;" \
  "%z, %Z Time-zone name or abbreviation; no characters if time zone is unknown&#10;"            \
  "%% Percent sign"

// Adjacent literals are joined with nothing between them, so an item spread over two lines needs
// the space before the closing quote of its first line, or two attributes would run together. The
// Text/HTML items carry their markup escaped in data: "&lt;HR /&gt;" reads back as "<HR />". The
// current date brings a default format in data, weekday, month name, two-digit day and four-digit
// year, while the current time brings none.
const char kPlaceholderCatalogue[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<GenerateReportPlaceholders name=\"General\" description=\"\">\n"
    " <PlaceholderCategory name=\"General HTML\" description=\"\">\n"
    "  <PlaceholderItem name=\"Horizontal line\" placeholderid=\"HR\" type=\"Text/HTML\" data=\"&lt;HR /&gt;\"/>\n"
    "  <PlaceholderItem name=\"Hard line break (SHIFT+Enter)\" placeholderid=\"BR\" type=\"Text/HTML\" "
    "data=\"&lt;BR /&gt;\"/>\n"
    " </PlaceholderCategory>\n"
    " <PlaceholderCategory name=\"General\" description=\"\">\n"
    "  <PlaceholderItem name=\"Application name\" placeholderid=\"AppName\"/>\n"
    "  <PlaceholderItem name=\"Application version\" placeholderid=\"AppVersion\"/>\n"
    "  <PlaceholderItem name=\"User name\" placeholderid=\"UserName\"/>\n"
    "  <PlaceholderItem name=\"Computer name\" placeholderid=\"ComputerName\"/>\n"
    "  <PlaceholderItem name=\"Current date\" placeholderid=\"CurrentDate\" data=\"%A, %B %d, %Y\" "
    "hasproperties=\"1\" datadescription=\"" OZ_TIME_FORMAT_HELP "\"/>\n"
    "  <PlaceholderItem name=\"Current time\" placeholderid=\"CurrentTime\" hasproperties=\"1\" "
    "datadescription=\"" OZ_TIME_FORMAT_HELP "\"/>\n"
    "  <PlaceholderItem name=\"Project title\" placeholderid=\"ProjectTitle\"/>\n"
    "  <PlaceholderItem name=\"Project file name\" placeholderid=\"ProjectFileName\"/>\n"
    "  <PlaceholderItem name=\"Project path\" placeholderid=\"ProjectPath\"/>\n"
    " </PlaceholderCategory>\n"
    "</GenerateReportPlaceholders>\n";

// The two class rules match the class names of placeholder elements. "OvUpdatedPlaceholder" has no
// rule here, so the blue background marks just the placeholders still to be filled. A th cell
// takes border and padding from the rule it shares with td and adds its own background.
const char kReportStyleSheet[] =
    "body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; color: #000000; background-color: #ffffff; }\n"
    "h1 { font-size: 16pt; color: #1f3f7f; }\n"
    "h2 { font-size: 13pt; color: #1f3f7f; }\n"
    "h3 { font-size: 11pt; }\n"
    "table { border-collapse: collapse; }\n"
    "td, th { border: 1px solid #a0a0a0; padding: 2px 6px; }\n"
    "th { background-color: #e8e8f0; }\n"
    ".OvComment { color: #808080; font-style: italic; }\n"
    ".OvPlaceholder { background-color: #e0e8ff; }\n";

// Each row is identifier, text and length. strlen leaves out the terminating zero, which sizeof on
// the array would count.
const OvHtmlResource kReportResources[] = {
    {29305, kPlaceholderCatalogue, std::strlen(kPlaceholderCatalogue)},
    {29403, kReportStyleSheet, std::strlen(kReportStyleSheet)},
};

// Being a namespace-scope object, it is constructed during static initialisation without any call.
// Objects of one source file are initialised in the order they are defined, so the table must stay
// above it. The count is computed from the table, so a new row needs no change here.
const OvHtmlResourceRegistrar kReportResourcesRegistrar(kReportResources,
                                                        sizeof kReportResources / sizeof kReportResources[0]);

}  // namespace
