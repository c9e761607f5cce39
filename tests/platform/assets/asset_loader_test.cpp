/*
 * Checks the loader that maps a resource path such as Level/Level7 to a file under one root folder
 * and reads it as text or JSON. A refused path, a missing or unsuitable file and malformed content
 * end alike: an empty result and one log entry that says why. Tests plant files with put, call the
 * loader and inspect the captured log. Taking the log also drains it, so a count covers what
 * happened since the last take.
 */
#include "platform/assets/asset_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "support/scratch_dir.h"

namespace gt {
namespace {
namespace fs = std::filesystem;

class AssetLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::init(LogOptions{.level = LogLevel::Info, .console = false, .capture = true});
    Log::capture().clear();
    // put does not create folders, so Level has to exist before a test plants a file in it.
    fs::create_directories(root / "Level");
  }
  void TearDown() override { Log::init(LogOptions{}); }

  // Binary mode keeps the bytes as given, which the byte positions checked below rely on. The
  // temporary stream closes at the end of its statement, so the file is complete when the loader
  // opens it. A failed ASSERT leaves put, not the test that called it.
  void put(const std::string& relative, const std::string& text) {
    std::ofstream(root / relative, std::ios::binary) << text;
    ASSERT_TRUE(fs::exists(root / relative));
  }

  // The order of these members matters: root is built from scratch and loader from root.
  test::ScratchDir scratch;
  fs::path root = scratch / "assets";
  AssetLoader loader{root};
};

TEST_F(AssetLoaderTest, ResourcePathMapsToFileUnderRoot) {
  // No such file has been written yet, so resolve is shown to map the path without needing the
  // file.
  EXPECT_EQ(loader.resolve("Level/Level7", ".json"), root / "Level" / "Level7.json");
  put("Level/Level7.json", R"({"Maxball": 4, "Columns": []})");
  std::optional<Json> level = loader.load_json("Level/Level7");
  ASSERT_TRUE(level);
  EXPECT_EQ((*level)["Maxball"], 4);
  EXPECT_TRUE(Log::capture().take().empty());
}

TEST_F(AssetLoaderTest, RefusesPathsThatLeaveTheAssetFolder) {
  // A file outside the root that each refused path would otherwise reach.
  put("../outside.json", "{}");
  // With this file in place, spellings such as Level//x or ./Level/x must fail for their form and
  // not because nothing is there.
  put("Level/x.json", "{}");
  const char* refused[] = {"",         "/etc/passwd", "../outside", "Level/../../outside",
                           "Level/..", "Level\\x",    "./Level/x",  "Level//x",
                           "Level/x/", "C:/x"};
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    EXPECT_NE(AssetLoader::refusal(path), nullptr);
    EXPECT_FALSE(loader.resolve(path, ".json"));
    EXPECT_FALSE(loader.load_json(path));
    // refusal, resolve and load_json have all seen the bad path, yet one entry is expected, so the
    // refusal may be logged in just one of them.
    auto logged = Log::capture().take();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level, "error");
  }
  EXPECT_EQ(AssetLoader::refusal("Level/x"), nullptr);
}

TEST_F(AssetLoaderTest, MissingFileGivesNothingAndOneErrorNamingIt) {
  EXPECT_FALSE(loader.load_json("Level/Level99"));
  auto logged = Log::capture().take();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].level, "error");
  EXPECT_NE(logged[0].text.find((root / "Level" / "Level99.json").string()), std::string::npos)
      << logged[0].text;
}

TEST_F(AssetLoaderTest, MalformedJsonNamesFileAndBytePosition) {
  struct Case {
    const char* text;
    const char* byte;
  };
  // Positions count from 1. In the first text the comma is byte 14 and the brace that may not
  // follow it is byte 15; in the third the brace that should be a bracket is byte 18. Empty text
  // fails at byte 1. The last text starts with a UTF-8 byte order mark, and its exact position is
  // left open.
  const Case cases[] = {{R"({"Maxball": 4,})", "byte 15"},
                        {"", "byte 1"},
                        {R"({"Columns": [1, 2})", "byte 18"},
                        {"\xef\xbb\xbf{\"a\": tru}", "byte"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    put("Level/Bad.json", c.text);
    EXPECT_FALSE(loader.load_json("Level/Bad"));
    auto logged = Log::capture().take();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level, "error");
    EXPECT_NE(logged[0].text.find((root / "Level" / "Bad.json").string()), std::string::npos)
        << logged[0].text;
    EXPECT_NE(logged[0].text.find(c.byte), std::string::npos) << logged[0].text;
  }
}

TEST_F(AssetLoaderTest, WellFormedTextTheDocumentCannotHoldIsAnErrorNotAnAbort) {
  // These are valid JSON numbers, but a double ends near 1.8e308, so it is the conversion that
  // fails and not the syntax.
  for (const char* number : {"1e400", "-1e400", "123456789e999999"}) {
    SCOPED_TRACE(number);
    put("Level/Big.json", std::string(R"({"Gold": )") + number + "}");
    EXPECT_FALSE(loader.load_json("Level/Big"));
    auto logged = Log::capture().take();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].text.find((root / "Level" / "Big.json").string()), std::string::npos);
    EXPECT_NE(logged[0].text.find("overflow"), std::string::npos) << logged[0].text;
  }
}

TEST_F(AssetLoaderTest, WhatIsNotARegularFileIsNamedAndNeverRead) {
  // Opening a FIFO for reading waits for a writer, so the kind of file has to be examined before
  // it is opened.
  ASSERT_EQ(mkfifo((root / "Level" / "Fifo.json").c_str(), 0600), 0);  // a read would block
  fs::create_symlink(root / "Level" / "gone.json", root / "Level" / "Dangling.json");
  // A link to itself cannot be followed to an end, so the system reports an error instead of a
  // missing file, hence the different wording expected below.
  fs::create_symlink(root / "Level" / "Loop.json", root / "Level" / "Loop.json");
  struct Case {
    const char* path;
    const char* why;
  };
  for (const Case& c : {Case{"Level/Fifo", "is not a regular file"},
                        Case{"Level/Dangling", "is a link to a missing file"},
                        Case{"Level/Loop", "cannot be examined"}}) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(loader.load_json(c.path));
    auto logged = Log::capture().take();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].text.find(c.why), std::string::npos) << logged[0].text;
  }
  // One byte over the limit of 16777216, which is 16 * 1024 * 1024. read_file is called directly
  // here and gives its reason through the error argument.
  std::ofstream(root / "Level" / "Huge.json", std::ios::binary)
      << std::string(AssetLoader::kMaxFileBytes + 1, ' ');
  std::string error;
  EXPECT_FALSE(AssetLoader::read_file(root / "Level" / "Huge.json", &error));
  EXPECT_NE(error.find("more than the 16777216"), std::string::npos) << error;
}

TEST_F(AssetLoaderTest, FolderInPlaceOfFileIsNotLoaded) {
  // On Linux a folder can be opened like a file and then gives no data, so without a check it
  // could pass for an empty one.
  fs::create_directories(root / "Level" / "Dir.json");
  EXPECT_FALSE(loader.load_text("Level/Dir", ".json"));
  EXPECT_EQ(Log::capture().take().size(), 1u);
}

TEST_F(AssetLoaderTest, FieldErrorIsOneLineWithFileFieldAndProblem) {
  // The caller gives the resource path and the message shows the mapped file with .json added. The
  // whole text is compared, so any change of wording must be made here too.
  loader.report_field_error("Level/Level3", "Columns[2].Balls", "expected an array");
  auto logged = Log::capture().take();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].level, "error");
  EXPECT_EQ(logged[0].text, "Asset file " + (root / "Level" / "Level3.json").string() +
                                ": field 'Columns[2].Balls': expected an array");
}

}  // namespace
}  // namespace gt
