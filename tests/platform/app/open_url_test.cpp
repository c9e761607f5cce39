/*
 * Checks that open_url accepts and records an https link, and refuses other schemes, a missing
 * host, a space or an empty text.
 */
#include <gtest/gtest.h>

#include "platform/app/open_url.h"
#include "platform/log/log.h"

namespace gt {
namespace {

TEST(OpenUrl, OnlyHttpLinksOpenAndARefusalIsOneWarning) {
  Log::init({});
  Log::capture().take();
  // Empties the list, so that the comparison below sees this test's links alone.
  take_opened_urls();
  EXPECT_TRUE(open_url("https://example.org/page"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "http://a b", ""}) {
    EXPECT_FALSE(open_url(bad)) << bad;
    auto log = Log::capture().take();
    ASSERT_EQ(log.size(), 1u) << bad;
    EXPECT_EQ(log[0].level, "warning");
  }
  EXPECT_EQ(take_opened_urls(), std::vector<std::string>{"https://example.org/page"});
  EXPECT_TRUE(take_opened_urls().empty()) << "each link is reported once";
}

}  // namespace
}  // namespace gt
