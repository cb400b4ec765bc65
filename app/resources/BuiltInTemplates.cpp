// The built-in template pages: their configuration comments. The report
// bodies of the pages come with the report generation.
#include "platform/win/HtmlResources.h"

namespace {

#define OZ_BUILTIN_PAGE(CONFIGURATION)                                                                  \
  "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n" \
  "<!--NOCRYPT\r\n" CONFIGURATION "-->\r\n</head>\r\n<body>\r\n</body>\r\n</html>\r\n"

#define OZ_PLAIN_CONFIGURATION "<Configuration>\r\n  <ProjectSettings UseOPLS=\"0\"/>\r\n</Configuration>\r\n"
#define OZ_OPLS_CONFIGURATION "<Configuration>\r\n  <ProjectSettings UseOPLS=\"1\"/>\r\n</Configuration>\r\n"

const char kPcaPage[] = OZ_BUILTIN_PAGE(OZ_PLAIN_CONFIGURATION);
const char kPlsPage[] = OZ_BUILTIN_PAGE(OZ_OPLS_CONFIGURATION);
const char kOplsPage[] = OZ_BUILTIN_PAGE(OZ_OPLS_CONFIGURATION);
const char kPlsDaPage[] = OZ_BUILTIN_PAGE(OZ_OPLS_CONFIGURATION);
const char kOplsDaPage[] = OZ_BUILTIN_PAGE(OZ_OPLS_CONFIGURATION);
const char kBatchPlsPage[] = OZ_BUILTIN_PAGE(OZ_PLAIN_CONFIGURATION);
const char kBatchPage[] = OZ_BUILTIN_PAGE(OZ_PLAIN_CONFIGURATION);
const char kNoModelPage[] = OZ_BUILTIN_PAGE(OZ_PLAIN_CONFIGURATION);
const char kUnfittedPage[] = OZ_BUILTIN_PAGE(OZ_PLAIN_CONFIGURATION);

const OvHtmlResource kBuiltInTemplatePages[] = {
    {147, kPcaPage, sizeof(kPcaPage) - 1},         {148, kPlsPage, sizeof(kPlsPage) - 1},
    {145, kOplsPage, sizeof(kOplsPage) - 1},       {150, kPlsDaPage, sizeof(kPlsDaPage) - 1},
    {146, kOplsDaPage, sizeof(kOplsDaPage) - 1},   {149, kBatchPlsPage, sizeof(kBatchPlsPage) - 1},
    {200, kBatchPage, sizeof(kBatchPage) - 1},     {144, kNoModelPage, sizeof(kNoModelPage) - 1},
    {164, kUnfittedPage, sizeof(kUnfittedPage) - 1},
};

const OvHtmlResourceRegistrar kBuiltInTemplatesRegistrar(kBuiltInTemplatePages,
                                                          sizeof(kBuiltInTemplatePages) /
                                                              sizeof(kBuiltInTemplatePages[0]));

}  // namespace
