#pragma once
// The cipher of enciphered template configurations ("<!--CRYPT"): the text
// with a count byte and zero padding, enciphered with Blowfish under a 4-byte
// template key and written in Base64. It keeps the configuration from being
// edited by hand in exchanged templates; it is obfuscation, not access
// control, and the lock password inside is no secret.
//
// The key is a per-installation setting: the machine-wide value
// "TemplateCipherKey" (8 hexadecimal digits) under
// HKEY_LOCAL_MACHINE\Software\Ozmira\Settings, else a built-in default.
// Installations that exchange enciphered templates must agree on it.
#include <array>

#include "platform/classlib/CString.h"

typedef std::array<unsigned char, 4> TemplateCipherKey;

TemplateCipherKey GetDefaultTemplateCipherKey();
// The installation's key (read once; ReloadTemplateCipherKey reads again).
TemplateCipherKey GetTemplateCipherKey();
void ReloadTemplateCipherKey();
// The key as 8 hexadecimal digits, as the setting holds it.
CString FormatTemplateCipherKey(const TemplateCipherKey& key);
bool ParseTemplateCipherKey(const char* text, TemplateCipherKey& key);

CString EncipherTemplateText(const CString& text);
// Empty for a text that is not such a block under the installation's key.
CString DecipherTemplateText(const CString& text);

// Makes the template files read and write enciphered configurations.
void InstallTemplateCipher();
