/*
 * Checks how parsed JSON becomes a LevelAsset and how a LevelAsset is written back as text. One
 * well-formed sample feeds the tests that read the fields, write them out and read the result
 * again. A table of faulty texts feeds a parameterised test that expects a refusal and one exact
 * message for each. Json::parse has already accepted a text before parse_level_asset sees it, so
 * the refusals concern the content and not the JSON syntax. The tests share only constant text, so
 * they can run in any order.
 */
#include "levels/level_asset.h"

#include <gtest/gtest.h>

#include <string>

namespace gt {
namespace {

// The values differ so that a mix-up shows: 5, 60 and 7 for the three numbers, and balls 2 then 1,
// which would fail if read in reverse. It must stay without a "best" key, because a test below
// relies on its absence.
const char* kGood = R"({"Gold": 5, "percent150G": 60, "percentGiftTheme": 7, "column": [
  {"ID": 1, "balls": [{"ID": 2}, {"ID": 1}]},
  {"ID": 2, "balls": []}
]})";

TEST(LevelAssetParse, ReadsFieldsAndBallsBottomFirst) {
  std::string error;
  const auto level = parse_level_asset(Json::parse(kGood), "Level3.json", &error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->Gold, 5);
  EXPECT_EQ(level->percent150G, 60);
  EXPECT_EQ(level->percentGiftTheme, 7);
  // The sizes are asserted, not just expected, since the indexing below would run past the end of
  // a shorter vector.
  ASSERT_EQ(level->column.size(), 2u);
  EXPECT_EQ(level->column[0].ID, 1);
  ASSERT_EQ(level->column[0].balls.size(), 2u);
  EXPECT_EQ(level->column[0].balls[0].ID, 2);
  EXPECT_EQ(level->column[0].balls[1].ID, 1);
  // A tube without balls is kept as an empty entry, not dropped.
  EXPECT_TRUE(level->column[1].balls.empty());
}

TEST(LevelAssetParse, WrittenTextReadsBackTheSame) {
  const auto level = parse_level_asset(Json::parse(kGood), "Level3.json", nullptr);
  ASSERT_TRUE(level);
  const std::string text = level_asset_to_json_text(*level);
  EXPECT_EQ(text.find("\"Gold\""), 1u) << "fields are written in their order";
  const auto again = parse_level_asset(Json::parse(text), "Level3.json", nullptr);
  ASSERT_TRUE(again);
  // Two written texts are compared, never the sample itself, so its line breaks and spacing don't
  // matter.
  EXPECT_EQ(level_asset_to_json_text(*again), text);
}

TEST(LevelAssetParse, ProvedShortestIsOptionalAndReadsBack) {
  const auto without = parse_level_asset(Json::parse(kGood), "Level3.json", nullptr);
  ASSERT_TRUE(without);
  EXPECT_EQ(without->best, 0) << "a file from before the field, or an unproved level";
  // Zero marks a missing value in memory only. Writing it out would give a file the parser
  // refuses, as the "best": 0 case in the table shows.
  EXPECT_EQ(level_asset_to_json_text(*without).find("best"), std::string::npos);

  LevelAsset with = *without;
  with.best = 17;
  const std::string text = level_asset_to_json_text(with);
  // Pins the field order and the spacing. Keys sorted by name would put "best" straight after
  // "Gold" and fail here.
  EXPECT_NE(text.find("\"percentGiftTheme\": 7, \"best\": 17, \"column\""), std::string::npos) << text;
  const auto again = parse_level_asset(Json::parse(text), "Level3.json", nullptr);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->best, 17);
}

struct BadCase {
  const char* json;
  const char* error;
};

class LevelAssetRefuses : public testing::TestWithParam<BadCase> {};

// The whole message is compared, so a change to its wording, its path or the file name prefix
// means changing the table too.
TEST_P(LevelAssetRefuses, NamingFileAndField) {
  std::string error;
  const auto level = parse_level_asset(Json::parse(GetParam().json), "Level7.json", &error);
  EXPECT_FALSE(level);
  EXPECT_EQ(error, GetParam().error);
}

// Each text has a single fault, so its message doesn't depend on which check runs first. The
// exception is 9999999999, which breaks both limits of "best" and shows that the 32-bit check
// precedes the 1..10000 one. Limits are probed one step outside: 0 and 10001 moves, colours -1 and
// 13, 15 tubes. Whole values written as 12.0 or 3.0 are refused, so the number's written form
// counts, and a null "best" isn't treated as absent. Paths count from zero: column[2] is the tube
// with ID 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelAssetRefuses,
    testing::Values(
        BadCase{R"([1, 2])", "Level7.json: (top): expected an object"},
        BadCase{R"({"percent150G": 1, "percentGiftTheme": 0, "column": []})",
                "Level7.json: Gold: missing"},
        BadCase{R"({"Gold": "5", "percent150G": 1, "percentGiftTheme": 0, "column": []})",
                "Level7.json: Gold: expected an integer"},
        BadCase{R"({"Gold": 0, "percent150G": 3000000000, "percentGiftTheme": 0, "column": []})",
                "Level7.json: percent150G: outside the signed 32-bit range"},
        BadCase{R"({"Gold": 0, "percent150G": -3000000000, "percentGiftTheme": 0, "column": []})",
                "Level7.json: percent150G: outside the signed 32-bit range"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "best": 0, "column": []})",
                "Level7.json: best: 0 is not a solution length (1..10000 moves)"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "best": -4, "column": []})",
                "Level7.json: best: -4 is not a solution length (1..10000 moves)"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "best": 10001, "column": []})",
                "Level7.json: best: 10001 is not a solution length (1..10000 moves)"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "best": 12.0, "column": []})",
                "Level7.json: best: expected an integer"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "best": null, "column": []})",
                "Level7.json: best: expected an integer"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "best": 9999999999, "column": []})",
                "Level7.json: best: outside the signed 32-bit range"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "column": {}})",
                "Level7.json: column: expected an array"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "column": [
                  {"ID": 1, "balls": []}, {"ID": 2, "balls": []},
                  {"ID": 3, "balls": [{"ID": 1}, {"ID": 2.5}]}]})",
                "Level7.json: column[2].balls[1].ID: expected an integer"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "column": [
                  {"ID": 1, "balls": [{"ID": 3.0}]}]})",
                "Level7.json: column[0].balls[0].ID: expected an integer"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "column": [
                  {"balls": []}]})",
                "Level7.json: column[0].ID: missing"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "column": [
                  {"ID": 1, "balls": [7]}]})",
                "Level7.json: column[0].balls[0]: expected an object"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "column": [
                  {"ID": 1, "balls": [{"ID": 13}]}]})",
                "Level7.json: column[0].balls[0].ID: colour 13 outside the palette 0..12"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "column": [
                  {"ID": 1, "balls": [{"ID": -1}]}]})",
                "Level7.json: column[0].balls[0].ID: colour -1 outside the palette 0..12"},
        BadCase{R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "column": [
                  {"ID": 1, "balls": []}, {"ID": 2, "balls": []}, {"ID": 3, "balls": []},
                  {"ID": 4, "balls": []}, {"ID": 5, "balls": []}, {"ID": 6, "balls": []},
                  {"ID": 7, "balls": []}, {"ID": 8, "balls": []}, {"ID": 9, "balls": []},
                  {"ID": 10, "balls": []}, {"ID": 11, "balls": []}, {"ID": 12, "balls": []},
                  {"ID": 13, "balls": []}, {"ID": 14, "balls": []}, {"ID": 15, "balls": []}]})",
                "Level7.json: column: 15 tubes, more than the 14 the board can hold"}));

}  // namespace
}  // namespace gt
