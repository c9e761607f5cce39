/*
 * Checks how marked-up text is counted and cut: visible_length gives the number of characters a
 * reader sees, and visible_prefix returns the text up to such a count without splitting a tag or a
 * UTF-8 character.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/tween/rich_text.h"

namespace gt {
namespace {

TEST(RichText, TagsTakeNoWidthAndAreNeverCut) {
  const std::string text = "<b>Hi</b> you";
  EXPECT_EQ(visible_length(text, true), 6);
  EXPECT_EQ(visible_length(text, false), 13);
  struct Case {
    int visible;
    std::string prefix;
  };
  // Tags that follow the last visible character come along with it, so 2 gives "<b>Hi</b>" and 0
  // still gives the leading "<b>". A count past the end gives the whole text.
  const Case cases[] = {
      {0, "<b>"}, {1, "<b>H"}, {2, "<b>Hi</b>"}, {3, "<b>Hi</b> "}, {6, text}, {99, text},
  };
  for (const Case& c : cases) EXPECT_EQ(visible_prefix(text, c.visible, true), c.prefix);
  EXPECT_EQ(visible_prefix(text, 2, false), "<b");
}

TEST(RichText, UnclosedAngleIsTextAndMultibyteCharactersStayWhole) {
  EXPECT_EQ(visible_length("a < b", true), 5);
  EXPECT_EQ(visible_prefix("a < b", 3, true), "a <");
  const std::string word = "h\xC3\xA9llo";  // "héllo": é is two bytes
  EXPECT_EQ(visible_length(word, true), 5);
  EXPECT_EQ(visible_prefix(word, 2, true), "h\xC3\xA9");
  EXPECT_EQ(visible_prefix("", 3, true), "");
}

}  // namespace
}  // namespace gt
