/*
 * Checks how template texts are enciphered: sizes and round trips, input that cannot be
 * deciphered, the key as a registry setting, and a whole template file whose block python and
 * openssl decode independently. The fixture gives each test a registry folder under its own root,
 * and SetKeySetting writes the key there and reloads it. The cipher, the message box handler and
 * the registry folder are shared by the whole process, so the fixture puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/templates/TemplateCipher.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateFiles.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "TemplateTestSupport.h"
#include "utilities/crypto/Base64.h"

namespace {

// Stands in for the message box, so that a box raised during a test is answered with OK and waits
// for nobody.
int CipherTestMessageBox(CWnd*, const char*, const char*, UINT) { return IDOK; }

// A registry of the test's own, so that the installation's key setting can
// be written; the cipher of the template files is restored afterwards.
class TemplateCipherTest : public TemplateFolderTest {
protected:
  // The order counts: the registry folder lies under the base fixture's root, and the key is
  // reloaded only after the store has moved, so a key from another store does not stay in force.
  void SetUp() override {
    TemplateFolderTest::SetUp();
    OvRegistryStore::SetFolder((root / "registry").string(), true);
    ReloadTemplateCipherKey();
    savedCipher = GetTemplateCipher();
    previousBox = OvSetMessageBoxHandler(CipherTestMessageBox);
  }
  // The store is switched back before the key is reloaded, otherwise the test's key would be read
  // again. The base fixture goes last, as the test's registry lies under its root.
  void TearDown() override {
    OvSetMessageBoxHandler(previousBox);
    GetTemplateCipher() = savedCipher;
    OvRegistryStore::SetFolder("");
    ReloadTemplateCipherKey();
    TemplateFolderTest::TearDown();
  }
  // A failing ASSERT leaves only this helper, and the calling test goes on with the key it had.
  // The size passed for the value includes the terminating null, as REG_SZ expects.
  static void SetKeySetting(const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Ozmira\\Settings", 0, nullptr, 0,
                                            KEY_ALL_ACCESS, nullptr, &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "TemplateCipherKey", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                           static_cast<DWORD>(std::strlen(value) + 1)));
    RegCloseKey(key);
    ReloadTemplateCipherKey();
  }
  // Runs a command through the shell; its exit status.
  static int Run(const std::string& command) {
    // std::system returns a wait status, not the exit code. A command ended by a signal gives -1,
    // which no caller takes for success.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TemplateCipher savedCipher;
  OvMessageBoxHandler previousBox = nullptr;
};

TEST_F(TemplateCipherTest, TextsComeBackWithTheirBlockSizes) {
  // One leading byte holds the padding count, and the whole is filled up to a multiple of 8: 7
  // characters and the count make 8 bytes, 8 characters need 9 and so take 16. The last text has
  // 82 bytes, with the accented letter as two; 83 with the count, filled up to 88.
  const struct {
    std::string text;
    std::size_t blockBytes;
  } cases[] = {
      {"", 8}, {"1234567", 8}, {"12345678", 16}, {"123456789012345", 16},
      {"<Configuration Version=\"1\"><TemplateSettings Description=\"caf\xC3\xA9\"/></Configuration>", 88},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const CString enciphered = EncipherTemplateText(CString(c.text));
    EXPECT_EQ(std::string::npos, std::string(enciphered.GetString()).find('\n'));
    EXPECT_EQ(c.blockBytes, Base64::Decode(enciphered.GetString()).size());
    EXPECT_EQ(CString(c.text), DecipherTemplateText(enciphered));
  }
}

TEST_F(TemplateCipherTest, DamagedTextsAndOtherKeysGiveNothing) {
  const CString enciphered = EncipherTemplateText("<Configuration/>");
  EXPECT_EQ(CString(), DecipherTemplateText("not base64 !"));
  // The text has 16 characters, so 24 bytes enciphered and 32 in Base64. Without the last four
  // characters 21 bytes remain, which is no whole number of 8-byte blocks.
  EXPECT_EQ(CString(), DecipherTemplateText(enciphered.Left(enciphered.GetLength() - 4)));
  EXPECT_EQ(CString(), DecipherTemplateText(""));
  SetKeySetting("01020304");
  // A wrong key gives the same empty string as damaged input, or as an enciphered empty text, so a
  // caller cannot tell these apart by the result.
  EXPECT_EQ(CString(), DecipherTemplateText(enciphered));
}

TEST_F(TemplateCipherTest, TheKeyIsAnInstallationSetting) {
  EXPECT_EQ(GetDefaultTemplateCipherKey(), GetTemplateCipherKey());
  SetKeySetting("0A0b0c0D");
  EXPECT_EQ((TemplateCipherKey{0x0a, 0x0b, 0x0c, 0x0d}), GetTemplateCipherKey());
  EXPECT_EQ(CString("0a0b0c0d"), FormatTemplateCipherKey(GetTemplateCipherKey()));
  // A setting that is no key leaves the built-in one.
  SetKeySetting("0a0b0c");
  EXPECT_EQ(GetDefaultTemplateCipherKey(), GetTemplateCipherKey());
  TemplateCipherKey parsed{};
  EXPECT_FALSE(ParseTemplateCipherKey("0a0b0c0g", parsed));
  EXPECT_TRUE(ParseTemplateCipherKey(" 00ff10a0 ", parsed));
  EXPECT_EQ((TemplateCipherKey{0x00, 0xff, 0x10, 0xa0}), parsed);
}

TEST_F(TemplateCipherTest, EncipheredTemplateReadsBackAndOtherToolsAgree) {
  // The key is fixed here because the openssl command further down spells it out, four times over.
  SetKeySetting("5c17e2a9");
  InstallTemplateCipher();
  const auto path = templates / "Locked_pls_.oztemplate";
  WriteFile(path, "<html>\n<head><title>T</title></head>\n<body>\n<p>report</p>\n</body>\n</html>\n");
  TemplateConfiguration written;
  written.description = "Locked hardness";
  written.password = "lock";
  written.SetYVariables({"Yield"});
  ASSERT_TRUE(WriteTemplateConfiguration(written, false, path.c_str()));
  const std::string page = ReadFile(path);
  const std::size_t start = page.find("<!--CRYPT\n");
  ASSERT_NE(std::string::npos, start);
  EXPECT_EQ(std::string::npos, page.find("Locked hardness"));
  const std::size_t end = page.find("-->", start);
  ASSERT_NE(std::string::npos, end);
  // The opening mark is 10 characters long, its line break included.
  const std::string base64 = page.substr(start + 10, end - start - 10);

  TemplateConfiguration read;
  bool found = false;
  ASSERT_TRUE(read.LoadFromFile(path.c_str(), false, found));
  EXPECT_TRUE(found);
  // Name, path, file time and terminology are filled in on loading and were not set in the written
  // record, so they are taken over before comparing.
  TemplateConfiguration expected = written;
  expected.name = read.name;
  expected.path = read.path;
  expected.fileTime = read.fileTime;
  expected.lingo = read.lingo;
  EXPECT_TRUE(read == expected);

  // The block as other tools see it: python's Base64, then Blowfish in ECB
  // mode without padding under the configured key (OpenSSL takes a 16-byte
  // key: the 4 bytes four times over give the same key schedule).
  if (access("/usr/bin/python3", X_OK) != 0 || access("/usr/bin/openssl", X_OK) != 0)
    GTEST_SKIP() << "python3 or openssl missing";
  const auto text = root / "block.b64", block = root / "block.bin", plain = root / "plain.bin";
  WriteFile(text, base64);
  ASSERT_EQ(0, Run("/usr/bin/python3 -c \"import base64,sys; d=base64.b64decode(open(sys.argv[1]).read()); "
                   "open(sys.argv[2],'wb').write(d); sys.exit(0 if len(d) % 8 == 0 else 3)\" " +
                   text.string() + " " + block.string()));
  // OpenSSL 3 keeps Blowfish in the legacy provider, and naming one provider means that the
  // default one must be named as well. With -nopad the filling stays in the output, where the
  // checks below look at it.
  ASSERT_EQ(0, Run("/usr/bin/openssl enc -d -bf-ecb -nopad -provider legacy -provider default "
                   "-K 5c17e2a95c17e2a95c17e2a95c17e2a9 -in " +
                   block.string() + " -out " + plain.string() + " 2>/dev/null"));
  const std::string bytes = ReadFile(plain);
  ASSERT_GE(bytes.size(), 1u);
  ASSERT_EQ(0u, bytes.size() % 8);
  const std::size_t padding = static_cast<unsigned char>(bytes[0]);
  // With at least 8 bytes and a padding of at most 7, the unsigned subtraction below cannot wrap
  // around.
  ASSERT_LE(padding, 7u);
  const std::string xml = bytes.substr(1, bytes.size() - 1 - padding);
  EXPECT_EQ(DecipherTemplateText(CString(base64)), CString(xml));
  EXPECT_NE(std::string::npos, xml.find("Locked hardness"));
  EXPECT_EQ(std::string(padding, '\0'), bytes.substr(bytes.size() - padding));
}

}  // namespace
