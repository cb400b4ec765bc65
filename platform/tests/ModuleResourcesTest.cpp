/*
 * Checks resource lookups across two modules, the program (a null handle) and a named library.
 * Both register a table, and one bitmap number occurs in both, so the bytes returned show which
 * module answered. The single test goes from direct lookups to the search for a resource's module,
 * then to a temporary change of the current module, and ends with the HTML table and null
 * arguments.
 */
#include "platform/win/ModuleResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/HtmlResources.h"

namespace {

std::string Bytes(HMODULE module, HRSRC resource) {
  const void* data = LockResource(LoadResource(module, resource));
  return data != nullptr ? std::string(static_cast<const char*>(data), SizeofResource(module, resource)) : "<none>";
}

const char kProgramPicture[] = "program picture";
const char kLibraryPicture[] = "library picture";
const char kLibraryOnly[] = "only in the library";
const char kNamed[] = "named icon";
const char kHtml[] = "<html>legacy table</html>";

TEST(ModuleResourcesTest, LookupsFollowTheCurrentResourceModuleAndItsScope) {
  HINSTANCE library = OvModuleNamed("Ozmiragui");
  // Asking again for the same name must give the same handle, or resources registered under it
  // could not be found.
  EXPECT_EQ(library, OvModuleNamed("Ozmiragui"));
  EXPECT_NE(library, AfxGetInstanceHandle());
  static const OvResource program[] = {
      {RT_BITMAP, 13008, nullptr, kProgramPicture, sizeof kProgramPicture - 1},
      {RT_RCDATA, 0, "APPLICATION_ICON_DEFAULT", kNamed, sizeof kNamed - 1},
  };
  static const OvResource gui[] = {
      {RT_BITMAP, 13008, nullptr, kLibraryPicture, sizeof kLibraryPicture - 1},
      {RT_MENU, 22050, nullptr, kLibraryOnly, sizeof kLibraryOnly - 1},
  };
  OvRegisterResources(nullptr, program, std::size(program));
  OvRegisterResources(library, gui, std::size(gui));

  // The same number in two modules: each module has its own.
  EXPECT_EQ(Bytes(nullptr, FindResource(nullptr, MAKEINTRESOURCE(13008), RT_BITMAP)), kProgramPicture);
  EXPECT_EQ(Bytes(library, FindResource(library, MAKEINTRESOURCE(13008), RT_BITMAP)), kLibraryPicture);
  // "#13008" is the text form of the number 13008.
  EXPECT_EQ(Bytes(library, FindResource(library, "#13008", RT_BITMAP)), kLibraryPicture);
  // The type is part of the key: the number exists, but not as an icon.
  EXPECT_EQ(FindResource(library, MAKEINTRESOURCE(13008), RT_ICON), nullptr);
  // Names match without regard to case.
  EXPECT_EQ(Bytes(nullptr, FindResource(nullptr, "application_icon_default", RT_RCDATA)), kNamed);

  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
  // The current resource module comes first, here the program; 22050 is only in the library, so
  // the search goes on to it.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(13008), RT_BITMAP), AfxGetInstanceHandle());
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(22050), RT_MENU), library);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(22051), RT_MENU), nullptr);
  try {
    OvResourceModuleScope scope(library);
    EXPECT_EQ(AfxGetResourceHandle(), library);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(13008), RT_BITMAP), library);
    // Leaves the scope by an exception, to show that its destructor restores the former module
    // during unwinding too.
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());

  // The program's HTML lookups end in the process-wide HTML table.
  static const OvHtmlResource html[] = {{13166, kHtml, sizeof kHtml - 1}};
  OvRegisterHtmlResources(html, 1);
  EXPECT_EQ(Bytes(nullptr, FindResource(nullptr, MAKEINTRESOURCE(13166), RT_HTML)), kHtml);
  // A library's lookup does not fall back on that table.
  EXPECT_EQ(FindResource(library, MAKEINTRESOURCE(13166), RT_HTML), nullptr);
  EXPECT_EQ(FindResource(nullptr, nullptr, RT_HTML), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

}  // namespace
