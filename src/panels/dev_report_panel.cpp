/*
 * Gathers fault lines into one string, then sizes and shows the panel and starts the timer that
 * hides it. A check calls begin_report, levelSOS for each fault, then end_report.
 */
#include "panels/dev_report_panel.h"

#include <algorithm>

#include "platform/ui/label.h"
#include "platform/ui/rect.h"

namespace gt {

void TestLevel::on_start() { OffSOS(); }

void TestLevel::begin_report(std::string_view title) {
  if (Title) Title->set_text(std::string(title));
  lines_.clear();
  faults_ = 0;
}

void TestLevel::levelSOS(std::string_view fault) {
  if (!lines_.empty()) lines_ += '\n';
  lines_ += fault;
  ++faults_;
}

void TestLevel::end_report() {
  if (faults_ == 0) lines_ = "No faults found";
  show();
}

void TestLevel::notice(std::string_view title, std::string_view line) {
  // Also resets the fault count, so fault_count() reads 0 after a notice.
  begin_report(title);
  lines_ = line;
  show();
}

void TestLevel::show() {
  if (Report) Report->set_text(lines_);
  // The panel grows down from its top edge with the report, so a short one hides little.
  if (Rect* rect = node().get<Rect>()) {
    // Three faults are joined by two line breaks, so 3 lines and a height of 130 + 48 * 3 = 274.
    const auto lines = static_cast<float>(1 + std::count(lines_.begin(), lines_.end(), '\n'));
    rect->set_size_delta({rect->size_delta().x, kBaseHeight + kLineHeight * lines});
  }
  node().show();
  ++shown_;
  start_routine(off());
}

void TestLevel::OffSOS() { node().hide(); }

Routine TestLevel::off() {
  // Taken before the wait: if report 2 comes while report 1's timer runs, that timer finds 1
  // against 2 and hides nothing.
  const std::uint64_t report = shown_;
  co_await wait_seconds(kShowSeconds);
  if (report == shown_) OffSOS();
}

}  // namespace gt
