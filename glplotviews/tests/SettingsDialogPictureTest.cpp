// The settings dialog drawn to PNG with three handlers: the picture has the
// dialog's size, the tree shows ink where its three nodes are and none
// below them, and the page area to the right of the splitter is drawn.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "glplotviews/pages/CubeSettings.h"
#include "glplot/plots/GLCube3D.h"
#include "platform/window/CImageList.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace {

struct PictureView : OvPropertyHandlerAdder {
  std::vector<std::pair<std::string, std::shared_ptr<OvPlot::OvSettingsHandler>>> handlers;
  std::map<std::string, const CBitmap*> pictures;
  void AddProperties(OvSettingsDialog* dialog) override {
    for (auto& [t, h] : handlers) dialog->AddSettingsHandler(t.c_str(), h, pictures.count(t) ? pictures[t] : nullptr);
  }
  std::string GetPreferredActiveHandler() override { return "Cube"; }
};

unsigned PixelAt(cairo_surface_t* image, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(image);
  return *reinterpret_cast<const unsigned*>(data + y * cairo_image_surface_get_stride(image) + x * 4) & 0xFFFFFF;
}

// Pixels within r that differ from background.
int Ink(cairo_surface_t* image, const CRect& r, unsigned background) {
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  int count = 0;
  for (int y = std::max(0, int(r.top)); y < std::min(h, int(r.bottom)); ++y)
    for (int x = std::max(0, int(r.left)); x < std::min(w, int(r.right)); ++x)
      if (PixelAt(image, x, y) != background) ++count;
  return count;
}

// The dialog drawn to a PNG, read back (null when either fails); the
// caller destroys the picture, the file is gone already.
cairo_surface_t* RenderedDialog(ui::test::Driver& driver, OvSettingsDialog& dialog, const std::string& name) {
  const std::string path =
      (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".png")).string();
  if (!driver.RenderPng(dialog, path)) return nullptr;
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  std::remove(path.c_str());
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) return image;
  cairo_surface_destroy(image);
  return nullptr;
}

TEST(SettingsDialogPicture, ShowsTheTreeAndTheSelectedHandlersTab) {
  ui::test::Driver driver;
  BasePropertyPageHelper helper;
  OvPlot::GLCube3D a{nullptr}, b{nullptr}, c{nullptr};
  PictureView view;
  view.handlers = {{"Cube", std::make_shared<OvPlot::Cube3DHandler>(&a, &helper)},
                   {"Second", std::make_shared<OvPlot::Cube3DHandler>(&b, &helper)},
                   {"Third", std::make_shared<OvPlot::Cube3DHandler>(&c, &helper)}};
  auto dialog = std::make_unique<OvSettingsDialog>();
  dialog->ShowDialog(&view, "");
  cairo_surface_t* image = RenderedDialog(driver, *dialog, "settings-dialog");
  ASSERT_NE(image, nullptr);

  CRect window;
  dialog->GetWindowRect(&window);
  EXPECT_EQ(cairo_image_surface_get_width(image), window.Width());
  EXPECT_EQ(cairo_image_surface_get_height(image), window.Height());

  // Node rows, from the tree's own item rectangles.
  auto& tree = dialog->GetTree();
  CRect treeRect;
  tree.GetWindowRect(&treeRect);
  dialog->ScreenToClient(&treeRect);
  // The tree's own background, from its bottom corner where no node lies.
  const unsigned treeBackground = PixelAt(image, treeRect.left + 3, treeRect.bottom - 4);
  CRect lastRow;
  for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i)) {
    CRect row;
    ASSERT_TRUE(tree.GetItemRect(i, &row, TRUE));
    row.OffsetRect(treeRect.left, treeRect.top);
    EXPECT_GT(Ink(image, row, treeBackground), 0) << tree.GetItemText(i).GetString();
    lastRow = row;
  }
  CRect belowNodes(treeRect.left + 2, lastRow.bottom + 4, treeRect.right - 2, treeRect.bottom - 2);
  EXPECT_EQ(Ink(image, belowNodes, treeBackground), 0);

  // The cube tab's texts lie right of the splitter.
  CRect sheetRect;
  dialog->GetSheet().GetWindowRect(&sheetRect);
  dialog->ScreenToClient(&sheetRect);
  EXPECT_GT(sheetRect.left, treeRect.right);
  const unsigned dialogBackground = PixelAt(image, sheetRect.right - 1, sheetRect.top + 1);
  EXPECT_GT(Ink(image, sheetRect, dialogBackground), 100);

  cairo_surface_destroy(image);
  dialog->ClearPropertiesHandler();
}

// A node registered with a picture shows it left of its text; one without
// shows none; clearing the dialog lets go of the nodes' pictures.
TEST(SettingsDialogPicture, NodesShowThePicturesTheyWereRegisteredWith) {
  ui::test::Driver driver;
  BasePropertyPageHelper helper;
  OvPlot::GLCube3D a{nullptr}, b{nullptr}, c{nullptr};
  auto solid = [](CBitmap& bitmap, unsigned rgb) {
    const std::vector<unsigned> bits(16 * 16, rgb);
    ASSERT_TRUE(bitmap.CreateBitmap(16, 16, 1, 32, bits.data()));
  };
  CBitmap red, green;
  solid(red, 0xE02020);
  solid(green, 0x20C040);
  PictureView view;
  view.handlers = {{"Cube", std::make_shared<OvPlot::Cube3DHandler>(&a, &helper)},
                   {"Second", std::make_shared<OvPlot::Cube3DHandler>(&b, &helper)},
                   {"Third", std::make_shared<OvPlot::Cube3DHandler>(&c, &helper)}};
  view.pictures = {{"Cube", &red}, {"Third", &green}};
  auto dialog = std::make_unique<OvSettingsDialog>();
  // The nodes without a picture of their own have the common one, first.
  EXPECT_EQ(dialog->GetPictures().GetImageCount(), 1);
  dialog->ShowDialog(&view, "");
  auto& tree = dialog->GetTree();
  EXPECT_EQ(dialog->GetPictures().GetImageCount(), 3);
  cairo_surface_t* image = RenderedDialog(driver, *dialog, "settings-tree");
  ASSERT_NE(image, nullptr);
  CRect treeRect;
  tree.GetWindowRect(&treeRect);
  dialog->ScreenToClient(&treeRect);
  const std::map<std::string, std::pair<int, unsigned>> expected = {
      {"Cube", {1, 0xE02020}}, {"Second", {-1, 0}}, {"Third", {2, 0x20C040}}};
  for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i)) {
    const std::string text = tree.GetItemText(i).GetString();
    SCOPED_TRACE(text);
    int index = 0, selected = 0;
    ASSERT_TRUE(tree.GetItemImage(i, index, selected));
    EXPECT_EQ(index, expected.at(text).first);
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(i, &label, TRUE));
    label.OffsetRect(treeRect.left, treeRect.top);
    const unsigned beside = PixelAt(image, label.left - 8, label.top + label.Height() / 2);
    if (expected.at(text).first > 0) EXPECT_EQ(beside, expected.at(text).second);
    else EXPECT_NE(beside, 0xE02020u);
  }
  cairo_surface_destroy(image);
  dialog->ClearPropertiesHandler();
  EXPECT_EQ(dialog->GetPictures().GetImageCount(), 1);
}

}  // namespace
