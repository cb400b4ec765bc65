/*
 * Exercises a registry interface in the Win32 style that keeps its keys in an XML file per root,
 * inside a folder chosen with OvRegistryStore::SetFolder. A fixture gives each test a fresh
 * folder, and its helpers wrap creating, setting, querying and enumerating. Calling SetFolder
 * again with the same folder makes the store read its files anew, while open key handles stay
 * usable, so tests can check what is on disk. Further tests use forked processes to check sharing,
 * overlapping writes and a write that is cut off, and one plants damaged files.
 */
#include "platform/win/Registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the bytes without any line-end conversion, so files can be compared exactly. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Each test keeps its store in a folder of its own.
class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/ozregXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    OvRegistryStore::SetFolder(m_folder);
  }
  void TearDown() override {
    OvRegistryStore::SetFolder("");
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed clean-up does not turn a passing
    // test into a failing one.
    fs::remove_all(m_folder, ignored);
  }

  // Creates the missing keys along the path as well, or opens the key if it is there. The caller
  // owns the handle and closes it with RegCloseKey. A failure is recorded against the test, but
  // the test goes on.
  HKEY Create(HKEY root, const char* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << path;
    return key;
  }
  static LSTATUS SetDword(HKEY key, const char* name, DWORD value) {
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  }
  // Counts the terminating zero as part of the data, as REG_SZ expects: "old" is stored as four
  // bytes. This is why the expected strings in the tests end in an added '\0'.
  static LSTATUS SetString(HKEY key, const char* name, const char* text) {
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                         static_cast<DWORD>(std::strlen(text) + 1));
  }
  // Asks for the size with a null buffer first, then reads into a string of exactly that size. The
  // result is the raw data, including a stored terminating zero. Any failure of the first call, a
  // closed handle as much as an absent value, comes back as "<missing>".
  static std::string Query(HKEY key, const char* name, DWORD* type = nullptr) {
    DWORD size = 0;
    if (RegQueryValueEx(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return "<missing>";
    std::string data(size, '\0');
    EXPECT_EQ(RegQueryValueEx(key, name, nullptr, type, reinterpret_cast<LPBYTE>(data.data()), &size),
              ERROR_SUCCESS);
    return data;
  }
  static std::vector<std::string> SubKeys(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
      // The size goes in as the room in the buffer and comes out as the length of the name, so it
      // has to be set again on each turn or a short name would shrink the room for the next.
      DWORD size = sizeof name;
      const LSTATUS result = RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
      if (result == ERROR_NO_MORE_ITEMS) break;
      EXPECT_EQ(result, ERROR_SUCCESS);
      // Leaves on an unexpected error too; otherwise an error that repeats for every index would
      // keep the loop going.
      if (result != ERROR_SUCCESS) break;
      names.push_back(name);
    }
    return names;
  }

  std::string m_folder;
};

TEST_F(RegistryTest, ValuesComeBackWithTheirTypesAndTypedReadsRefuseOtherTypes) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Nordveil\\Ozmira\\1.0\\Settings");
  // Holds a zero, a byte above 127 and two characters that XML reserves, so neither string
  // handling nor the file format may touch it.
  const BYTE binary[] = {0, 1, 2, 0xFF, '<', '&'};
  const char multi[] = "first\0second\0";  // with the array's own zero: two strings and the end
  // The largest DWORD, which a detour through a signed 32-bit number would turn into -1.
  ASSERT_EQ(SetDword(key, "Count", 4294967295u), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, "Path", "/home/user/Plugins"), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "Blob", 0, REG_BINARY, binary, sizeof binary), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "List", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi),
            ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, "1", "a string that looks like a number"), ERROR_SUCCESS);

  // Read from the file, not from what this process remembers.
  OvRegistryStore::SetFolder(m_folder);
  struct Case {
    const char* name;
    DWORD type;
    std::string data;
  };
  const DWORD all = 0xFFFFFFFFu;
  // Lengths are given where the data holds zeros, because a std::string built from a bare pointer
  // stops at the first one. The path has 18 characters and its zero, 19 bytes in all; the list has
  // 5 + 1 + 6 + 1 and the array's own zero, 14.
  const Case cases[] = {
      {"Count", REG_DWORD, std::string(reinterpret_cast<const char*>(&all), 4)},
      {"Path", REG_SZ, std::string("/home/user/Plugins\0", 19)},
      {"Blob", REG_BINARY, std::string(reinterpret_cast<const char*>(binary), sizeof binary)},
      {"List", REG_MULTI_SZ, std::string(multi, sizeof multi)},
      {"1", REG_SZ, std::string("a string that looks like a number") + '\0'},
  };
  for (const Case& c : cases) {
    DWORD type = REG_NONE;
    EXPECT_EQ(Query(key, c.name, &type), c.data) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }

  DWORD number = 0, size = sizeof number;
  EXPECT_EQ(RegGetValue(key, nullptr, "Count", RRF_RT_REG_DWORD, nullptr, &number, &size), ERROR_SUCCESS);
  EXPECT_EQ(number, 4294967295u);
  char text[64];
  // Each call may overwrite the size, so it is set to the room in the buffer before the next one.
  size = sizeof text;
  // The flag names the only type the caller accepts. A number is refused where a string is asked
  // for, and not converted to text; the next read checks the opposite direction.
  EXPECT_EQ(RegGetValue(key, nullptr, "Count", RRF_RT_REG_SZ, nullptr, text, &size), ERROR_UNSUPPORTED_TYPE);
  size = sizeof number;
  EXPECT_EQ(RegGetValue(key, nullptr, "1", RRF_RT_REG_DWORD, nullptr, &number, &size), ERROR_UNSUPPORTED_TYPE);
  size = sizeof text;
  EXPECT_EQ(RegGetValue(key, nullptr, "Path", RRF_RT_REG_SZ, nullptr, text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "/home/user/Plugins");

  // Names of keys and values compare without regard to case.
  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\nordveil\\OZMIRA\\1.0\\settings", 0, KEY_READ, &again),
            ERROR_SUCCESS);
  EXPECT_EQ(Query(again, "PATH"), std::string("/home/user/Plugins\0", 19));
  // Must replace "Count" and not add a second value beside it, so the number of values stays at
  // the five set above.
  ASSERT_EQ(SetDword(key, "count", 7), ERROR_SUCCESS);
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKey(again, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, 5u);
  RegCloseKey(again);
  RegCloseKey(key);
}

TEST_F(RegistryTest, BuffersTooSmallAreRefusedWithTheSizeNeeded) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
  ASSERT_EQ(SetString(key, "Name", "twelve chars"), ERROR_SUCCESS);
  char small[4] = {'x', 'x', 'x', 'x'};
  DWORD size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size), ERROR_MORE_DATA);
  // Twelve characters and the terminating zero.
  EXPECT_EQ(size, 13u);
  // A refused read leaves the buffer as it was, with no partial copy.
  EXPECT_EQ(std::string(small, 4), "xxxx");
  // With a buffer but no size the call cannot know how much it may write, so it refuses.
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), nullptr),
            ERROR_INVALID_PARAMETER);

  HKEY child = Create(key, "A sub-key with a long name");
  RegCloseKey(child);
  char name[8];
  size = sizeof name;
  EXPECT_EQ(RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  size = sizeof name;
  char valueName[4];
  DWORD valueSize = sizeof valueName;
  // "Name" needs five characters with its zero and the buffer has room for four.
  EXPECT_EQ(RegEnumValue(key, 0, valueName, &valueSize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // The key has one value, so index 1 is past the end. That must be reported as the end, even with
  // a small buffer, or an enumerating loop would not know when to stop.
  EXPECT_EQ(RegEnumValue(key, 1, valueName, &valueSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, IndexedSubKeysEnumerateInIndexOrderAndTreesDeleteRecursively) {
  HKEY monitors = Create(HKEY_CURRENT_USER, "Software\\Nordveil\\Monitors");
  // The names are created out of order and in mixed case, so neither the order of creation nor a
  // plain comparison of characters gives the expected list.
  for (const char* name : {"Monitor 10", "Monitor 2", "monitor 3", "Monitor 1", "Alpha"}) {
    HKEY child = Create(monitors, name);
    ASSERT_EQ(SetDword(child, "left", 1), ERROR_SUCCESS);
    // One call makes two levels, "Deeper" and "Still" inside it, so each child has a tree below it
    // to delete.
    HKEY grandchild = Create(child, "Deeper\\Still");
    RegCloseKey(grandchild);
    RegCloseKey(child);
  }
  // Creating an existing key opens it, whatever the case of its name.
  HKEY existing = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(monitors, "MONITOR 2", 0, nullptr, 0, KEY_READ, nullptr, &existing, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(existing);

  // The numbers at the end compare by value and letter case is ignored: 10 comes after 3, where a
  // comparison by character would put "Monitor 10" before "Monitor 2".
  const std::vector<std::string> expected = {"Alpha", "Monitor 1", "Monitor 2", "monitor 3", "Monitor 10"};
  EXPECT_EQ(SubKeys(monitors), expected);
  DWORD subKeys = 0, longest = 0;
  ASSERT_EQ(RegQueryInfoKey(monitors, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 5u);
  // Counts the characters of "Monitor 10" without a terminating zero, so a caller has to add one
  // when sizing a buffer.
  EXPECT_EQ(longest, 10u);

  // A key with sub-keys is not deleted on its own; the tree delete takes
  // everything below it, and a handle still open on it now fails.
  HKEY inside = nullptr;
  ASSERT_EQ(RegOpenKeyEx(monitors, "Monitor 2\\Deeper", 0, KEY_ALL_ACCESS, &inside), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(monitors, "Monitor 2"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTree(monitors, "Monitor 2"), ERROR_SUCCESS);
  // The handle itself is still valid, only its key is gone, so the error differs from the one for
  // a closed handle. It must be closed all the same.
  EXPECT_EQ(SetDword(inside, "x", 1), ERROR_KEY_DELETED);
  EXPECT_EQ(Query(inside, "x"), "<missing>");
  RegCloseKey(inside);
  const std::vector<std::string> left = {"Alpha", "Monitor 1", "monitor 3", "Monitor 10"};
  EXPECT_EQ(SubKeys(monitors), left);
  // "Still" has no sub-keys, so the plain delete accepts it, and it takes a path of several
  // levels.
  EXPECT_EQ(RegDeleteKey(monitors, "Alpha\\Deeper\\Still"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTree(monitors, "Monitor 2"), ERROR_FILE_NOT_FOUND);

  // A null sub-key empties the key itself.
  EXPECT_EQ(RegDeleteTree(monitors, nullptr), ERROR_SUCCESS);
  // The key survives being emptied: the handle still enumerates, now with nothing to list.
  EXPECT_TRUE(SubKeys(monitors).empty());
  RegCloseKey(monitors);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\Nordveil"), ERROR_SUCCESS);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nordveil\\Monitors", 0, KEY_READ, &gone),
            ERROR_FILE_NOT_FOUND);
  // A failed open leaves no handle behind that a caller might go on to use or close.
  EXPECT_EQ(gone, nullptr);
}

TEST_F(RegistryTest, MissingKeysValuesAndBadHandles) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  key = Create(HKEY_CURRENT_USER, "Software\\Somebody");
  EXPECT_EQ(Query(key, "Nothing"), "<missing>");
  EXPECT_EQ(RegDeleteValue(key, "Nothing"), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(SetString(key, "Something", "x"), ERROR_SUCCESS);
  // Deleting finds the value without regard to case, as reading and setting do.
  EXPECT_EQ(RegDeleteValue(key, "SOMETHING"), ERROR_SUCCESS);
  EXPECT_EQ(Query(key, "Something"), "<missing>");

  // The default value: a null or empty name, and RegSetValue/RegQueryValue.
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".htm", REG_SZ, "htmlfile", 8), ERROR_SUCCESS);
  char text[32];
  LONG size = sizeof text;
  ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, ".htm", text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "htmlfile");
  EXPECT_EQ(size, 9);
  HKEY classes = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, ".HTM", 0, KEY_READ, &classes), ERROR_SUCCESS);
  // RegSetValue and a query with an empty name reach the same value.
  EXPECT_EQ(Query(classes, ""), std::string("htmlfile") + '\0');
  // A handle opened for reading does not write.
  EXPECT_EQ(SetString(classes, "x", "y"), ERROR_ACCESS_DENIED);
  RegCloseKey(classes);
  EXPECT_TRUE(fs::exists(m_folder + "/HKEY_CLASSES_ROOT.xml"));

  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // A handle is given up by its first close. Using it afterwards has to end in an error code, here
  // and in the two calls that follow.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(Query(key, "Something"), "<missing>");
  EXPECT_EQ(SetString(key, "a", "b"), ERROR_INVALID_HANDLE);
  // A value the store never handed out. It must be recognised as no handle at all, and not
  // followed as a pointer.
  HKEY madeUp = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x1234567));
  EXPECT_EQ(RegOpenKeyEx(madeUp, "x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, TheMachineStoreIsReadOnly) {
  // A test seeds machine-wide values...
  OvRegistryStore::SetFolder(m_folder, true);
  // Works only because the second argument of SetFolder above allowed writing to the machine's
  // store; the next SetFolder call leaves it out and so ends that.
  HKEY seed = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nordveil\\Ozmira\\1.0\\Install");
  ASSERT_EQ(SetString(seed, "Path", "/opt/ozmira"), ERROR_SUCCESS);
  RegCloseKey(seed);
  // ...which users then read but cannot change.
  OvRegistryStore::SetFolder(m_folder);
  HKEY key = nullptr;
  // Asking for write access fails at the open itself, so no handle exists through which a write
  // could be tried.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nordveil\\Ozmira\\1.0\\Install", 0, KEY_WRITE, &key),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nordveil\\AuditTrail", 0, nullptr, 0, KEY_WRITE, nullptr,
                           &key, nullptr),
            ERROR_ACCESS_DENIED);
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nordveil\\Ozmira\\1.0\\Install", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(Query(key, "Path"), std::string("/opt/ozmira") + '\0');
  // The handle was opened for reading, so the write is refused although the key exists.
  EXPECT_EQ(SetString(key, "Path", "/elsewhere"), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  // Calls that start from the root and need no opened key are refused as well.
  EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValue(HKEY_LOCAL_MACHINE, "SOFTWARE", REG_SZ, "x", 1), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, TheUsersFileIsWellFormedXmlAndKeepsEveryByte) {
  // Angle brackets, an ampersand, quotes and a tab in the names of the keys must be escaped, or
  // the file would not be XML or would read back differently.
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\<odd> & \"quoted\"\\name\twith tab");
  // Data that XML does not carry unaided: a parser turns a carriage return with line feed into a
  // line feed, most control characters and bytes that are not UTF-8 are not allowed at all, and
  // blanks at the ends are easily lost. A missing zero, a zero in the middle and no data at all
  // must come back just as they went in.
  const std::string awkward[] = {
      std::string("line one\r\nline two\n") + '\0',
      std::string("control \x01\x1f and \xff\xfe not UTF-8") + '\0',
      std::string("no terminating zero"),
      std::string("two\0zeros\0", 10),
      std::string("  blanks around  ") + '\0',
      std::string("caf\xc3\xa9 \xe2\x82\xac") + '\0',
      std::string(),
  };
  for (std::size_t i = 0; i < std::size(awkward); ++i) {
    // The names hold a control character too, so they need the same care as the data. The number
    // keeps them apart and is built in the same way when reading back.
    const std::string name = "value \x02 " + std::to_string(i);
    ASSERT_EQ(RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(awkward[i].data()),
                            static_cast<DWORD>(awkward[i].size())),
              ERROR_SUCCESS);
  }
  const std::string file = OvRegistryStore::FilePath(HKEY_CURRENT_USER);
  EXPECT_EQ(file, m_folder + "/HKEY_CURRENT_USER.xml");
#ifdef OZ_XMLLINT
  // Lets a separate tool judge the file, where the build names one, since the store's own reader
  // might accept what it wrote wrongly. The file's text is shown on failure.
  EXPECT_EQ(std::system((std::string(OZ_XMLLINT) + " --noout '" + file + "'").c_str()), 0) << ReadFile(file);
#endif
  OvRegistryStore::SetFolder(m_folder);  // read the file again
  for (std::size_t i = 0; i < std::size(awkward); ++i) {
    const std::string name = "value \x02 " + std::to_string(i);
    EXPECT_EQ(Query(key, name.c_str()), awkward[i]) << i;
  }
  RegCloseKey(key);
}

// Runs this test program again as a second process with one test chosen.
int RunSelf(const std::string& filter, const std::string& folder) {
  // The child replaces itself with a fresh run of the program, so it shares no memory of the store
  // with the parent. The folder travels in an environment variable set in the child alone, which
  // leaves the parent's environment unchanged.
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("OZ_REGISTRY_CHILD_FOLDER", folder.c_str(), 1);
    const std::string option = "--gtest_filter=" + filter;
    ::execl("/proc/self/exe", "platform_tests", option.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Gives 0 when the chosen test passed or was skipped, 127 when the program could not be started,
  // and -1 when a signal ended it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Only as the second process of the test below.
TEST(RegistrySecondProcess, ReadsWhatTheFirstWrote) {
  const char* folder = std::getenv("OZ_REGISTRY_CHILD_FOLDER");
  // In an ordinary run of all tests the variable is not set, and this test steps aside.
  if (folder == nullptr) GTEST_SKIP() << "runs as the second process of RegistryTest.ASecondProcess…";
  // The folder belongs to the first process, which also removes it, so this test does not use the
  // fixture.
  OvRegistryStore::SetFolder(folder);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  DWORD value = 0, size = 4, type = 0;
  ASSERT_EQ(RegQueryValueEx(key, "Written by the first", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 1234u);
  value = 5678;
  // The answer the first process looks for; writing it also shows that the first process holds no
  // lock while it merely keeps its key open.
  EXPECT_EQ(RegSetValueEx(key, "Written by the second", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, ASecondProcessReadsWhatTheFirstWroteAndAnswers) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Shared");
  ASSERT_EQ(SetDword(key, "Written by the first", 1234), ERROR_SUCCESS);
  ASSERT_EQ(RunSelf("RegistrySecondProcess.ReadsWhatTheFirstWrote", m_folder), 0);
  DWORD type = 0;
  const DWORD expected = 5678;
  // Read through the handle opened before the child ran and with no SetFolder in between, so the
  // store has to notice by itself that another process changed the file.
  EXPECT_EQ(Query(key, "Written by the second", &type), std::string(reinterpret_cast<const char*>(&expected), 4));
  EXPECT_EQ(type, REG_DWORD);
  RegCloseKey(key);
}

TEST_F(RegistryTest, ProcessesWritingAtOnceLoseNoValues) {
  const int writers = 3, each = 40;
  // Two pipes form a starting gate: each child reports on the first and then waits on the second.
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    const pid_t child = ::fork();
    if (child == 0) {
      char byte = 'r';
      // The read blocks until the parent lets the writers go. Each step that can fail has its own
      // exit status, 2, 3 or 4, which tells where a child stopped.
      if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(2);
      HKEY key = nullptr;
      if (RegCreateKey(HKEY_CURRENT_USER, "Software\\Busy", &key) != ERROR_SUCCESS) ::_exit(3);
      for (int i = 0; i < each; ++i) {
        // The writer's number is part of the name, so no writer replaces another's value and every
        // one must be found at the end.
        const std::string name = "writer " + std::to_string(w) + " value " + std::to_string(i);
        if (SetDword(key, name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS) ::_exit(4);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  // All writers are up before any starts, so that their writes overlap.
  for (int w = 0; w < writers; ++w) {
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  }
  // One byte for each writer, since each takes exactly one from the pipe; with fewer, a child
  // would wait for ever.
  const std::string bytes(writers, 'g');
  ASSERT_EQ(::write(go[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Busy", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  // 3 writers with 40 values each make 120. If one process wrote back a copy of the file it had
  // read before another's change, the count would be lower.
  EXPECT_EQ(values, static_cast<DWORD>(writers * each));
  RegCloseKey(key);
}

TEST_F(RegistryTest, AWriterKilledBeforeItsRenameLeavesTheOldFile) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Kill");
  ASSERT_EQ(SetString(key, "Value", "old"), ERROR_SUCCESS);
  const std::string file = OvRegistryStore::FilePath(HKEY_CURRENT_USER);
  // Taken before the fork, as the exact bytes that must still be there after the kill.
  const std::string before = ReadFile(file);
  int stopped[2];
  ASSERT_EQ(::pipe(stopped), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // Tell the parent the new file is written but not yet in place, then
    // wait to be killed.
    OvRegistryStore::SetBeforeRenameHook([&] {
      char byte = 's';
      if (::write(stopped[1], &byte, 1) != 1) ::_exit(2);
      // The loop keeps the child in the hook even if a signal handler makes pause return, so only
      // the kill ends it.
      for (;;) ::pause();
    });
    SetString(key, "Value", "new");
    ::_exit(3);
  }
  char byte = 0;
  // Waits until the child is inside the hook; killing it earlier might hit it before it had
  // written anything.
  ASSERT_EQ(::read(stopped[0], &byte, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(stopped[0]);
  ::close(stopped[1]);
  EXPECT_TRUE(WIFSIGNALED(status));
  // Compares the file as a whole, before the store reads it, so it must not have been touched at
  // all.
  EXPECT_EQ(ReadFile(file), before);
  OvRegistryStore::SetFolder(m_folder);
  EXPECT_EQ(Query(key, "Value"), std::string("old") + '\0');
  // The lock died with the writer; the next write goes through.
  ASSERT_EQ(SetString(key, "Value", "newer"), ERROR_SUCCESS);
  // Reads from disk again, to show that the write reached the file and not just memory.
  OvRegistryStore::SetFolder(m_folder);
  EXPECT_EQ(Query(key, "Value"), std::string("newer") + '\0');
  RegCloseKey(key);
}

TEST_F(RegistryTest, ADamagedFileIsReportedOnceKeptAsideAndReadAsEmpty) {
  const std::string file = OvRegistryStore::FilePath(HKEY_CURRENT_USER);
  // Breaks off with both elements still open, as a file written only in part would.
  const std::string damaged = "<?xml version=\"1.0\"?>\n<registry root=\"HKEY_CURRENT_USER\"><key name=\"Software\">";
  { std::ofstream(file, std::ios::binary) << damaged; }
  std::vector<std::pair<std::string, std::string>> reports;
  auto previous = OvRegistryStore::SetDamageHandler(
      [&](const std::string& f, const std::string& keptAs) { reports.emplace_back(f, keptAs); });
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // The first open moved the damaged file away, so this one finds no file and has nothing to
  // report.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, file);
  EXPECT_EQ(reports[0].second, file + ".damaged");
  EXPECT_EQ(ReadFile(file + ".damaged"), damaged);
  // The store starts afresh beside the kept file.
  key = Create(HKEY_CURRENT_USER, "Software");
  EXPECT_EQ(SetString(key, "Fresh", "yes"), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(ReadFile(file + ".damaged"), damaged);

  // A second damaged file is kept under the next free name.
  { std::ofstream(file, std::ios::binary) << "not XML at all"; }
  // The store had read a good file in the meantime; it must see that the file was replaced without
  // being told.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(reports.size(), 2u);
  // The name ".damaged" is taken by the first file, which must not be overwritten, so a number is
  // added.
  EXPECT_EQ(reports[1].second, file + ".damaged.2");
  EXPECT_EQ(ReadFile(file + ".damaged.2"), "not XML at all");

  // In a folder the user cannot change the file stays and is reported once.
  const std::string machine = OvRegistryStore::FilePath(HKEY_LOCAL_MACHINE);
  { std::ofstream(machine, std::ios::binary) << "<registry>"; }
  // Without write permission on the folder the file in it cannot be renamed.
  ASSERT_EQ(::chmod(m_folder.c_str(), 0555), 0);
  // Permission bits do not hold root back, so under root the checks below would not apply and are
  // left out.
  const bool canStillWrite = ::access(m_folder.c_str(), W_OK) == 0;  // as root
  if (!canStillWrite) {
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(reports.size(), 3u);
    // An empty name tells the handler that no copy was put aside.
    EXPECT_EQ(reports[2].second, "");
    EXPECT_TRUE(fs::exists(machine));
  }
  ::chmod(m_folder.c_str(), 0755);
  // The handler refers to the local list of reports, so it has to go before that list does.
  OvRegistryStore::SetDamageHandler(previous);
}

}  // namespace
