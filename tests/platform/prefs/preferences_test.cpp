#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "support/scratch_dir.h"

namespace gt {
namespace {
namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::init(LogOptions{.level = LogLevel::Info, .console = false, .capture = true});
    Log::capture().clear();
  }
  void TearDown() override { Log::init(LogOptions{}); }

  std::vector<LogEntry> errors() {
    std::vector<LogEntry> out;
    for (auto& e : Log::capture().take())
      if (e.level == "error") out.push_back(e);
    return out;
  }

  // The files the store was moved to (its journal files excluded).
  std::vector<fs::path> moved_aside() const {
    std::vector<fs::path> out;
    for (auto& entry : fs::directory_iterator(dir.path())) {
      std::string name = entry.path().filename().string();
      if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm"))
        out.push_back(entry.path());
    }
    return out;
  }

  static std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  test::ScratchDir dir;
};

TEST_F(PreferencesTest, ValuesSurviveReopenAndKeepTheirExactType) {
  {
    auto prefs = Preferences::open(dir.path());
    ASSERT_TRUE(prefs->is_persistent());
    prefs->set_int("jsud", INT32_MIN);
    prefs->set_int("max", INT32_MAX);
    prefs->set_float("jdkr", 0.1f);
    prefs->set_float("nan", std::nanf(""));
    prefs->set_float("inf", -INFINITY);
    prefs->set_text("udjdk", "it's a \"theme\"'); DROP TABLE prefs; --");
    prefs->set_text("empty", "");
    prefs->set_text("utf8", "\xc3\xa9t\xc3\xa9");
  }
  auto prefs = Preferences::open(dir.path());
  EXPECT_EQ(prefs->get_int("jsud", 1), INT32_MIN);
  EXPECT_EQ(prefs->get_int("max"), INT32_MAX);
  EXPECT_EQ(prefs->get_float("jdkr"), 0.1f) << "a 32-bit float comes back bit for bit";
  EXPECT_TRUE(std::isnan(prefs->get_float("nan", 1.f)));
  EXPECT_EQ(prefs->get_float("inf"), -INFINITY);
  EXPECT_EQ(prefs->get_text("udjdk"), "it's a \"theme\"'); DROP TABLE prefs; --");
  EXPECT_EQ(prefs->get_text("empty", "def"), "");
  EXPECT_TRUE(prefs->has_key("empty"));
  EXPECT_EQ(prefs->get_text("utf8"), "\xc3\xa9t\xc3\xa9");
  EXPECT_TRUE(errors().empty());
}

TEST_F(PreferencesTest, WriteIsOnDiskWhenTheProcessIsKilledRightAfterIt) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_fds[0]);
    auto prefs = Preferences::open(dir.path());
    for (int i = 1; i <= 50; ++i) prefs->set_int("jsud", i);
    prefs->set_float("jdkr", 350.5f);
    prefs->set_text("udjdk", "Glass");
    char done = 'w';
    if (write(pipe_fds[1], &done, 1) != 1) _exit(2);
    pause();  // the parent kills us here, with the store still open
    _exit(3);
  }
  close(pipe_fds[1]);
  char got = 0;
  ASSERT_EQ(read(pipe_fds[0], &got, 1), 1);
  close(pipe_fds[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto prefs = Preferences::open(dir.path());
  EXPECT_EQ(prefs->get_int("jsud"), 50);
  EXPECT_EQ(prefs->get_float("jdkr"), 350.5f);
  EXPECT_EQ(prefs->get_text("udjdk"), "Glass");
  EXPECT_TRUE(moved_aside().empty());
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> apply;
};

void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

class DamagedStore : public PreferencesTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, IsMovedAsideNamedInTheLogAndTheStoreStartsEmpty) {
  const fs::path file = dir / "prefs.sqlite";
  {
    auto prefs = Preferences::open(dir.path());
    for (int i = 0; i < 400; ++i)
      prefs->set_text("key" + std::to_string(i), std::string(60, static_cast<char>('a' + i % 26)));
  }
  GetParam().apply(file);
  const std::string before = fs::is_regular_file(file) ? read_all(file) : std::string();
  Log::capture().clear();

  auto prefs = Preferences::open(dir.path());
  EXPECT_TRUE(prefs->is_persistent());
  EXPECT_TRUE(prefs->all().empty());

  std::vector<fs::path> aside = moved_aside();
  ASSERT_EQ(aside.size(), 1u);
  if (!before.empty()) {
    EXPECT_TRUE(read_all(aside[0]) == before) << "moved, never rewritten";
  }
  std::vector<LogEntry> logged = errors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].text.find(aside[0].string()), std::string::npos) << logged[0].text;
  EXPECT_EQ(logged[0].text.find('\n'), std::string::npos) << "one line";

  // The fresh store is a working file store.
  prefs->set_int("jsud", 4);
  prefs.reset();
  EXPECT_EQ(Preferences::open(dir.path())->get_int("jsud"), 4);
  EXPECT_EQ(moved_aside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStore,
    ::testing::Values(
        Damage{"NotADatabase",
               [](const fs::path& file) {
                 fs::remove(file);
                 std::ofstream(file, std::ios::binary) << std::string(5000, 'x');
               }},
        Damage{"DamagedPage",
               [](const fs::path& file) {
                 // Scribble over a b-tree page in the middle; the header stays valid.
                 std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
                 f.seekp(4096 * 3 + 16);
                 std::string junk(3000, '\xa5');
                 f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
               }},
        Damage{"ForeignSchema",
               [](const fs::path& file) {
                 // A sound SQLite file of some other program with a table of our name.
                 fs::remove(file);
                 sqlite3* db = nullptr;
                 ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                 ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a)", nullptr, nullptr, nullptr),
                           SQLITE_OK);
                 sqlite3_close(db);
               }},
        Damage{"DirectoryInItsPlace",
               [](const fs::path& file) {
                 fs::remove(file);
                 fs::create_directory(file);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, UnwritableFolderFallsBackToMemoryWithOneError) {
  std::ofstream(dir / "blocker") << "a file where a folder should be";
  auto prefs = Preferences::open(dir / "blocker" / "data");
  EXPECT_FALSE(prefs->is_persistent());
  prefs->set_int("jsud", 9);
  prefs->set_text("udjdk", "Glass");
  EXPECT_EQ(prefs->get_int("jsud"), 9);
  EXPECT_EQ(prefs->get_text("udjdk"), "Glass");
  std::vector<LogEntry> logged = errors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].text.find("blocker"), std::string::npos) << logged[0].text;
}

TEST_F(PreferencesTest, ReadOfAnotherTypeGivesTheDefault) {
  auto prefs = Preferences::open_in_memory();
  prefs->set_int("i", 5);
  prefs->set_float("f", 2.5f);
  prefs->set_text("t", "7");
  EXPECT_EQ(prefs->get_float("i", -1.f), -1.f);
  EXPECT_EQ(prefs->get_text("i", "def"), "def");
  EXPECT_EQ(prefs->get_int("f", -1), -1);
  EXPECT_EQ(prefs->get_text("f", "def"), "def");
  EXPECT_EQ(prefs->get_int("t", -1), -1) << "text that looks like a number is still text";
  EXPECT_EQ(prefs->get_float("t", -1.f), -1.f);
  EXPECT_EQ(prefs->get_int("missing", 42), 42);

  // A write of another type replaces the value and its type.
  prefs->set_float("i", 0.5f);
  EXPECT_EQ(prefs->get_int("i", -1), -1);
  EXPECT_EQ(prefs->get_float("i"), 0.5f);
}

TEST_F(PreferencesTest, HasKeyDeleteKeyAndAll) {
  auto prefs = Preferences::open(dir.path());
  EXPECT_FALSE(prefs->has_key("Music"));
  prefs->set_int("Music", 0);
  prefs->set_float("jdkr", 150.f);
  prefs->set_text("udjdk", "Glass");
  EXPECT_TRUE(prefs->has_key("Music"));
  EXPECT_FALSE(prefs->has_key("music")) << "keys are case sensitive";

  std::map<std::string, PrefValue> want = {
      {"Music", std::int32_t{0}}, {"jdkr", 150.f}, {"udjdk", std::string("Glass")}};
  EXPECT_EQ(prefs->all(), want);

  prefs->delete_key("Music");
  prefs->delete_key("never-there");
  EXPECT_FALSE(prefs->has_key("Music"));
  EXPECT_EQ(prefs->get_int("Music", 1), 1);
  prefs.reset();
  EXPECT_FALSE(Preferences::open(dir.path())->has_key("Music")) << "the delete was committed";
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace gt
