#pragma once
// A headless parent window and a temporary folder for the 2D plot tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"
#include "plot/plots/Plot2D.h"

namespace plottest {

class TempDir {
public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/oz-plot-XXXXXX";
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
  std::string m_path;
};

// A plot in a 600 x 400 chart window on a headless parent.
class PlotWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    m_plot = std::make_unique<Plot2D>(&m_parent, CRect(0, 0, 600, 400), 1, WS_VISIBLE);
  }
  void TearDown() override { m_plot.reset(); }

  ui::test::Driver m_driver;
  CWnd m_parent;
  std::unique_ptr<Plot2D> m_plot;
};

}  // namespace plottest
