// sys_info_test.cpp: finding and starting the system-information program,
// with fake and with real registry, file lookup and launcher.
#include "sys_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#include "fake_registry.h"
#include "get_key_value.h"
#include "registry_standin.h"
#include "side_doubles.h"

namespace {

// StartSysInfo reads the PATH value under this key as the program itself, and the MSINFO value
// under the next key as a folder in which it looks for MSINFO32.EXE.
constexpr const char* kPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

// Blanks, both quotes and the shell's favourite characters: all of it is
// part of the name and nothing of it may be interpreted.
const std::string kAwkwardPath = "C:\\Program Files\\It's \"Info\"; rm -rf ~ & echo $(id) `x` | more > out.exe";

// One table row gives what the fake registry holds and which files the lookup reports as present.
// It also sets whether the fake launch succeeds or throws, and lists the lookups, starts and
// message expected from all of that.
struct SysInfoCase {
  const char* what;
  std::optional<FakeValue> place1;  // PATH under the first key
  std::optional<FakeValue> place2;  // MSINFO under the second key
  std::vector<std::string> files;   // ordinary files that exist
  bool launchSucceeds;
  Throws launchThrows;
  std::vector<std::string> expectedLookups;
  std::vector<std::string> expectedStarts;
  bool expectMessage;
};

// gtest calls PrintTo to show a parameter in failure output, so a failing row is reported by its
// what text alone.
void PrintTo(const SysInfoCase& c, std::ostream* os) { *os << c.what; }

class StartSysInfoRuns : public ::testing::TestWithParam<SysInfoCase> {};

// Each row builds a fresh registry, launcher and dialog recorder, so no state carries between
// cases. The file-exists function records every path it is asked about, which checks the order and
// number of lookups as well as the result.
TEST_P(StartSysInfoRuns, TheProgramOrTheMessage) {
  const SysInfoCase& c = GetParam();
  FakeRegistry registry;
  if (c.place1) registry.Set(kPathKey, "PATH", *c.place1);
  if (c.place2) registry.Set(kFolderKey, "MSINFO", *c.place2);
  FakeLauncher launcher;
  launcher.succeeds = c.launchSucceeds;
  launcher.throws = c.launchThrows;
  std::vector<std::string> lookups;
  // The lambda captures lookups and the row by reference, so it may only be used while
  // StartSysInfo runs inside this test.
  const SysInfoServices services{&registry, &launcher, [&](const std::string& path) {
                                   lookups.push_back(path);
                                   return std::find(c.files.begin(), c.files.end(), path) != c.files.end();
                                 }};
  RecordingDialogs dialogs;

  StartSysInfo(services, dialogs);

  EXPECT_EQ(lookups, c.expectedLookups);
  EXPECT_EQ(launcher.started, c.expectedStarts);
  // A message case needs exactly one box. Its title is the same name main gives the application.
  if (c.expectMessage) {
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "System Information Is Unavailable At This Time");
    EXPECT_EQ(dialogs.boxes[0].title, "Wirangga");
    EXPECT_EQ(dialogs.boxes[0].buttons, MsgButtons::OK);
    EXPECT_EQ(dialogs.boxes[0].icon, MsgIcon::None);
  } else {
    EXPECT_TRUE(dialogs.boxes.empty());
  }
}

// Worked value: kInFolder is kFolder with "\\MSINFO32.EXE" appended, which is the path the second
// place leads to.
const std::string kTool = "C:\\Windows\\System32\\msinfo32.exe";
const std::string kFolder = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";
const std::string kInFolder = kFolder + "\\MSINFO32.EXE";

// The last argument names each generated test after what, so every what must be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartSysInfoRuns,
    ::testing::Values(
        SysInfoCase{"place_one_is_started_without_a_file_check", Text(kTool), Text(kFolder), {}, true,
                    Throws::Nothing, {}, {kTool}, false},
        SysInfoCase{"place_two_with_the_file_present_starts_it", std::nullopt, Text(kFolder), {kInFolder}, true,
                    Throws::Nothing, {kInFolder}, {kInFolder}, false},
        SysInfoCase{"place_two_with_the_file_missing_shows_the_message", std::nullopt, Text(kFolder), {}, true,
                    Throws::Nothing, {kInFolder}, {}, true},
        SysInfoCase{"neither_place_shows_the_message", std::nullopt, std::nullopt, {}, true, Throws::Nothing, {}, {},
                    true},
        SysInfoCase{"a_failed_start_shows_the_message", Text(kTool), std::nullopt, {}, false, Throws::Nothing, {},
                    {kTool}, true},
        SysInfoCase{"a_start_that_throws_shows_the_message", Text(kTool), std::nullopt, {}, true,
                    Throws::StdException, {}, {kTool}, true},
        SysInfoCase{"a_start_that_throws_anything_else_shows_the_message", Text(kTool), std::nullopt, {}, true,
                    Throws::Other, {}, {kTool}, true},
        SysInfoCase{"a_failed_start_from_place_two_shows_the_message", std::nullopt, Text(kFolder), {kInFolder},
                    false, Throws::Nothing, {kInFolder}, {kInFolder}, true},
        // A first place of an unknown type answers true without a path: the
        // empty path is what gets started, and its failure tells the player.
        SysInfoCase{"place_one_of_another_type_ends_the_search", FakeValue{3, "xx"}, Text(kFolder), {kInFolder},
                    false, Throws::Nothing, {}, {""}, true},
        SysInfoCase{"an_awkward_path_reaches_the_launcher_as_one_program", Text(kAwkwardPath), std::nullopt, {}, true,
                    Throws::Nothing, {}, {kAwkwardPath}, false}),
    [](const ::testing::TestParamInfo<SysInfoCase>& info) { return std::string(info.param.what); });

// The call log shows that each key is opened, queried and closed before the next key is opened.
// Here the first query fails, its key is closed as handle 1, and only then is the second key
// opened, which closes as handle 2.
TEST(StartSysInfo, ReadsTheSecondPlaceOnlyAfterTheFirstFailed) {
  FakeRegistry registry;
  registry.Set(kFolderKey, "MSINFO", Text(kFolder));
  // Indexing the key map creates the key with no values, so the open succeeds and only the query
  // of PATH fails.
  registry.keys[kPathKey];  // the key is there, its value is not
  FakeLauncher launcher;
  RecordingDialogs dialogs;
  // The file check answers true for any path, so only the registry decides what is started.
  StartSysInfo({&registry, &launcher, [](const std::string&) { return true; }}, dialogs);
  const std::vector<std::string> expected = {
      std::string("open ") + kPathKey + " 0 0x2003F",   "query PATH", "close 1",
      std::string("open ") + kFolderKey + " 0 0x2003F", "query MSINFO", "close 2"};
  EXPECT_EQ(registry.calls, expected);
  EXPECT_EQ(launcher.started, std::vector<std::string>{kInFolder});
}

// --- the machine's own file lookup and launcher ---------------------------

void WriteFile(const QString& path, const QByteArray& content, bool executable) {
  // ASSERT inside a void helper returns from the helper only, so the calling test goes on after a
  // failed write or chmod.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  file.close();
  if (executable) {
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0755), 0);
  }
}

// The loop polls every 10 ms for up to 20 seconds. On timeout it returns false instead of failing,
// and the caller's EXPECT reports the failure.
bool WaitForFile(const QString& path) {
  // Only a bound against a hang: a started program writes within moments.
  QDeadlineTimer deadline(20000);
  while (!QFile::exists(path)) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

// The real lookup compares names case-sensitively and rejects a dot-named file and a directory. A
// lowercase spelling of an existing uppercase file therefore counts as missing.
TEST(PlatformSysInfo, LooksUpOrdinaryFilesOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WriteFile(dir.filePath("MSINFO32.EXE"), "x", false);
  WriteFile(dir.filePath(".hidden"), "x", false);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  PlatformSysInfo platform;
  const auto exists = platform.Services().FileExists;
  const auto at = [&](const char* name) { return dir.filePath(name).toStdString(); };
  EXPECT_TRUE(exists(at("MSINFO32.EXE")));
  EXPECT_FALSE(exists(at("msinfo32.exe")));
  EXPECT_FALSE(exists(at(".hidden")));
  EXPECT_FALSE(exists(at("folder")));
  EXPECT_FALSE(exists(at("missing")));
}

TEST(PlatformSysInfo, StartsAProgramWithAnAwkwardNameAsItIsWithoutAShell) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Run through a shell, this name would create "pwned" and never find the
  // program; started as a path it runs and leaves its mark.
  const QString name = QStringLiteral("It's \"Info\"; touch pwned & echo $(touch pwned) | tee pwned.sh");
  const QString program = dir.filePath(name);
  const QString marker = dir.filePath("started");
  // The script writes to the marker by its absolute path, so it works whatever directory the
  // launcher starts it in.
  WriteFile(program, "#!/bin/sh\necho started > '" + QFile::encodeName(marker) + "'\n", true);
  // The working directory becomes the temporary directory, so any "touch pwned" that a shell ran
  // would land where the last expectation looks.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));

  PlatformSysInfo platform;
  const bool started = platform.Services().launcher->Start(program.toStdString());
  // Start may return before the program has run, so the test waits for the marker file instead of
  // checking it at once.
  const bool ran = WaitForFile(marker);
  // The old directory is restored before any expectation, so a failed check cannot leave later
  // tests in the temporary directory.
  QDir::setCurrent(previous);

  EXPECT_TRUE(started);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
}

// Start answers false for a missing file, a file without execute bits, a directory and an empty
// path.
TEST(PlatformSysInfo, ReportsAProgramThatCannotStart) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WriteFile(dir.filePath("not-executable"), "#!/bin/sh\n", false);
  PlatformSysInfo platform;
  Launcher& launcher = *platform.Services().launcher;
  EXPECT_FALSE(launcher.Start(dir.filePath("missing").toStdString()));
  EXPECT_FALSE(launcher.Start(dir.filePath("not-executable").toStdString()));
  EXPECT_FALSE(launcher.Start(dir.path().toStdString()));
  EXPECT_FALSE(launcher.Start(""));
}

// --- the stand-in registry --------------------------------------------------

class StandInRegistryTest : public ::testing::Test {
protected:
  // The fixture makes a plain file, two executable scripts and a folder. The folder gets 0755, so
  // it has execute bits like the scripts and only a check that excludes directories can tell them
  // apart.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    WriteFile(At("plain-file"), "x", false);
    WriteFile(At("monitor"), "#!/bin/sh\n", true);
    WriteFile(At("other-monitor"), "#!/bin/sh\n", true);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    ASSERT_EQ(chmod(QFile::encodeName(At("folder")).constData(), 0755), 0);
  }
  QString At(const char* name) const { return dir_.filePath(name); }
  std::string Path(const char* name) const { return At(name).toStdString(); }

  QTemporaryDir dir_;
};

// Candidates are tried in the order given: the missing path, the folder and the plain file are
// skipped, and the first executable one wins over the later one.
TEST_F(StandInRegistryTest, AnswersThePathOfTheFirstExecutableCandidate) {
  StandInRegistry registry({Path("missing"), Path("folder"), Path("plain-file"), Path("monitor"),
                            Path("other-monitor")});
  std::string keyVal;
  EXPECT_TRUE(GetKeyValue(registry, kHKeyLocalMachine, kPathKey, "PATH", keyVal));
  EXPECT_EQ(keyVal, Path("monitor"));
}

// Only the local-machine root with the exact key and the exact value name PATH succeed. Another
// case of the key or value name, an empty value name, the second key and another root all fail.
TEST_F(StandInRegistryTest, FailsEveryOtherLookup) {
  StandInRegistry registry({Path("monitor")});
  struct Lookup {
    RegRoot root;
    const char* key;
    const char* value;
  };
  for (const Lookup& lookup : {Lookup{kHKeyLocalMachine, kFolderKey, "MSINFO"},
                               Lookup{kHKeyLocalMachine, kPathKey, "Path"},
                               Lookup{kHKeyLocalMachine, kPathKey, ""},
                               Lookup{kHKeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\msinfo", "PATH"},
                               Lookup{static_cast<RegRoot>(0x80000001u), kPathKey, "PATH"}}) {
    std::string keyVal = "before";
    EXPECT_FALSE(GetKeyValue(registry, lookup.root, lookup.key, lookup.value, keyVal)) << lookup.key << " " << lookup.value;
    // A failed lookup empties keyVal even when it already held text.
    EXPECT_EQ(keyVal, "");
  }
}

// With no executable candidate both registry places fail, so nothing is started even though every
// file check would answer true.
TEST_F(StandInRegistryTest, WithNoCandidateThereTheButtonShowsTheMessage) {
  StandInRegistry registry({Path("missing"), Path("plain-file")});
  FakeLauncher launcher;
  RecordingDialogs dialogs;
  StartSysInfo({&registry, &launcher, [](const std::string&) { return true; }}, dialogs);
  EXPECT_TRUE(launcher.started.empty());
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, "System Information Is Unavailable At This Time");
}

// Candidates are checked at each lookup, not when the registry is built: the same object fails
// before the script exists and answers its path after.
TEST_F(StandInRegistryTest, FindsAProgramInstalledAfterItWasMade) {
  StandInRegistry registry({Path("later")});
  std::string keyVal;
  EXPECT_FALSE(GetKeyValue(registry, kHKeyLocalMachine, kPathKey, "PATH", keyVal));
  WriteFile(At("later"), "#!/bin/sh\n", true);
  EXPECT_TRUE(GetKeyValue(registry, kHKeyLocalMachine, kPathKey, "PATH", keyVal));
  EXPECT_EQ(keyVal, Path("later"));
}

// The built-in candidate list must be non-empty, and every entry must start with /usr/bin/.
TEST(StandInRegistry, LooksInAbsolutePlacesOnly) {
  const auto& programs = StandInRegistry::WellKnownPrograms();
  EXPECT_FALSE(programs.empty());
  for (const std::string& path : programs) EXPECT_TRUE(path.starts_with("/usr/bin/")) << path;
}

}  // namespace

// The offscreen platform is set only when the environment names none, so a platform chosen outside
// the tests is kept. The application object and its name exist before any test runs.
int main(int argc, char** argv) {
  // Test discovery runs the program without the tests' environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Wirangga"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
