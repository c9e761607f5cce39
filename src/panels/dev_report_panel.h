#pragma once
// The report panel of the level test tools: one line per fault the check found (or a line
// saying there were none), hidden again 5 s after the report.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/single_instance.h"
#include "platform/routine/routine.h"

namespace gt {

class Label;

class TestLevel : public SingleInstance<TestLevel> {
 public:
  static constexpr float kShowSeconds = 5.f;
  /// The panel's height: room for the title, then one line step per report line.
  static constexpr float kBaseHeight = 130.f;
  static constexpr float kLineHeight = 48.f;

  Label* Title = nullptr;   // what was checked
  Label* Report = nullptr;  // the lines, one per fault

  /// Starts a report under `title`; its lines follow through levelSOS().
  void begin_report(std::string_view title);
  /// One fault of the report.
  void levelSOS(std::string_view fault);
  /// Shows the report (a line saying "no faults" when there were none) and hides it 5 s later.
  void end_report();
  /// A one-line notice in the same panel (e.g. refused input), hidden 5 s later.
  void notice(std::string_view title, std::string_view line);
  /// Hides the panel.
  void OffSOS();
  /// Waits 5 s, then hides the panel unless a newer report came in the meantime.
  Routine off();

  int fault_count() const { return faults_; }

 protected:
  void on_start() override;

 private:
  void show();

  std::string lines_;
  int faults_ = 0;
  std::uint64_t shown_ = 0;  // counts reports, so an older timer leaves a newer one alone
};

}  // namespace gt
