#include "platform/audio/cue_bank.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace gt {
namespace {

// Cues started early and cues asked for cold give the synthesiser's own clips, made once:
// every holder shares the one copy, also when many threads ask at the same moment.
TEST(CueBank, HandsOutEachCueMadeOnceWhetherPreparedOrNot) {
  CueBank bank;
  const std::array<std::string_view, 2> early{"Win", "Phao"};
  bank.prepare(early);
  bank.prepare(early);  // started already: nothing new

  for (std::string_view name : {"Win", "Phao", "Datbong"}) {
    SCOPED_TRACE(std::string(name));
    const std::shared_ptr<const CueClip> cue = bank.get(name);
    ASSERT_NE(cue, nullptr);
    const CueClip fresh = synthesize_cue(name);
    EXPECT_EQ(cue->clip.samples, fresh.clip.samples);
    EXPECT_EQ(cue->loop, fresh.loop);
    EXPECT_EQ(cue->volume, fresh.volume);
    EXPECT_EQ(bank.get(name), cue) << "the same copy every time";
  }

  std::vector<std::shared_ptr<const CueClip>> seen(8);
  std::vector<std::thread> askers;
  for (std::size_t i = 0; i < seen.size(); ++i) askers.emplace_back([&, i] { seen[i] = bank.get("Musicgame"); });
  for (std::thread& t : askers) t.join();
  for (const auto& cue : seen) EXPECT_EQ(cue, seen.front());
  EXPECT_TRUE(seen.front()->loop) << "the music loops";
}

}  // namespace
}  // namespace gt
