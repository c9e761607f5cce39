/*
 * Drives a Preferences store kept in prefs.sqlite through real files, child processes and the
 * captured log. A typical test opens a store in a scratch folder, writes to it, spoils or
 * restricts the file, opens it again, then compares the values, the raw bytes of the file and the
 * error lines logged. Conditions that would harm the test process itself, such as SIGKILL, a
 * changed user id or a lowered descriptor limit, are set up in a forked child, which leaves its
 * result on disk or sends it back through a pipe. The log capture is state shared by the whole
 * process and reading it drains it, so where it is cleared or taken decides which lines a check
 * counts.
 */
#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "support/refused_write.h"
#include "support/scratch_dir.h"

namespace gt {
namespace {
namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::init(LogOptions{.level = LogLevel::Info, .console = false, .capture = true});
    // Several tests assert an exact number of error lines, so entries left by an earlier test must
    // not be counted.
    Log::capture().clear();
  }
  void TearDown() override { Log::init(LogOptions{}); }

  // Takes the entries out of the capture, so a second call returns only what was logged after the
  // first.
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
      // SQLite names its side files by appending -wal and -shm to the database name. Without this
      // filter one moved store could be counted up to three times.
      if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm"))
        out.push_back(entry.path());
    }
    return out;
  }

  static std::string read_all(const fs::path& file) {
    // Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened
    // gives an empty string, not an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  test::ScratchDir dir;
};

TEST_F(PreferencesTest, ValuesSurviveReopenAndKeepTheirExactType) {
  {
    // The inner scope destroys this store before the second open, so the values checked below have
    // to come from the file.
    auto prefs = Preferences::open(dir.path());
    ASSERT_TRUE(prefs->is_persistent());
    prefs->set_int("jsud", INT32_MIN);
    // The two ends of the 32-bit range show up any detour through a float, which would round
    // 2147483647 to 2147483648.
    prefs->set_int("max", INT32_MAX);
    prefs->set_float("jdkr", 0.1f);
    // SQLite turns a NaN bound as a REAL into NULL, so a NaN needs care from the store to survive.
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
  // The default 1.f is not NaN, so a lost key cannot pass for a stored NaN. The defaults 1 for
  // "jsud" and "def" for "empty" work the same way.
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
    // Fifty writes to one key: the read after the kill must find the last, 50, and not an earlier
    // one.
    for (int i = 1; i <= 50; ++i) prefs->set_int("jsud", i);
    prefs->set_float("jdkr", 350.5f);
    prefs->set_text("udjdk", "Glass");
    char done = 'w';
    // The byte goes out only after every setter has returned, so once the parent reads it, all the
    // writes count as done from the caller's side.
    if (write(pipe_fds[1], &done, 1) != 1) _exit(2);
    // Waiting here keeps the destructor of prefs from running; a clean close could otherwise write
    // out what the setters had not.
    pause();  // the parent kills us here, with the store still open
    _exit(3);
  }
  // The parent must drop its own write end. If the child died early, read() would otherwise wait
  // for ever instead of returning 0 and failing the assertion.
  close(pipe_fds[1]);
  char got = 0;
  ASSERT_EQ(read(pipe_fds[0], &got, 1), 1);
  close(pipe_fds[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Makes sure the child ended by the signal and not through one of its _exit calls, so the reopen
  // below really follows a kill.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto prefs = Preferences::open(dir.path());
  EXPECT_EQ(prefs->get_int("jsud"), 50);
  EXPECT_EQ(prefs->get_float("jdkr"), 350.5f);
  EXPECT_EQ(prefs->get_text("udjdk"), "Glass");
  // A journal left behind by a killed process is normal and must not be taken for damage.
  EXPECT_TRUE(moved_aside().empty());
}

// One way to spoil a closed store. The name also becomes the suffix of the test's name, so it has
// to be unique and made of letters and digits.
struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> apply;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a parameter
// would be shown as raw bytes.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

class DamagedStore : public PreferencesTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, IsMovedAsideNamedInTheLogAndTheStoreStartsEmpty) {
  const fs::path file = dir / "prefs.sqlite";
  {
    auto prefs = Preferences::open(dir.path());
    // 400 values of 60 characters are 24000 bytes of text, more than five pages of 4096, so the
    // file reaches well past the page that DamagedPage overwrites.
    for (int i = 0; i < 400; ++i)
      prefs->set_text("key" + std::to_string(i), std::string(60, static_cast<char>('a' + i % 26)));
  }
  GetParam().apply(file);
  // Taken after the damage, since the spoiled bytes are what must turn up under the new name. For
  // the FIFO and the directory it stays empty and the comparison is skipped; opening the FIFO to
  // read it would block.
  const std::string before = fs::is_regular_file(file) ? read_all(file) : std::string();
  Log::capture().clear();

  auto prefs = Preferences::open(dir.path());
  EXPECT_TRUE(prefs->is_persistent());
  EXPECT_TRUE(prefs->all().empty());

  std::vector<fs::path> aside = moved_aside();
  // An ASSERT, because aside[0] is read below.
  ASSERT_EQ(aside.size(), 1u);
  if (!before.empty()) {
    EXPECT_TRUE(read_all(aside[0]) == before) << "moved, never rewritten";
  }
  std::vector<LogEntry> logged = errors();
  ASSERT_EQ(logged.size(), 1u);
  // The line has to give the new path, so that the moved data can be found again from the log
  // alone.
  EXPECT_NE(logged[0].text.find(aside[0].string()), std::string::npos) << logged[0].text;
  EXPECT_EQ(logged[0].text.find('\n'), std::string::npos) << "one line";

  // The fresh store is a working file store.
  prefs->set_int("jsud", 4);
  // Closes the store first, so the value 4 is read back from the new file. A healthy reopen must
  // move nothing, which keeps the count at one.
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
                 // 5000 bytes of 'x' carry no SQLite header, so the file is recognisably no
                 // database from its first bytes.
                 std::ofstream(file, std::ios::binary) << std::string(5000, 'x');
               }},
        Damage{"DamagedPage",
               [](const fs::path& file) {
                 // Scribble over a b-tree page in the middle; the header stays valid.
                 std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
                 // Byte 12304 is 16 bytes into the fourth 4096-byte page (12288 to 16383). The
                 // 3000 bytes end at 15303, so the damage stays within that page and spares its
                 // start.
                 f.seekp(4096 * 3 + 16);
                 std::string junk(3000, '\xa5');
                 f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
               }},
        Damage{"ForeignSchema",
               [](const fs::path& file) {
                 // A sound SQLite file of some other program with a table of our name.
                 fs::remove(file);
                 sqlite3* db = nullptr;
                 // A failed ASSERT in this lambda leaves only the lambda; the test body goes on,
                 // already marked as failed.
                 ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                 // The table has the right name but a single column "a", so looking for the name
                 // alone would accept this file.
                 ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a)", nullptr, nullptr, nullptr),
                           SQLITE_OK);
                 sqlite3_close(db);
               }},
        Damage{"ForeignTablesWithoutOurs",
               [](const fs::path& file) {
                 // Some other program's database: left exactly as it was, not given our table.
                 fs::remove(file);
                 sqlite3* db = nullptr;
                 ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                 ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores(name, points);"
                                            "INSERT INTO scores VALUES('ann', 12)",
                                        nullptr, nullptr, nullptr),
                           SQLITE_OK);
                 sqlite3_close(db);
               }},
        Damage{"FifoInItsPlace",
               [](const fs::path& file) {
                 fs::remove(file);
                 // Opening a FIFO for reading waits for a writer. The store has to look at the
                 // kind of file before it opens it, or the test hangs.
                 ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);  // opening it would block
               }},
        Damage{"DirectoryInItsPlace",
               [](const fs::path& file) {
                 fs::remove(file);
                 fs::create_directory(file);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `body` in a child process, as an ordinary user when the tests run as root (root reads and
// writes through any permission), and returns what it reported.
std::string in_child(const std::function<std::string()>& body) {
  // The report travels as text because the child works on a copy of the memory: a GoogleTest
  // failure recorded there would never reach the parent.
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // The group goes first, since after setuid() the process would no longer have the right to
    // change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const std::string report = body();
    if (write(fds[1], report.data(), report.size()) < 0) _exit(3);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written twice.
    _exit(0);
  }
  // While the parent holds a write end, the loop below never sees the end of the pipe.
  close(fds[1]);
  std::string report;
  char buf[512];
  // Reads until the child closes its end, so a report longer than 512 bytes arrives in pieces.
  // This comes before waitpid, because a child filling the pipe would block and never exit.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // The mark is added to the report, so a child that failed shows up in the message of the
  // parent's assertions.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " [child failed]";
  return report;
}

// The error lines of the log as one text.
std::string error_text() {
  // Drains the capture like errors(), so successive calls in one child split the log into phases.
  // Each entry ends in a newline, which lets the caller count lines.
  std::string out;
  for (auto& e : Log::capture().take())
    if (e.level == "error") out += e.text + "\n";
  return out;
}

TEST_F(PreferencesTest, ASoundStoreThatCannotBeWrittenIsReadAndSaysSoAtEachReminder) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "after a kill (journal left)" : "after a clean close");
    // Each round gets its own folder, since the round changes its permissions and may leave a
    // journal in it.
    test::ScratchDir data;
    const fs::path file = data / "prefs.sqlite";
    if (killed) {
      pid_t writer = fork();
      if (writer == 0) {
        auto prefs = Preferences::open(data.path());
        prefs->set_int("jsud", 12);
        // Killing itself with the store open skips the clean close, so the -wal file stays for the
        // next open to deal with.
        kill(getpid(), SIGKILL);
      }
      waitpid(writer, nullptr, 0);
      ASSERT_TRUE(fs::exists(file.string() + "-wal"));
    } else {
      // The temporary store is destroyed at the end of this statement, which makes it the clean
      // close of the other case.
      Preferences::open(data.path())->set_int("jsud", 12);
    }
    const std::string before = read_all(file);
    // Without write permission on the folder no journal can be created in it or removed from it,
    // though the files there can still be read.
    fs::permissions(data.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    for (const std::string side : {"-wal", "-shm"})
      if (fs::exists(file.string() + side))
        fs::permissions(file.string() + side, fs::perms::all);  // readable by the other user
    const std::string report = in_child([&] {
      // The child inherits a copy of the parent's capture, so it is emptied before the open that
      // is under test.
      Log::capture().clear();
      auto prefs = Preferences::open(data.path());
      std::string r = "level=" + std::to_string(prefs->get_int("jsud")) +
                      " read_only=" + std::to_string(prefs->is_read_only()) + "\n" + error_text();
      prefs->set_int("jsud", 13);
      prefs->set_int("jsud", 14);
      r += "after two writes:\n" + error_text();
      // Repeated failures are logged once until this call; the next refused write then logs a line
      // again.
      prefs->report_failures_again();
      prefs->set_int("jsud", 15);
      r += "after the reminder:\n" + error_text();
      return r;
    });
    // Restored before the checks, as the folder must be writable before its files can be deleted.
    fs::permissions(data.path(), fs::perms::all);
    EXPECT_NE(report.find("level=12 read_only=1\n"), std::string::npos) << report;
    EXPECT_NE(report.find("can only be read"), std::string::npos) << report;
    EXPECT_NE(report.find("will not be saved"), std::string::npos) << report;
    const std::size_t two = report.find("after two writes:\n");
    const std::size_t again = report.find("after the reminder:\n");
    ASSERT_NE(again, std::string::npos) << report;
    const std::string two_writes = report.substr(two, again - two);
    // The slice starts with the marker "after two writes:", whose newline is the first; the one
    // error line gives the second. A line per write would make three.
    EXPECT_EQ(std::count(two_writes.begin(), two_writes.end(), '\n'), 2) << "one line for both";
    EXPECT_NE(report.find("progress made now will not be saved", again), std::string::npos) << report;
    EXPECT_EQ(read_all(file), before) << "never changed, never moved";
    EXPECT_TRUE(moved_aside().empty());
  }
}

TEST_F(PreferencesTest, AStoreThatCannotBeOpenedIsKeptUntouchedAndTheRunUsesMemory) {
  const fs::path file = dir / "prefs.sqlite";
  Preferences::open(dir.path())->set_int("jsud", 40);
  const std::string before = read_all(file);
  struct Case {
    const char* what;
    fs::perms perms;              // of the store while the child opens it
    std::function<void()> limit;  // runs in the child before the open
  };
  // What the file is set back to after each child, so that the parent can read and reopen it even
  // when the tests do not run as root.
  const fs::perms ours = fs::perms::owner_read | fs::perms::owner_write;
  for (const Case& c : {Case{"another user's file", fs::perms::none, [] {}},
                        Case{"no file handles left", fs::perms::all, [] {
                               // Two descriptors past the ones already open: the store's file
                               // and its journal open, its shared memory cannot.
                               const int lowest = dup(0);
                               close(lowest);
                               // dup() returned the lowest free number. If that was 5, the limit
                               // is 7 and just descriptors 5 and 6 can still be opened. The limit
                               // ends with the child.
                               rlimit none{static_cast<rlim_t>(lowest + 2), static_cast<rlim_t>(lowest + 2)};
                               setrlimit(RLIMIT_NOFILE, &none);
                             }}}) {
    SCOPED_TRACE(c.what);
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers test memory through a pipe of their own, which a process without spare
    // descriptors cannot make; this case runs in the optimised build.
    if (c.perms != fs::perms::none) continue;
#endif
    // Set in the parent, which owns the file; the child may run as another user and could not
    // change it.
    fs::permissions(file, c.perms);
    const std::string report = in_child([&] {
      Log::capture().clear();
      // Runs just before the open, so the limit counts the descriptors the child already holds,
      // its end of the pipe among them.
      c.limit();
      auto prefs = Preferences::open(dir.path());
      prefs->set_int("jsud", 1);
      return "persistent=" + std::to_string(prefs->is_persistent()) + "\n" + error_text();
    });
    fs::permissions(file, ours);
    if (c.perms == fs::perms::none) {
      EXPECT_NE(report.find("persistent=0\n"), std::string::npos) << report;
      EXPECT_NE(report.find("kept as it is"), std::string::npos) << report;
      EXPECT_NE(report.find("only until the game closes"), std::string::npos) << report;
    } else {
      // With the file open but no handle for its journal, the store is read and not written.
      EXPECT_NE(report.find("will not be saved"), std::string::npos) << report;
    }
    EXPECT_EQ(read_all(file), before);
    EXPECT_TRUE(moved_aside().empty());
  }
  EXPECT_EQ(Preferences::open(dir.path())->get_int("jsud"), 40) << "the progress is still there";
}

TEST_F(PreferencesTest, ALinkToAMissingFileIsRefusedNotFollowed) {
  const fs::path target = dir / "elsewhere" / "prefs.sqlite";
  // The target's folder exists, so following the link would succeed in creating the file. Its
  // absence below therefore shows that the link was refused.
  fs::create_directories(target.parent_path());
  fs::create_symlink(target, dir / "prefs.sqlite");
  auto prefs = Preferences::open(dir.path());
  EXPECT_FALSE(prefs->is_persistent());
  EXPECT_FALSE(fs::exists(target)) << "nothing created where the link points";
  EXPECT_TRUE(fs::is_symlink(dir / "prefs.sqlite"));
  std::vector<LogEntry> logged = errors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].text.find("link to a missing file"), std::string::npos) << logged[0].text;
}

TEST_F(PreferencesTest, UnwritableFolderFallsBackToMemoryWithOneError) {
  // A regular file in the middle of the path makes creating the folder fail for root too, which a
  // permission bit would not.
  std::ofstream(dir / "blocker") << "a file where a folder should be";
  auto prefs = Preferences::open(dir / "blocker" / "data");
  EXPECT_FALSE(prefs->is_persistent());
  prefs->set_int("jsud", 9);
  prefs->set_text("udjdk", "Glass");
  EXPECT_EQ(prefs->get_int("jsud"), 9);
  EXPECT_EQ(prefs->get_text("udjdk"), "Glass");
  // One line covers the failed open and both writes after it; the values are still readable from
  // memory.
  std::vector<LogEntry> logged = errors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].text.find("blocker"), std::string::npos) << logged[0].text;
}

TEST_F(PreferencesTest, WritesTogetherLandTogetherOrNotAtAll) {
  auto prefs = Preferences::open(dir.path());
  prefs->set_int("jsud", 4);
  {
    // Holds back the writes made through prefs while it lives; the outermost one writes them out
    // together when its scope ends.
    Preferences::Together outer(*prefs);
    prefs->set_int("jsud", 5);
    {
      Preferences::Together inner(*prefs);  // joins the outer one
      prefs->set_int("reward_level", 4);
    }
    // Not committed yet: another connection still sees the old level.
    auto other = Preferences::open(dir.path());
    // The inner scope has already ended here, so still reading 4 shows that only the end of the
    // outer one commits.
    EXPECT_EQ(other->get_int("jsud"), 4);
    EXPECT_FALSE(other->has_key("reward_level"));
  }
  EXPECT_EQ(Preferences::open(dir.path())->get_int("reward_level"), 4);

  // One refused write keeps them all off the disk; the game reads them as set, a later write
  // joins them, and they are written together once the disk takes writes again.
  ASSERT_TRUE(test::refuse_writes(prefs->file(), "NEW.key = 'jdkr'"));
  {
    Preferences::Together together(*prefs);
    prefs->set_int("jsud", 6);
    // The refused write is the middle one of three. "jsud" = 6 was accepted before it and has to
    // be taken back on disk, though prefs goes on reading 6.
    prefs->set_float("jdkr", 100.f);
    prefs->set_text("theme", "True");
  }
  EXPECT_EQ(prefs->get_int("jsud"), 6);
  EXPECT_EQ(prefs->get_text("theme"), "True");
  EXPECT_FALSE(prefs->saving());
  // This key would be accepted on its own, but it waits with the others, or the disk would hold
  // part of a group.
  prefs->set_int("jsud", 7);
  prefs->delete_key("reward_level");
  EXPECT_FALSE(prefs->has_key("reward_level"));
  EXPECT_EQ(prefs->all().count("reward_level"), 0u);
  {
    // A second connection sees the last committed state: "jsud" is 5 from the first group and
    // "reward_level" is still there, although prefs already reports it deleted.
    auto other = Preferences::open(dir.path());
    EXPECT_EQ(other->get_int("jsud"), 5);
    EXPECT_FALSE(other->has_key("theme"));
    EXPECT_TRUE(other->has_key("reward_level"));
  }
  EXPECT_FALSE(prefs->retry()) << "still refused";
  EXPECT_EQ(errors().size(), 1u) << "one line for a failing disk";

  ASSERT_TRUE(test::allow_writes(prefs->file()));
  EXPECT_TRUE(prefs->retry());
  EXPECT_TRUE(prefs->saving());
  auto other = Preferences::open(dir.path());
  // 7 and not 6: the retry writes the newest value of each key and carries out the waiting delete
  // as well.
  EXPECT_EQ(other->get_int("jsud"), 7);
  EXPECT_EQ(other->get_float("jdkr"), 100.f);
  EXPECT_EQ(other->get_text("theme"), "True");
  EXPECT_FALSE(other->has_key("reward_level"));
}

TEST_F(PreferencesTest, ReadOfAnotherTypeGivesTheDefault) {
  auto prefs = Preferences::open_in_memory();
  prefs->set_int("i", 5);
  prefs->set_float("f", 2.5f);
  prefs->set_text("t", "7");
  // The defaults differ from the stored values, so a silent conversion, such as 5 read as 5.0,
  // would be noticed.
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
  // A stored 0 equals the usual default, so only has_key can tell it from a missing key.
  prefs->set_int("Music", 0);
  prefs->set_float("jdkr", 150.f);
  prefs->set_text("udjdk", "Glass");
  EXPECT_TRUE(prefs->has_key("Music"));
  EXPECT_FALSE(prefs->has_key("music")) << "keys are case sensitive";

  // The explicit std::int32_t and std::string fix the type each entry must hold, and comparing
  // whole maps also catches surplus keys.
  std::map<std::string, PrefValue> want = {
      {"Music", std::int32_t{0}}, {"jdkr", 150.f}, {"udjdk", std::string("Glass")}};
  EXPECT_EQ(prefs->all(), want);

  prefs->delete_key("Music");
  // Deleting a key that does not exist is allowed and logs nothing, which the last check of this
  // test confirms.
  prefs->delete_key("never-there");
  EXPECT_FALSE(prefs->has_key("Music"));
  EXPECT_EQ(prefs->get_int("Music", 1), 1);
  prefs.reset();
  EXPECT_FALSE(Preferences::open(dir.path())->has_key("Music")) << "the delete was committed";
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace gt
