/*
 * Checks that a path with angle brackets, quotes and an ampersand appears as plain text in the
 * notice and cannot close its link or open another.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/taskpane/settings/ConnectedProjectNotice.h"

namespace {

TEST(ConnectedProjectNoticeTest, ThePathCannotAddMarkup) {
  const std::string plain = MakeConnectedProjectNotice("/data/raw.ozp").GetString();
  EXPECT_NE(plain.find("called <A HREF=\"\">/data/raw.ozp</A>. If it exists"), std::string::npos);
  const std::string hostile =
      MakeConnectedProjectNotice("/d/a</A><A HREF=\"file:///etc\">x&y'.ozp").GetString();
  EXPECT_NE(hostile.find(">/d/a&lt;/A&gt;&lt;A HREF=&quot;file:///etc&quot;&gt;x&amp;y&#39;.ozp</A>"),
            std::string::npos);
  // Exactly the one link of the text itself.
  size_t links = 0;
  // An escaped bracket does not match the search text, so only real link tags are counted.
  for (size_t at = hostile.find("<A "); at != std::string::npos; at = hostile.find("<A ", at + 1)) ++links;
  EXPECT_EQ(links, 1u);
}

}  // namespace
