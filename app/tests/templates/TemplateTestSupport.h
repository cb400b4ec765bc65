/*
 * Each test gets a fresh directory that SetUp registers through SetTemplatesFolder, and TearDown
 * resets that setting before deleting the tree.
 */
#pragma once
// A temporary folder per test, used as the templates folder, and small file
// helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/templates/TemplatesFolder.h"

class TemplateFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this must be a writable array rather than a pointer
    // to a literal.
    char pattern[] = "/tmp/oztemplatesXXXXXX";
    root = mkdtemp(pattern);
    templates = root / "Templates";
    std::filesystem::create_directories(templates);
    SetTemplatesFolder(templates.c_str());
  }
  void TearDown() override {
    SetTemplatesFolder(nullptr);
    std::error_code ignored;
    // Root comes first because the walk below cannot list a directory without read and search
    // rights.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, ignored);
    // The iterator enters a subdirectory only on its next increment, so rights restored in the
    // body are in place before the descent.
    for (auto& entry : std::filesystem::recursive_directory_iterator(root, ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root, ignored);
  }
  static void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the text can be read back on
    // return.
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened gives an empty string, the same as an empty file.
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path root;
  std::filesystem::path templates;
};
