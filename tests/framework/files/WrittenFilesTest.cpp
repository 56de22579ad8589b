// The files the game writes, the settings file and screenshots: a writer never opens what already has its
// file's name (a link, a named pipe, somebody's file), never leaves half a file behind, and two games saving
// their settings in one folder always leave one whole settings file. Every write runs in a child process
// that the test waits on for a while, so a writer that blocks on a pipe fails the test instead of hanging.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FilesFixture.h"
#include "framework/Settings.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "platform/WholeFileWriter.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace files_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kSettingsName = "setting.dat";
constexpr const char* kScreenshotName = "2026_12_12_10_20_30.bmp";  // the headless clock's date and time
using testing_support::kChildHung;
using testing_support::RunInChild;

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

// What comes next through a pipe, waited for up to the children's hang limit: a byte (1), the pipe's
// closing as its writer ends (0), or nothing in time (-1).
int AwaitPipe(int fd) {
  pollfd readable{fd, POLLIN, 0};
  char byte = 0;
  if (::poll(&readable, 1, testing_support::kChildHangSeconds * 1000) != 1) return -1;
  return static_cast<int>(::read(fd, &byte, 1));
}

// One byte through a pipe, waited for up to the children's hang limit; false when it did not come.
bool AwaitByte(int fd) { return AwaitPipe(fd) == 1; }

// Starts a process that opens the files and holds a lock on each, as a save under way holds its temporary
// file's, until the process that started it ends; returns once the locks are held, or false when they
// could not all be taken.
bool HoldLocksInAnotherProcess(const std::vector<std::string>& names) {
  int held[2];
  int done[2];
  if (::pipe2(held, O_CLOEXEC) != 0 || ::pipe2(done, O_CLOEXEC) != 0) return false;
  const pid_t locker = ::fork();
  if (locker == 0) {
    ::close(done[1]);  // so that the read below ends when the starter does
    for (const std::string& name : names) {
      const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
    }
    if (::write(held[1], "h", 1) != 1) ::_exit(1);
    char byte;
    while (::read(done[0], &byte, 1) != 0) {
    }
    ::_exit(0);
  }
  ::close(held[1]);
  ::close(done[0]);
  const bool ok = locker > 0 && AwaitByte(held[0]);
  ::close(held[0]);
  return ok;  // done[1] stays open for the rest of this process's life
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
  EXPECT_NE(saved, kChildHung) << "the screenshot blocked";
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
    // The names hold the saving process's number, so the child plants them itself before saving; the
    // random parts it will draw are 1, 2, 3 and so on. The name a single fixed temporary file would have
    // is taken too. Files at the names are saves under way in other processes, which hold their locks.
    const int saved = RunInChild([&] {
      platform::SetReplacementRandomSource([drawn = uint64_t{0}]() mutable { return ++drawn; });
      Plant("setting.dat.tmp");
      std::vector<std::string> taken;
      for (int i = 1; i <= c.taken; ++i) taken.push_back(platform::ReplacementName(kSettingsName, i));
      for (const std::string& name : taken) Plant(name);
      if (GetParam() == Planted::File && !HoldLocksInAnotherProcess(taken)) return 2;
      SaveSettings();
      return 0;
    });
    ASSERT_NE(saved, kChildHung) << "the save blocked";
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
  ASSERT_NE(saved, kChildHung) << "the save blocked";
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
  // The savers are killed at a random moment within a window that starts at 20 ms and grows by as much
  // after every round in which no save was seen whole, so that on however busy a machine saves come to
  // end; rounds go on past the first 200 until one has. Rounds are counted, not seconds.
  constexpr int kRounds = 200;
  constexpr int kWindowMicros = 20000;
  int dryRounds = 0;
  for (int round = 0; (round < kRounds || wholeSeen == 0) && bad.empty(); ++round) {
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
    const int seenBefore = wholeSeen;
    const uint64_t window = uint64_t{kWindowMicros} * static_cast<uint64_t>(1 + dryRounds);
    const Clock::time_point kill = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(random() % window));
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
    dryRounds = wholeSeen > seenBefore ? 0 : dryRounds + 1;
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

// Whose process number a temporary name holds. The clean-up goes by the file's lock, not by the number: a
// number may belong to nobody here and still to a save under way in a sandbox of another numbering.
enum class Saver { Ended, Living, Saving };
// What has the name: a file (of another user's private to it, or one that any user may read), or what no
// save makes.
enum class Kind { File, PrivateFile, Folder, LinkToAFile, DanglingLink, Pipe };
// Who saves: root, or an unprivileged user among root's temporaries.
enum class SavingUser { Root, Nobody };

// A save clears away the temporary files of its own naming that saves killed half-way left behind: those
// whose lock it can take, however young and whoever's number they bear. It keeps those of saves under way,
// whose lock is held, however old and whatever their number; those it cannot open to judge (another
// user's private file); and every other name: what merely looks like its naming, other targets'
// temporaries, folders, links and pipes. Root plants the names and holds the locks, and the save is made by
// root and by an unprivileged user in turn.
class StaleTemporariesTest : public FilesFixture<> {};

TEST_F(StaleTemporariesTest, ASaveRemovesTheTemporariesKilledSavesLeftAndNothingElse) {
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
    bool locked;  // by a save under way in another process
    bool old;     // an hour old rather than just made
    bool removed;
  };
  const std::vector<Case> cases = {
      // The names saves make now, with a random part, and those older builds made, with an attempt.
      {Saver::Ended, "setting.dat.%p.0123456789abcdef.tmp", Kind::File, false, false, true},
      {Saver::Saving, "setting.dat.%p.fedcba9876543210.tmp", Kind::File, false, true, true},
      {Saver::Living, "setting.dat.%p.00000000000000ff.tmp", Kind::File, true, false, false},
      {Saver::Ended, "setting.dat.%p.0.tmp", Kind::File, false, false, true},
      {Saver::Ended, "setting.dat.%p.15.tmp", Kind::File, false, false, true},
      {Saver::Living, "setting.dat.%p.1.tmp", Kind::File, false, true, true},
      {Saver::Living, "setting.dat.%p.2.tmp", Kind::File, false, false, true},
      {Saver::Saving, "setting.dat.%p.3.tmp", Kind::File, false, true, true},
      {Saver::Saving, "setting.dat.%p.4.tmp", Kind::File, false, false, true},
      // Saves under way: locked, whatever the number says and however old.
      {Saver::Ended, "setting.dat.%p.9.tmp", Kind::File, true, false, false},
      {Saver::Ended, "setting.dat.%p.10.tmp", Kind::File, true, true, false},
      {Saver::Living, "setting.dat.%p.11.tmp", Kind::File, true, false, false},
      {Saver::Saving, "setting.dat.%p.12.tmp", Kind::File, true, true, false},
      // Root's private files: the unprivileged saver cannot open them to judge them.
      {Saver::Ended, "setting.dat.%p.13.tmp", Kind::PrivateFile, false, true, true},
      {Saver::Living, "setting.dat.%p.14.tmp", Kind::PrivateFile, true, false, false},
      // Not regular files.
      {Saver::Ended, "setting.dat.%p.5.tmp", Kind::Folder, false, true, false},
      {Saver::Ended, "setting.dat.%p.6.tmp", Kind::LinkToAFile, false, true, false},
      {Saver::Ended, "setting.dat.%p.7.tmp", Kind::DanglingLink, false, true, false},
      {Saver::Ended, "setting.dat.%p.8.tmp", Kind::Pipe, false, true, false},
      // Names that only look like the save's own.
      {Saver::Ended, "setting.dat.%p.0123456789abcde.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p.0123456789abcdef0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p.0123456789ABCDEF.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p.0123456789abcdeg.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p.16.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p.00.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p.-1.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p.0x1.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p..0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p.0.tmp.bak", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p.0.tmp~", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p.0.TMP", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.0%p.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.-%p.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.+%p.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat. %p.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%p 9.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.0.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.-1.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.%q.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.99999999999999999999999.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat.tmp", Kind::File, false, true, false},
      {Saver::Ended, "setting.dat%p.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "xsetting.dat.%p.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, ".setting.dat.%p.0.tmp", Kind::File, false, true, false},
      // Other targets' temporaries.
      {Saver::Ended, "setting.da.%p.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "settings.dat.%p.0.tmp", Kind::File, false, true, false},
      {Saver::Ended, "other.dat.%p.0.tmp", Kind::File, false, true, false},
  };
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
  for (const SavingUser user : {SavingUser::Root, SavingUser::Nobody}) {
    SCOPED_TRACE(user == SavingUser::Root ? "saved by root" : "saved by an unprivileged user");
    testing_support::TempFolder folder(true);
    fs::permissions(folder.Path(), fs::perms::all);  // the unprivileged saver works in it too
    // The saving child plants the names, its own number among them, has the locks taken, then saves; a
    // child, so that a save that blocks fails the test rather than hanging it.
    const int saved = RunInChild([&] {
      const timespec hourAgo{::time(nullptr) - 3600, 0};
      const timespec times[2] = {hourAgo, hourAgo};
      std::vector<std::string> locked;
      for (const Case& c : cases) {
        const std::string name = nameOf(c, ::getpid(), ended, livingPid);
        bool made = false;
        switch (c.kind) {
          case Kind::File:
          case Kind::PrivateFile: {
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            made = fd >= 0 && ::fchmod(fd, c.kind == Kind::File ? 0644 : 0600) == 0 && ::close(fd) == 0;
            break;
          }
          case Kind::Folder: made = ::mkdir(name.c_str(), 0755) == 0; break;
          case Kind::LinkToAFile: made = ::symlink(outside.File("target.txt").c_str(), name.c_str()) == 0; break;
          case Kind::DanglingLink: made = ::symlink(outside.File("missing.txt").c_str(), name.c_str()) == 0; break;
          case Kind::Pipe: made = ::mkfifo(name.c_str(), 0600) == 0; break;
        }
        if (!made) return 2;
        if (c.old && ::utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) return 3;
        if (c.locked) locked.push_back(name);
      }
      // A temporary of a killed save in a folder of its own is not beside the target.
      if (::mkdir("sub", 0755) != 0) return 4;
      const std::string inSub = "sub/setting.dat." + std::to_string(ended) + ".0.tmp";
      if (::close(::open(inSub.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644)) != 0) return 4;
      if (!HoldLocksInAnotherProcess(locked)) return 5;
      outside.Write("saver", std::to_string(::getpid()));
      if (user == SavingUser::Nobody && !testing_support::BecomeNobody()) return 6;
      SaveSettings();
      return 0;
    });
    ASSERT_NE(saved, kChildHung) << "the save blocked";
    ASSERT_EQ(saved, 0) << "the names could not be planted, locked, or the saver could not give up root";
    const pid_t saving = static_cast<pid_t>(std::stol(outside.Read("saver")));

    std::map<std::string, std::string> expected{{kSettingsName, FileOf(newBytes)}, {"sub", "something else"}};
    for (const Case& c : cases) {
      const bool opened = c.kind != Kind::PrivateFile || user == SavingUser::Root;
      if (c.removed && opened) continue;
      std::string& what = expected[nameOf(c, saving, ended, livingPid)];
      switch (c.kind) {
        case Kind::File:
        case Kind::PrivateFile: what = FileOf(""); break;
        case Kind::Folder: what = "something else"; break;
        case Kind::LinkToAFile: what = "a link to " + outside.File("target.txt"); break;
        case Kind::DanglingLink: what = "a link to " + outside.File("missing.txt"); break;
        case Kind::Pipe: what = "a pipe"; break;
      }
    }
    EXPECT_EQ(Contents(folder.Path()), expected);
    EXPECT_EQ(Contents(folder.File("sub")).size(), 1u) << "a temporary in another folder is not the save's";
    EXPECT_EQ(outside.Read("target.txt"), "nine byte");
    EXPECT_FALSE(outside.Exists("missing.txt"));
  }
}

// A settings save in a child process, held at a step of its way until it is let go or killed.
class HeldSave {
 public:
  // The child sets the settings with `prepare`, then saves them; the first time the save reaches `step`
  // it says so and waits.
  HeldSave(platform::ReplaceStep step, const std::function<void()>& prepare) {
    int held[2];
    int go[2];
    if (::pipe2(held, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      prepare();
      platform::SetReplaceFileHook([&](const std::string&, platform::ReplaceStep at) {
        if (at != step) return;
        platform::SetReplaceFileHook({});
        char byte = 0;
        if (::write(held[1], "h", 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(2);
      });
      SaveSettings();
      ::_exit(0);
    }
    ::close(held[1]);
    ::close(go[0]);
    held_ = held[0];
    go_ = go[1];
  }
  ~HeldSave() {
    if (pid_ > 0) Kill();  // a check of its own: with no child, kill(-1) in Kill would end every process
    if (held_ >= 0) ::close(held_);
    if (go_ >= 0) ::close(go_);
  }
  HeldSave(const HeldSave&) = delete;
  HeldSave& operator=(const HeldSave&) = delete;

  pid_t Pid() const { return pid_; }
  // True once the save has reached its step.
  bool WaitUntilHeld() const { return pid_ > 0 && AwaitByte(held_); }
  void Kill() {
    if (pid_ <= 0) return;  // no child was made: kill(-1) would end every process the test may signal
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // Lets the save go on and waits for its end: true when it ended well.
  bool LetGo() {
    if (pid_ <= 0) return false;
    const bool said = ::write(go_, "g", 1) == 1;
    ::close(go_);
    go_ = -1;
    // The child's end closes the other pipe.
    if (!said || AwaitPipe(held_) != 0) return false;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  int held_ = -1;
  int go_ = -1;
};

// The names in a folder other than the settings file's.
int TemporariesIn(const testing_support::TempFolder& folder) {
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
    count += entry.path().filename().string() != kSettingsName ? 1 : 0;
  }
  return count;
}

// Games killed in the middle of their saves leave temporary files behind; the next save leaves none. Each
// saver is killed once it has made its temporary file: before locking it, once it is locked, or once it is
// written whole and about to be renamed.
TEST(KilledSavesTest, TheNextSaveClearsAwayWhatSavesKilledHalfWayLeft) {
  Settings = SettingsGroup{};
  const std::string bytes = SavedSettingsBytes();
  testing_support::TempFolder folder(true);
  const platform::ReplaceStep steps[] = {platform::ReplaceStep::Created, platform::ReplaceStep::Locked,
                                         platform::ReplaceStep::Written};
  for (int round = 0; round < 21; ++round) {
    SCOPED_TRACE(round);
    HeldSave saver(steps[round % 3], [] {});
    ASSERT_TRUE(saver.WaitUntilHeld()) << "the saver never reached its temporary file";
    saver.Kill();
    // Its own clean-up took what the saver before it left.
    ASSERT_EQ(TemporariesIn(folder), 1) << "the killed save left no temporary, or an earlier one is still there";
  }
  SaveSettings();
  EXPECT_EQ(TemporariesIn(folder), 0);
  EXPECT_EQ(folder.Read(kSettingsName), bytes);
}

// Something that does not go by the locks takes a save's temporary file away between its making and its
// renaming, or puts another file under its name before the save checks it: the save writes its file anew
// under another name, and puts its own file in place, never the other; the other file is left as it was.
TEST(SaveMeddledWithTest, OnlyTheFileTheSaveWroteIsPutInPlace) {
  Settings = SettingsGroup{};
  Settings.language = 1;
  const std::string newBytes = SavedSettingsBytes();
  using platform::ReplaceStep;
  struct Case {
    const char* what;
    ReplaceStep step;
    bool putAnotherFile;  // in the taken file's place: an empty one, as a killed save's
  };
  const Case cases[] = {
      {"removed once made", ReplaceStep::Created, false},
      {"replaced once made", ReplaceStep::Created, true},
      {"removed once written", ReplaceStep::Written, false},
      {"replaced once written", ReplaceStep::Written, true},
      {"removed once checked, just before its renaming", ReplaceStep::Checked, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder(true);
    folder.Write(kSettingsName, "old settings");
    std::string meddled;
    platform::SetReplaceFileHook([&](const std::string& temporary, platform::ReplaceStep step) {
      if (step != c.step || !meddled.empty()) return;
      meddled = temporary;
      fs::remove(temporary);
      if (c.putAnotherFile) folder.Write(temporary, "");
    });
    const int saved = RunInChild([] {
      SaveSettings();
      return 0;
    });
    platform::SetReplaceFileHook({});
    ASSERT_EQ(saved, 0) << "the save blocked or failed";
    // The child meddled; the parent knows the name from the child's number only, so it looks for it.
    std::map<std::string, std::string> contents = Contents(folder.Path());
    EXPECT_EQ(contents[kSettingsName], FileOf(newBytes));
    contents.erase(kSettingsName);
    if (c.putAnotherFile) {
      ASSERT_EQ(contents.size(), 1u);
      EXPECT_EQ(contents.begin()->second, FileOf("")) << "the other file was not left as it was";
    } else {
      EXPECT_EQ(contents, (std::map<std::string, std::string>{}));
    }
  }
  Settings = SettingsGroup{};
}

// A game shares the folder with another game that is in the middle of a save, from the moment its
// temporary file is locked to the moment it is written whole. The first game saves, in the same process
// numbering or in a sandbox of its own, where the other saver's number belongs to no process: it keeps the
// other's temporary file as it is, and the other save then puts its own settings in place.
TEST(SaveUnderWayTest, AnotherGamesSaveKeepsItWholeInTheSameOrAnotherProcessNumbering) {
  const bool sandboxes = RunInChild([] { return ::unshare(CLONE_NEWPID) == 0 ? 0 : 1; }) == 0;
  Settings = SettingsGroup{};
  Settings.language = 1;
  const std::string underWayBytes = SavedSettingsBytes();
  Settings.language = 0;
  const std::string otherBytes = SavedSettingsBytes();
  using platform::ReplaceStep;
  struct Case {
    bool sandboxed;
    ReplaceStep step;  // where the save under way is held
  };
  for (const Case c : {Case{false, ReplaceStep::Locked}, Case{false, ReplaceStep::Written},
                       Case{true, ReplaceStep::Locked}, Case{true, ReplaceStep::Written}}) {
    SCOPED_TRACE(std::string(c.sandboxed ? "in a sandbox" : "in the same numbering") +
                 (c.step == ReplaceStep::Locked ? ", held once locked" : ", held once written"));
    if (c.sandboxed && !sandboxes) continue;
    testing_support::TempFolder folder(true);
    HeldSave underWay(c.step, [] { Settings.language = 1; });
    ASSERT_TRUE(underWay.WaitUntilHeld());
    ASSERT_EQ(TemporariesIn(folder), 1);
    const std::string held = fs::directory_iterator(folder.Path())->path().filename().string();
    const std::string heldWhat = What(folder.File(held));
    const pid_t underWayPid = underWay.Pid();
    const int saved = RunInChild([&] {
      if (!c.sandboxed) {
        Settings.language = 0;
        SaveSettings();
        return 0;
      }
      if (::unshare(CLONE_NEWPID) != 0) return 2;
      const pid_t first = ::fork();  // the first process of the new numbering
      if (first == 0) {
        if (::kill(underWayPid, 0) == 0 || errno != ESRCH) ::_exit(3);
        Settings.language = 0;
        SaveSettings();
        ::_exit(0);
      }
      int status = 0;
      if (first < 0 || ::waitpid(first, &status, 0) != first) return 4;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 5;
    });
    ASSERT_EQ(saved, 0) << "3: the saver's number is a process's in the sandbox too";
    EXPECT_EQ(folder.Read(kSettingsName), otherBytes);
    const std::map<std::string, std::string> expected{{kSettingsName, FileOf(otherBytes)}, {held, heldWhat}};
    EXPECT_EQ(Contents(folder.Path()), expected) << "the save under way lost its temporary file";
    EXPECT_TRUE(underWay.LetGo()) << "the save under way did not end well";
    EXPECT_EQ(folder.Read(kSettingsName), underWayBytes) << "the save under way was lost";
    EXPECT_EQ(TemporariesIn(folder), 0);
  }
  Settings = SettingsGroup{};
  if (!sandboxes) GTEST_SKIP() << "no process numbering of its own can be made here: only the same numbering ran";
}

// The clean-up's look at a leftover, during which its name is given to a pipe that takes the number of the
// file looked at (as a file system that hands a freed number to the next thing made may do): it reports the
// regular file it saw, with the number the pipe now has.
std::string leftoverForAPipe;
bool pipeTookTheName = false;
int LookAsAPipeTakesTheName(int folderFd, const char* name, struct stat* info) {
  if (::fstatat(folderFd, name, info, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  struct stat pipe;
  if (name != leftoverForAPipe || ::unlinkat(folderFd, name, 0) != 0 || ::mkfifoat(folderFd, name, 0600) != 0 ||
      ::fstatat(folderFd, name, &pipe, AT_SYMLINK_NOFOLLOW) != 0) {
    return 0;
  }
  info->st_dev = pipe.st_dev;
  info->st_ino = pipe.st_ino;
  pipeTookTheName = true;
  return 0;
}

// While a save's clean-up judges a leftover temporary file, something gives the leftover's name to another
// thing: a pipe that takes the file's number as the clean-up looks at it, a new file (a save's, just made)
// once the clean-up has seen a regular file there, or a new file once the clean-up has taken the leftover's
// lock. The clean-up removes only the file it looked at and locked: the other thing keeps the name, and the
// save puts its settings in place.
TEST(LeftoverSwappedTest, TheCleanUpRemovesOnlyTheLeftoverItLookedAtAndLocked) {
  Settings = SettingsGroup{};
  Settings.language = 1;
  const std::string newBytes = SavedSettingsBytes();
  const std::string leftover = "setting.dat." + std::to_string(EndedProcess()) + ".0123456789abcdef.tmp";
  using platform::ReplaceStep;
  struct Case {
    const char* what;
    bool pipe;         // taking the leftover's number as it is looked at; else a new file, at `step`
    ReplaceStep step;
  };
  const Case cases[] = {
      {"a pipe that takes the leftover's number, as it is looked at", true, ReplaceStep::LeftoverSeen},
      {"a new file, once the leftover was seen", false, ReplaceStep::LeftoverSeen},
      {"a new file, once the leftover was locked", false, ReplaceStep::LeftoverLocked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder(true);
    folder.Write(leftover, "left behind");
    bool swapped = false;
    const int saved = RunInChild([&] {
      if (c.pipe) {
        leftoverForAPipe = leftover;
        platform::SetLeftoverLookFunction(LookAsAPipeTakesTheName);
      } else {
        platform::SetReplaceFileHook([&](const std::string& file, ReplaceStep step) {
          if (step != c.step || fs::path(file).filename() != leftover) return;
          folder.Write("fresh", "a new save's");
          fs::rename("fresh", leftover);  // in one step: the leftover's file is freed only once the new one is made
          swapped = true;
        });
      }
      SaveSettings();
      return swapped || pipeTookTheName ? 0 : 1;
    });
    ASSERT_EQ(saved, 0) << "the save blocked, or the name was never given to another thing";
    const std::map<std::string, std::string> expected{{kSettingsName, FileOf(newBytes)},
                                                      {leftover, c.pipe ? "a pipe" : FileOf("a new save's")}};
    EXPECT_EQ(Contents(folder.Path()), expected);
  }
  Settings = SettingsGroup{};
}

int RefuseEveryLock(int, int) {
  errno = ENOLCK;
  return -1;
}

int GrantEveryLock(int, int) { return 0; }

// Where locks do not work as on a local disk, the saves stand in a folder shared between machines that each
// keep their own locks, or refuse them. Refused, no leftover can be judged and all are kept; but a game
// whose process number its killed saves used many times over still saves. Granted to everyone, a save's
// clean-up takes another save's live temporary file for a leftover and removes it; of two saves of one
// process number (two games in sandboxes of their own, here two threads of one process), the first,
// held just before its renaming while the second removes its file and makes its own, never puts the
// second's file in place: the settings file is only ever the old one or one of the two whole.
TEST_F(StaleTemporariesTest, WhereLocksAreRefusedOrExcludeNoOneASaveSavesAndPutsOnlyItsOwnFileInPlace) {
  const std::string oldBytes(88, 'o');
  const std::string first(88, '1');
  const std::string second(88, '2');
  struct Case {
    const char* what;
    platform::LockFunction lock;
    std::function<std::string()> run;  // in a child of its own; what went wrong
  };
  const Case cases[] = {
      {"locks refused, beside 64 leftovers of the saver's own process number", RefuseEveryLock,
       [&] {
         // Every name an older build would try, and 48 of the names saves make now.
         std::vector<std::string> leftovers;
         const std::string pid = std::to_string(::getpid());
         for (int attempt = 0; attempt < 16; ++attempt) {
           leftovers.push_back("setting.dat." + pid + "." + std::to_string(attempt) + ".tmp");
         }
         for (uint64_t random = 0; random < 48; ++random) {
           leftovers.push_back(platform::ReplacementName(kSettingsName, random));
         }
         for (const std::string& name : leftovers) folder_.Write(name, "left behind");
         if (!platform::ReplaceFile(kSettingsName, first.data(), first.size())) return std::string("the save failed");
         if (folder_.Read(kSettingsName) != first) return std::string("the save put something else in place");
         std::map<std::string, std::string> expected{{kSettingsName, FileOf(first)}};
         for (const std::string& name : leftovers) expected[name] = FileOf("left behind");
         return Contents(folder_.Path()) == expected ? std::string() : std::string("a leftover was removed");
       }},
      {"locks that exclude no one, two saves of one process number", GrantEveryLock,
       [&] {
         std::mutex mutex;
         std::condition_variable changed;
         char held = 0;   // the save now held at its step
         char going = 0;  // the save let go last
         thread_local char role = 0;
         bool firstHeld = false, secondHeld = false;
         platform::SetReplaceFileHook([&](const std::string&, platform::ReplaceStep step) {
           const bool holdFirst = role == '1' && step == platform::ReplaceStep::Checked && !firstHeld;
           const bool holdSecond = role == '2' && step == platform::ReplaceStep::Locked && !secondHeld;
           if (!holdFirst && !holdSecond) return;
           std::unique_lock<std::mutex> lock(mutex);
           (holdFirst ? firstHeld : secondHeld) = true;
           held = role;
           changed.notify_all();
           changed.wait(lock, [&] { return going == role; });
         });
         std::string wrong;
         auto look = [&](const char* when, std::initializer_list<const std::string*> whole) {
           const std::string now = folder_.Read(kSettingsName);
           for (const std::string* bytes : whole) {
             if (now == *bytes) return;
           }
           wrong += std::string(when) + ": the settings file held " + std::to_string(now.size()) + " bytes \"" +
                    now.substr(0, 4) + "...\"; ";
         };
         auto save = [&](char who, const std::string& bytes) {
           return std::thread([&, who] {
             role = who;
             platform::ReplaceFile(kSettingsName, bytes.data(), bytes.size());
           });
         };
         auto awaitHeld = [&](char who) {
           std::unique_lock<std::mutex> lock(mutex);
           changed.wait(lock, [&] { return held == who; });
         };
         auto letGo = [&](char who) {
           std::lock_guard<std::mutex> lock(mutex);
           going = who;
           changed.notify_all();
         };
         std::thread firstSave = save('1', first);
         awaitHeld('1');  // written and checked, just before its renaming
         std::thread secondSave = save('2', second);
         awaitHeld('2');  // its clean-up done, its own file made and locked, nothing written yet
         look("with both saves held", {&oldBytes});
         letGo('1');
         firstSave.join();
         look("once the first save ended", {&oldBytes, &first});
         letGo('2');
         secondSave.join();
         look("once both ended", {&oldBytes, &first, &second});
         platform::SetReplaceFileHook({});
         return wrong;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path())) fs::remove(entry.path());
    folder_.Write(kSettingsName, oldBytes);
    EXPECT_EQ(testing_support::InChild([&] {
                platform::SetTemporaryLockFunction(c.lock);
                return c.run();
              }),
              "");
  }
}

// The system's random call as a sandbox may answer it, counted.
int randomCalls = 0;
ssize_t AnswerNoBytes(void*, size_t, unsigned) {
  ++randomCalls;
  return 0;
}
ssize_t AnswerHalf(void* buffer, size_t length, unsigned) {
  ++randomCalls;
  std::memset(buffer, 0x5a, length / 2);
  return static_cast<ssize_t>(length / 2);
}
ssize_t AnswerInterrupted(void*, size_t, unsigned) {
  ++randomCalls;
  errno = EINTR;
  return -1;
}
ssize_t Refuse(void*, size_t, unsigned) {
  ++randomCalls;
  errno = ENOSYS;
  return -1;
}

// Every clock standing still, as in a sandbox that fakes the time.
int ClockStandingStill(clockid_t, timespec* now) {
  *now = timespec{1800000000, 0};
  return 0;
}

// A save runs on the game's thread: where a sandbox's filter answers the random call with no bytes and no
// error, or has it interrupted every time, the save asks only a few times, ends, and puts its file in place.
TEST_F(StaleTemporariesTest, ASaveEndsWholeWhereTheRandomCallAnswersNothingOrIsRefused) {
  Settings.language = 1;
  const std::string newBytes = SavedSettingsBytes();
  struct Case {
    const char* what;
    platform::RandomCall call;
  };
  const Case cases[] = {
      {"no bytes and no error", AnswerNoBytes},
      {"half the bytes asked for", AnswerHalf},
      {"interrupted every time", AnswerInterrupted},
      {"refused", Refuse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path())) fs::remove(entry.path());
    folder_.Write(kSettingsName, "old settings");
    EXPECT_EQ(testing_support::InChild([&] {
                randomCalls = 0;
                platform::SetNameRandomCalls(c.call, nullptr);
                SaveSettings();
                return randomCalls <= 8 ? std::string()
                                        : "the random call was asked " + std::to_string(randomCalls) + " times";
              }),
              "");
    const std::map<std::string, std::string> expected{{kSettingsName, FileOf(newBytes)}};
    EXPECT_EQ(Contents(folder_.Path()), expected);
  }
}

// Where the random call is refused, two saves still never draw one temporary name: not two games that are
// both process 1 (each in a sandbox of its own, alive at once), with every clock standing still, whose
// clean-ups would otherwise take each other's living temporaries for leftovers where locks exclude no one;
// not two games of one numbering, one after the other; not two saves of one game. Their names' random
// parts differ.
TEST_F(StaleTemporariesTest, WhereTheRandomCallIsRefusedTwoSavesDrawDifferentNames) {
  const bool sandboxes = testing_support::RunInChild([] { return ::unshare(CLONE_NEWPID) == 0 ? 0 : 1; }) == 0;
  // Saves the settings `saves` times with the random call refused; gives back the random part of each
  // temporary name it made, a line each.
  auto save = [](platform::ClockCall clock, int saves) {
    randomCalls = 0;
    platform::SetNameRandomCalls(Refuse, clock);
    std::string made;
    platform::SetReplaceFileHook([&](const std::string& file, platform::ReplaceStep step) {
      const std::string name = fs::path(file).filename().string();
      const size_t dot = name.find('.', std::strlen("setting.dat."));
      if (step == platform::ReplaceStep::Created && dot != std::string::npos) made += name.substr(dot + 1) + "\n";
    });
    for (int i = 0; i < saves; ++i) SaveSettings();
    platform::SetReplaceFileHook({});
    return randomCalls >= saves ? made : std::string("the random call was not asked\n");
  };
  // Two games, each process 1 of a process numbering of its own, the second saving while the first still
  // lives (a numbering that has ended may hand its number to the next one made).
  auto twoSandboxedGames = [&] {
    int saved[2], ended[2];
    if (::pipe(saved) != 0 || ::pipe(ended) != 0) return std::string("no pipes");
    std::string made;
    pid_t games[2] = {-1, -1};
    for (pid_t& game : games) {
      game = ::fork();
      if (game == 0) {
        ::close(ended[1]);  // so that the first process of its numbering sees the pipe end with the test's
        if (::unshare(CLONE_NEWPID) != 0) ::_exit(2);
        const pid_t first = ::fork();
        if (first == 0) {
          const std::string mine = ::getpid() == 1 ? save(ClockStandingStill, 1) : "not process 1\n";
          if (::write(saved[1], mine.data(), mine.size()) != static_cast<ssize_t>(mine.size())) ::_exit(3);
          char byte;
          while (::read(ended[0], &byte, 1) > 0) {
          }
          ::_exit(0);
        }
        int status = 0;
        ::_exit(first > 0 && ::waitpid(first, &status, 0) == first && WIFEXITED(status) ? WEXITSTATUS(status) : 4);
      }
      char line[64];
      const ssize_t got = game > 0 ? ::read(saved[0], line, sizeof line) : -1;
      made += got > 0 ? std::string(line, static_cast<size_t>(got)) : std::string("a game did not save\n");
    }
    ::close(ended[1]);  // the first processes end, and with them their numberings
    for (const pid_t game : games) {
      int status = 0;
      if (game > 0 && (::waitpid(game, &status, 0) != game || !WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        made += "a game did not end well\n";
      }
    }
    return made;
  };
  struct Case {
    const char* what;
    std::function<std::string()> saves;  // in a child; the random parts drawn, a line each
  };
  const Case cases[] = {
      {"two games, each process 1 of a sandbox of its own, every clock standing still", twoSandboxedGames},
      {"two games of one numbering, one after the other, the clock running",
       [&] {
         return testing_support::InChild([&] { return save(nullptr, 1); }) +
                testing_support::InChild([&] { return save(nullptr, 1); });
       }},
      {"one game saving twice, every clock standing still", [&] { return save(ClockStandingStill, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c == &cases[0] && !sandboxes) continue;
    std::vector<std::string> drawn;
    std::istringstream lines(testing_support::InChild(c.saves));
    for (std::string line; std::getline(lines, line);) drawn.push_back(line);
    ASSERT_EQ(drawn.size(), 2u) << ::testing::PrintToString(drawn);
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_EQ(folder_.Read(kSettingsName), SavedSettingsBytes());
  }
  if (!sandboxes) GTEST_SKIP() << "no process numbering of its own can be made here: the sandboxed games did not run";
}

}  // namespace
}  // namespace files_test
