// The filters the program's open and save dialogs are given, as the GTK file
// chooser gets them: written the Windows way ("description|patterns|...",
// ending with "||"), every description keeps its patterns, "*.*" matches
// names without a dot too, and pairs without a pattern are left out.
#include <gtest/gtest.h>

#include "platform/ui-wx/WxCommonDialogs.h"
#include "platform/window/CFileDialog.h"

namespace {

struct FilterCase {
  const char* filter;
  const char* wildcard;
};

TEST(WxFileDialogFilter, WindowsFiltersBecomeTheChoosersWildcards) {
  const FilterCase cases[] = {
      {"Tarvo-K Project Files (*.otp)|*.otp|", "Tarvo-K Project Files (*.otp)|*.otp"},
      {"Tarvo-K project files (*.otp)|*.otp|Ozmira template files (*.oztemplate)|*.oztemplate|All Files|*.*||",
       "Tarvo-K project files (*.otp)|*.otp|Ozmira template files (*.oztemplate)|*.oztemplate|All Files|*"},
      {"Tables (*.csv;*.txt)|*.csv; *.txt|", "Tables (*.csv;*.txt)|*.csv;*.txt"},
      {"Pictures|*.png;;*.jpg|Nothing|;|", "Pictures|*.png;*.jpg"},
      {"", ""},
  };
  for (const FilterCase& c : cases) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, c.filter);
    EXPECT_EQ(c.wildcard, ui::wx::FileDialogWildcard(dialog.GetFilterEntries())) << c.filter;
  }
}

}  // namespace
