/*
 * Turns text into an enciphered Base64 block and back, and keeps the key that both directions
 * share. The key is read from the registry on first use and then held in function-local statics
 * under one mutex; a reload only clears the loaded flag, so the next request reads again.
 * InstallTemplateCipher hooks both directions into the template file code and has to run before
 * enciphered pages are read or locked templates written.
 */
#include "app/templates/TemplateCipher.h"

#include <cctype>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>

#include "app/templates/TemplateFiles.h"
#include "platform/win/Registry.h"
#include "utilities/crypto/Base64.h"
#include "utilities/crypto/BlowFish.h"

namespace {

const char kKeyPath[] = "Software\\Ozmira\\Settings";
const char kKeyValue[] = "TemplateCipherKey";
const std::uint32_t kLineLength = 1000000;

std::mutex& KeyMutex() {
  static std::mutex m;
  return m;
}

bool& KeyLoaded() {
  static bool loaded = false;
  return loaded;
}

TemplateCipherKey& CurrentKey() {
  static TemplateCipherKey key = GetDefaultTemplateCipherKey();
  return key;
}

TemplateCipherKey ReadInstalledKey() {
  char text[64] = {};
  DWORD size = sizeof(text);
  TemplateCipherKey key = GetDefaultTemplateCipherKey();
  // A value that is absent, of another type or too long for the buffer fails here and leaves the
  // default without a message; a string that is read but does not parse is reported on stderr.
  if (RegGetValue(HKEY_LOCAL_MACHINE, kKeyPath, kKeyValue, RRF_RT_REG_SZ, nullptr, text, &size) == ERROR_SUCCESS) {
    TemplateCipherKey installed{};
    if (ParseTemplateCipherKey(text, installed))
      key = installed;
    else
      std::fprintf(stderr, "The template cipher key setting \"%s\" is not 8 hexadecimal digits; the default is used.\n",
                   text);
  }
  return key;
}

}  // namespace

TemplateCipherKey GetDefaultTemplateCipherKey() { return TemplateCipherKey{0x6F, 0x7A, 0x6D, 0x72}; }

TemplateCipherKey GetTemplateCipherKey() {
  std::lock_guard<std::mutex> lock(KeyMutex());
  if (!KeyLoaded()) {
    CurrentKey() = ReadInstalledKey();
    KeyLoaded() = true;
  }
  return CurrentKey();
}

void ReloadTemplateCipherKey() {
  std::lock_guard<std::mutex> lock(KeyMutex());
  KeyLoaded() = false;
}

CString FormatTemplateCipherKey(const TemplateCipherKey& key) {
  CString text;
  text.Format("%02x%02x%02x%02x", key[0], key[1], key[2], key[3]);
  return text;
}

bool ParseTemplateCipherKey(const char* text, TemplateCipherKey& key) {
  if (text == nullptr) return false;
  std::string digits(text);
  while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.pop_back();
  while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) digits.erase(0, 1);
  if (digits.size() != 8) return false;
  for (char c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  // Reached after every check has passed, so a rejected text leaves key untouched and stoul gets
  // two hex digits each time: 0a1b2c3d gives 0x0a, 0x1b, 0x2c, 0x3d.
  for (int i = 0; i < 4; ++i) key[i] = static_cast<unsigned char>(std::stoul(digits.substr(2 * i, 2), nullptr, 16));
  return true;
}

CString EncipherTemplateText(const CString& text) {
  const std::string plain(text.GetString(), static_cast<std::size_t>(text.GetLength()));
  // Zeros fill the count byte and the text up to a multiple of 8, Blowfish's block size. Ten
  // characters make 11 with the count, so 5 zeros follow and 16 bytes are enciphered; 15
  // characters need none.
  const std::size_t padding = (8 - (1 + plain.size()) % 8) % 8;
  std::string block;
  block.reserve(1 + plain.size() + padding);
  block += static_cast<char>(padding);
  block += plain;
  block.append(padding, '\0');
  const TemplateCipherKey key = GetTemplateCipherKey();
  BlowFish::Encrypt(key.data(), static_cast<std::uint32_t>(key.size()), reinterpret_cast<unsigned char*>(block.data()),
                    static_cast<std::uint32_t>(block.size()));
  return CString(Base64::Encode(block, kLineLength, "\n").c_str());
}

CString DecipherTemplateText(const CString& text) {
  std::string block;
  try {
    block = Base64::Decode(std::string(text.GetString()));
  } catch (const std::runtime_error&) {
    return CString();
  }
  // Blowfish works on whole 8-byte blocks, and block[0] below needs at least one.
  if (block.empty() || block.size() % 8 != 0) return CString();
  const TemplateCipherKey key = GetTemplateCipherKey();
  BlowFish::Decrypt(key.data(), static_cast<std::uint32_t>(key.size()), reinterpret_cast<unsigned char*>(block.data()),
                    static_cast<std::uint32_t>(block.size()));
  const std::size_t padding = static_cast<unsigned char>(block[0]);
  // A wrong key or damaged text shows in the count byte or the padding.
  if (padding > 7 || padding + 1 > block.size()) return CString();
  for (std::size_t i = block.size() - padding; i < block.size(); ++i)
    if (block[i] != '\0') return CString();
  // With 16 bytes and a count of 5 this takes the 10 characters after the count byte.
  return CString(block.substr(1, block.size() - 1 - padding));
}

void InstallTemplateCipher() {
  TemplateCipher& cipher = GetTemplateCipher();
  // The key is fetched inside each call, so a reloaded key applies without installing again.
  cipher.encipher = [](const CString& text) { return EncipherTemplateText(text); };
  cipher.decipher = [](const CString& text) { return DecipherTemplateText(text); };
}
