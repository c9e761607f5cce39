/*
 * Turns the input field's text into a level number, then either stores it or tells why it was
 * refused.
 */
#include "panels/choise_lv.h"

#include <charconv>
#include <string>

#include "levels/datacontroll.h"
#include "panels/dev_report_panel.h"
#include "platform/ui/label.h"

namespace gt {

std::optional<int32_t> ChoiseLv::parse_level(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12a" stops at the a and is refused, as are 0 and 2147483648,
  // which overflows int32_t.
  if (ec != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

void ChoiseLv::Choise() {
  // With no input field the text is empty, which ends in the refusal notice.
  const std::string typed = Input ? Input->text() : std::string();
  const std::optional<int32_t> level = parse_level(typed);
  if (!level) {
    report->notice("Level not changed", "\"" + typed + "\" is not a level number (1 to 2147483647)");
    return;
  }
  progress->set_Level(*level);
  report->notice("Level " + std::to_string(*level) + " stored", "It is built at the next restart or level");
}

}  // namespace gt
