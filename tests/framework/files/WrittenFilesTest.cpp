// The files the game writes, the settings file and screenshots: a writer never opens what already has its
// file's name (a link, a named pipe, somebody's file), never leaves half a file behind, and two games saving
// their settings in one folder always leave one whole settings file. Every write runs in a child process
// that the test waits on for a while, so a writer that blocks on a pipe fails the test instead of hanging.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FilesFixture.h"
#include "framework/Settings.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "platform/WholeFileWriter.h"
#include "support/TempFolder.h"

namespace files_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kSettingsName = "setting.dat";
constexpr const char* kScreenshotName = "2026_12_12_10_20_30.bmp";  // the headless clock's date and time
constexpr int kStillRunning = -1;                                  // exit statuses are 0 to 255
constexpr int kKilledBySignal = -2;

// Runs body in a child process: its return value as the child's exit status, kStillRunning when it had not
// ended after a few seconds (it is then killed), or kKilledBySignal.
int RunInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  if (child < 0) return kKilledBySignal;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return kStillRunning;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : kKilledBySignal;
}

// The whole file at path, or nothing when there is none; never waits on a pipe.
std::optional<std::string> ReadIfThere(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return bytes;
}

std::string FileOf(const std::string& bytes) { return "a file of \"" + bytes + "\""; }

// What has a name, looked at without following a link or opening a pipe.
std::string What(const fs::path& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return "nothing";
  if (S_ISFIFO(info.st_mode)) return "a pipe";
  if (S_ISLNK(info.st_mode)) return "a link to " + fs::read_symlink(path).string();
  if (S_ISREG(info.st_mode)) return FileOf(ReadIfThere(path).value_or("?"));
  return "something else";
}

// Every name in a folder with what it holds.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = What(entry.path());
  }
  return contents;
}

// The settings file SaveSettings writes for the settings in memory, made in a folder of its own.
std::string SavedSettingsBytes() {
  testing_support::TempFolder scratch(true);
  SaveSettings();
  return scratch.Read(kSettingsName);
}

enum class Planted { Pipe, LinkToAFile, DanglingLink, File };

const char* Describe(Planted planted) {
  switch (planted) {
    case Planted::Pipe: return "Pipe";
    case Planted::LinkToAFile: return "LinkToAFile";
    case Planted::DanglingLink: return "DanglingLink";
    case Planted::File: return "File";
  }
  return "";
}
std::string Name(const testing::TestParamInfo<Planted>& info) { return Describe(info.param); }
void PrintTo(Planted planted, std::ostream* out) { *out << Describe(planted); }

class WrittenFilesTest : public FilesFixture<testing::TestWithParam<Planted>> {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    outside_.Write("target.txt", "nine byte");
  }

  // Puts the planted thing at a name in the working folder; links point into another folder.
  void Plant(const std::string& name) const {
    switch (GetParam()) {
      case Planted::Pipe: ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0) << name; break;
      case Planted::LinkToAFile: fs::create_symlink(outside_.File("target.txt"), name); break;
      case Planted::DanglingLink: fs::create_symlink(outside_.File("missing.txt"), name); break;
      case Planted::File: folder_.Write(name, "planted"); break;
    }
  }

  // What Contents says of a planted thing.
  std::string PlantedWhat() const {
    switch (GetParam()) {
      case Planted::Pipe: return "a pipe";
      case Planted::LinkToAFile: return "a link to " + outside_.File("target.txt");
      case Planted::DanglingLink: return "a link to " + outside_.File("missing.txt");
      case Planted::File: return FileOf("planted");
    }
    return "";
  }

  testing_support::TempFolder outside_;
};

TEST_P(WrittenFilesTest, AScreenshotLeavesWhatHasItsNameAsItWas) {
  Plant(kScreenshotName);
  const auto before = Contents(folder_.Path());
  const auto outsideBefore = Contents(outside_.Path());
  const int saved = RunInChild([] { return SaveScreenImage(0, 0, 800, 600, kScreenshotName, 0) == -1 ? 0 : 1; });
  EXPECT_NE(saved, kStillRunning) << "the screenshot blocked";
  EXPECT_EQ(saved, 0) << "no picture when the name is taken";
  EXPECT_EQ(Contents(folder_.Path()), before);
  EXPECT_EQ(Contents(outside_.Path()), outsideBefore) << "nothing written through a link";
}

TEST_P(WrittenFilesTest, ASettingsSavePassesOverTakenTemporaryNamesAndLeavesThemAsTheyWere) {
  const std::string oldBytes(88, 'o');
  Settings.language = 1;
  const std::string newBytes = SavedSettingsBytes();
  ASSERT_EQ(newBytes.size(), 88u);
  struct Case {
    int taken;             // temporary names taken, from the first
    bool expectNewSettings;
  };
  for (const Case c : {Case{4, true}, Case{platform::kReplaceAttempts, false}}) {
    SCOPED_TRACE(c.taken);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path())) fs::remove(entry.path());
    folder_.Write(kSettingsName, oldBytes);
    // The names hold the saving process's number, so the child plants them itself before saving. The
    // name a single fixed temporary file would have is taken too.
    const int saved = RunInChild([&] {
      Plant("setting.dat.tmp");
      for (int i = 0; i < c.taken; ++i) Plant(platform::ReplacementName(kSettingsName, i));
      SaveSettings();
      return 0;
    });
    ASSERT_NE(saved, kStillRunning) << "the save blocked";
    ASSERT_EQ(saved, 0);
    std::map<std::string, std::string> contents = Contents(folder_.Path());
    EXPECT_EQ(contents[kSettingsName], FileOf(c.expectNewSettings ? newBytes : oldBytes));
    contents.erase(kSettingsName);
    EXPECT_EQ(contents.size(), static_cast<size_t>(c.taken + 1)) << "a temporary file left behind or taken";
    for (const auto& [name, what] : contents) EXPECT_EQ(what, PlantedWhat()) << name;
    EXPECT_EQ(outside_.Read("target.txt"), "nine byte");
    EXPECT_FALSE(outside_.Exists("missing.txt"));
  }
}

TEST_P(WrittenFilesTest, ASettingsSavePutsAFileInPlaceOfWhatHadTheNameAndWritesThroughNothing) {
  Settings.language = 1;
  const std::string newBytes = SavedSettingsBytes();
  Plant(kSettingsName);
  const auto outsideBefore = Contents(outside_.Path());
  const int saved = RunInChild([] {
    SaveSettings();
    return 0;
  });
  ASSERT_NE(saved, kStillRunning) << "the save blocked";
  const std::map<std::string, std::string> expected{{kSettingsName, FileOf(newBytes)}};
  EXPECT_EQ(Contents(folder_.Path()), expected);
  EXPECT_EQ(Contents(outside_.Path()), outsideBefore);
}

INSTANTIATE_TEST_SUITE_P(AtTheName, WrittenFilesTest,
                         testing::Values(Planted::Pipe, Planted::LinkToAFile, Planted::DanglingLink, Planted::File),
                         Name);

// A write call that fails part-way, as on a full disk: the child may write only a few bytes to any file.
TEST(WriterFailureTest, AWriteThatFailsPartWayLeavesNothingOfItsOwn) {
  platform::UseHeadlessBackend();
  ASSERT_EQ(StartPlatform(), 0);
  Settings = SettingsGroup{};
  struct Case {
    const char* what;
    std::function<int()> write;  // 0 when the writer reported its failure, or reports nothing
    const char* oldFile;         // a file there before the write, which must stay
  };
  const Case cases[] = {
      {"screenshot", [] { return SaveScreenImage(0, 0, 800, 600, kScreenshotName, 0) == -1 ? 0 : 1; }, nullptr},
      {"settings save",
       [] {
         SaveSettings();
         return 0;
       },
       kSettingsName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder(true);
    if (c.oldFile != nullptr) folder.Write(c.oldFile, "old settings");
    const auto before = Contents(folder.Path());
    const int written = RunInChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails with EFBIG
      rlimit limit;
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 40;
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
      return c.write();
    });
    EXPECT_EQ(written, 0) << "the write blocked, or its failure was reported as success";
    EXPECT_EQ(Contents(folder.Path()), before);
  }
  ShutdownPlatform();
}

// Two games saving their settings over and over in one folder, killed at random moments: the settings
// file, looked at while they run and after they were killed, is always missing or one of the two whole.
TEST(SettingsRaceTest, TwoGamesSavingInOneFolderNeverLeaveAShortSettingsFile) {
  Settings = SettingsGroup{};
  Settings.language = 1;
  const std::string english = SavedSettingsBytes();
  Settings.language = 0;
  Settings.keys.keyPause = 28;
  const std::string japanese = SavedSettingsBytes();
  ASSERT_EQ(english.size(), 88u);
  ASSERT_EQ(japanese.size(), 88u);
  ASSERT_NE(english, japanese);

  testing_support::TempFolder folder(true);
  std::mt19937 random(2024);
  int wholeSeen = 0;
  std::vector<std::string> bad;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(4);
  for (int round = 0; Clock::now() < end && bad.empty(); ++round) {
    pid_t savers[2];
    for (int i = 0; i < 2; ++i) {
      savers[i] = ::fork();
      if (savers[i] == 0) {
        Settings.language = i == 0 ? 1 : 0;
        Settings.keys.keyPause = i == 0 ? 57 : 28;
        for (;;) SaveSettings();
      }
      ASSERT_GT(savers[i], 0);
    }
    const Clock::time_point kill = Clock::now() + std::chrono::microseconds(random() % 20000);
    auto look = [&](const char* when) {
      const std::optional<std::string> bytes = ReadIfThere(kSettingsName);
      if (!bytes) return;
      if (*bytes == english || *bytes == japanese) {
        ++wholeSeen;
      } else {
        bad.push_back(std::string(when) + " round " + std::to_string(round) + ": " +
                      std::to_string(bytes->size()) + " bytes");
      }
    };
    while (Clock::now() < kill) look("while saving,");
    for (pid_t saver : savers) ::kill(saver, SIGKILL);
    for (pid_t saver : savers) ::waitpid(saver, nullptr, 0);
    look("after the kill,");
  }
  EXPECT_EQ(bad, std::vector<std::string>{});
  EXPECT_GT(wholeSeen, 0) << "the savers never saved";
  Settings = SettingsGroup{};
}

// A process number that no process has: a child's, once it has ended and been waited for.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A process that lives as long as the object.
class LivingProcess {
 public:
  LivingProcess() : pid_(::fork()) {
    if (pid_ == 0) {
      for (;;) ::pause();
    }
  }
  ~LivingProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  LivingProcess(const LivingProcess&) = delete;
  LivingProcess& operator=(const LivingProcess&) = delete;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_;
};

// Whose process number a temporary name holds.
enum class Saver { Ended, Living, Saving };
enum class Kind { File, Folder, LinkToAFile, DanglingLink, Pipe };

// A save clears away the temporary files of its own naming that saves killed half-way left behind: those
// of a process that has ended, and any older than a few minutes. It keeps those of saves that may still be
// under way (another living process's, or a fresh one of its own number), and every other name: what merely
// looks like its naming, other targets' temporaries, folders, links and pipes.
class StaleTemporariesTest : public FilesFixture<> {};

TEST_F(StaleTemporariesTest, ASaveRemovesTheTemporariesDeadSavesLeftAndNothingElse) {
  testing_support::TempFolder outside;
  outside.Write("target.txt", "nine byte");
  Settings.language = 1;
  const std::string newBytes = SavedSettingsBytes();
  const pid_t ended = EndedProcess();
  const LivingProcess living;
  ASSERT_GT(living.Pid(), 0);

  struct Case {
    Saver saver;
    std::string name;  // %p stands for the saver's process number, %q for it plus 2^32
    Kind kind;
    bool old;  // an hour old rather than just made
    bool removed;
  };
  const std::vector<Case> cases = {
      {Saver::Ended, "setting.dat.%p.0.tmp", Kind::File, false, true},
      {Saver::Ended, "setting.dat.%p.15.tmp", Kind::File, false, true},
      {Saver::Living, "setting.dat.%p.1.tmp", Kind::File, true, true},
      {Saver::Living, "setting.dat.%p.2.tmp", Kind::File, false, false},
      {Saver::Saving, "setting.dat.%p.3.tmp", Kind::File, true, true},
      {Saver::Saving, "setting.dat.%p.4.tmp", Kind::File, false, false},
      // Not regular files.
      {Saver::Ended, "setting.dat.%p.5.tmp", Kind::Folder, true, false},
      {Saver::Ended, "setting.dat.%p.6.tmp", Kind::LinkToAFile, true, false},
      {Saver::Ended, "setting.dat.%p.7.tmp", Kind::DanglingLink, true, false},
      {Saver::Ended, "setting.dat.%p.8.tmp", Kind::Pipe, true, false},
      // Names that only look like the save's own.
      {Saver::Ended, "setting.dat.%p.16.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.%p.00.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.%p.-1.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.%p.0x1.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.%p..0.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.%p.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.%p.0.tmp.bak", Kind::File, true, false},
      {Saver::Ended, "setting.dat.%p.0.tmp~", Kind::File, true, false},
      {Saver::Ended, "setting.dat.%p.0.TMP", Kind::File, true, false},
      {Saver::Ended, "setting.dat.0%p.0.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.-%p.0.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.+%p.0.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat. %p.0.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.%p 9.0.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.0.0.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.-1.0.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.%q.0.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.99999999999999999999999.0.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat.tmp", Kind::File, true, false},
      {Saver::Ended, "setting.dat%p.0.tmp", Kind::File, true, false},
      {Saver::Ended, "xsetting.dat.%p.0.tmp", Kind::File, true, false},
      {Saver::Ended, ".setting.dat.%p.0.tmp", Kind::File, true, false},
      // Other targets' temporaries.
      {Saver::Ended, "setting.da.%p.0.tmp", Kind::File, true, false},
      {Saver::Ended, "settings.dat.%p.0.tmp", Kind::File, true, false},
      {Saver::Ended, "other.dat.%p.0.tmp", Kind::File, true, false},
  };
  // The saving child plants the names, its own number among them, then saves; a child, so that a save
  // that blocks fails the test rather than hanging it.
  auto nameOf = [](const Case& c, pid_t saving, pid_t ended, pid_t living) {
    const pid_t pid = c.saver == Saver::Ended ? ended : c.saver == Saver::Living ? living : saving;
    std::string name = c.name;
    if (const size_t at = name.find("%p"); at != std::string::npos) name.replace(at, 2, std::to_string(pid));
    if (const size_t at = name.find("%q"); at != std::string::npos) {
      name.replace(at, 2, std::to_string((int64_t{1} << 32) + pid));
    }
    return name;
  };
  const pid_t livingPid = living.Pid();
  const int saved = RunInChild([&] {
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    for (const Case& c : cases) {
      const std::string name = nameOf(c, ::getpid(), ended, livingPid);
      bool made = false;
      switch (c.kind) {
        case Kind::File: made = ::close(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644)) == 0; break;
        case Kind::Folder: made = ::mkdir(name.c_str(), 0755) == 0; break;
        case Kind::LinkToAFile: made = ::symlink(outside.File("target.txt").c_str(), name.c_str()) == 0; break;
        case Kind::DanglingLink: made = ::symlink(outside.File("missing.txt").c_str(), name.c_str()) == 0; break;
        case Kind::Pipe: made = ::mkfifo(name.c_str(), 0600) == 0; break;
      }
      if (!made) return 2;
      if (c.old && ::utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) return 3;
    }
    // A temporary of a dead save in a folder of its own is not beside the target.
    if (::mkdir("sub", 0755) != 0) return 4;
    const std::string inSub = "sub/setting.dat." + std::to_string(ended) + ".0.tmp";
    if (::close(::open(inSub.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644)) != 0) return 4;
    if (::utimensat(AT_FDCWD, inSub.c_str(), times, 0) != 0) return 4;
    outside.Write("saver", std::to_string(::getpid()));
    SaveSettings();
    return 0;
  });
  ASSERT_NE(saved, kStillRunning) << "the save blocked";
  ASSERT_EQ(saved, 0) << "the names could not be planted";
  const pid_t saving = static_cast<pid_t>(std::stol(outside.Read("saver")));

  std::map<std::string, std::string> expected{{kSettingsName, FileOf(newBytes)}, {"sub", "something else"}};
  for (const Case& c : cases) {
    if (c.removed) continue;
    std::string& what = expected[nameOf(c, saving, ended, livingPid)];
    switch (c.kind) {
      case Kind::File: what = FileOf(""); break;
      case Kind::Folder: what = "something else"; break;
      case Kind::LinkToAFile: what = "a link to " + outside.File("target.txt"); break;
      case Kind::DanglingLink: what = "a link to " + outside.File("missing.txt"); break;
      case Kind::Pipe: what = "a pipe"; break;
    }
  }
  EXPECT_EQ(Contents(folder_.Path()), expected);
  EXPECT_EQ(Contents(folder_.File("sub")).size(), 1u) << "a temporary in another folder is not the save's";
  EXPECT_EQ(outside.Read("target.txt"), "nine byte");
  EXPECT_FALSE(outside.Exists("missing.txt"));
}

// Games killed over and over while saving leave temporary files behind; the next save leaves none.
TEST(KilledSavesTest, TheNextSaveClearsAwayWhatSavesKilledHalfWayLeft) {
  Settings = SettingsGroup{};
  const std::string bytes = SavedSettingsBytes();
  testing_support::TempFolder folder(true);
  auto temporaries = [&] {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
      count += entry.path().filename().string() != kSettingsName ? 1 : 0;
    }
    return count;
  };
  std::mt19937 random(300);
  bool leftBehind = false;
  for (int round = 0; round < 100; ++round) {
    const pid_t saver = ::fork();
    if (saver == 0) {
      for (;;) SaveSettings();
    }
    ASSERT_GT(saver, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    leftBehind = leftBehind || temporaries() > 0;
  }
  ASSERT_TRUE(leftBehind) << "no save was killed half-way, so nothing was left to clear away";
  SaveSettings();
  EXPECT_EQ(temporaries(), 0);
  EXPECT_EQ(folder.Read(kSettingsName), bytes);
}

}  // namespace
}  // namespace files_test
