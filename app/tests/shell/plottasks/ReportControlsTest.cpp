// The Report tab's label and colour-by controls on the linnerud project:
// what they list, and what a choice stores in the document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/OzmiraDoc.h"
#include "app/plottasks/ReportControls.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "app/core/CurrentDocument.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/templates/TemplateConfiguration.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"
#include "platform/window/CWnd.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"

namespace {

class ReportControlsTest : public plotwindowtest::PlotWindowTest {};

TEST_F(ReportControlsTest, ColorByListsTheDocumentChoicesAndStoresThePick) {
  ReportColorByComboBox combo;
  EXPECT_EQ(combo.GetCount(), 0);  // empty until the model changes
  ApplicationSignals::Instance().ModelChanged();
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  ASSERT_NE(document, nullptr);
  OzmiraProject* project = GetCurrentProject(false);
  ASSERT_NE(project, nullptr);
  const int k = static_cast<int>(project->GetObservationIDLabels().size());
  const std::vector<CString>& names = project->GetVariableNameList();
  ASSERT_EQ(combo.GetCount(), 2 + (k - 1) + static_cast<int>(names.size()));
  EXPECT_EQ(std::string(combo.GetLBText(0)), "Default");
  EXPECT_EQ(combo.GetItemNumber(0), 0);
  EXPECT_EQ(std::string(combo.GetLBText(1)), "None");
  EXPECT_EQ(combo.GetItemNumber(1), -1);
  const int last = combo.GetCount() - 1;
  EXPECT_EQ(std::string(combo.GetLBText(last)), std::string(names.back()));
  EXPECT_EQ(combo.GetItemNumber(last), k + static_cast<int>(names.size()) - 1);

  combo.SetCurSel(last);
  combo.OnExecute();
  const ColorBySettings& chosen = document->GetTemplateConfiguration().colorBy;
  EXPECT_EQ(chosen.type, ColorBySettings::ByColumn);
  EXPECT_EQ(chosen.index, k + static_cast<int>(names.size()) - 1);
  EXPECT_EQ(std::string(chosen.value), std::string(names.back()));
  combo.SetCurSel(1);
  combo.OnExecute();
  EXPECT_EQ(document->GetTemplateConfiguration().colorBy.type, ColorBySettings::NoColor);
  // The list selects the document's choice when it is refilled, and its
  // menu on the ribbon checks that choice: "None" too, which names no
  // column.
  CWnd owner;
  ASSERT_TRUE(owner.Create(nullptr, "owner", 0, CRect(0, 0, 40, 30), nullptr, 0));
  auto checkedEntry = [&] {
    driver.ChoosePopupCommand(0);
    combo.TrackEntriesMenu(10, 10, &owner);
    std::string checked;
    if (!driver.PopupMenus().empty())
      for (const std::string& item : driver.PopupMenus().back())
        if (item.size() > 8 && item.compare(item.size() - 8, 8, " checked") == 0) checked += item.substr(0, item.find('#'));
    return checked;
  };
  combo.Refill();
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(checkedEntry(), "None");
  combo.SetCurSel(last);
  combo.OnExecute();
  combo.Refill();
  EXPECT_EQ(combo.GetCurSel(), last);
  EXPECT_EQ(checkedEntry(), std::string(names.back()));
  owner.DestroyWindow();
}

TEST_F(ReportControlsTest, LabelChoicesChangeTheDocumentOnlyWhenTheyDiffer) {
  ReportLabelComboBox combo;
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  ASSERT_NE(document, nullptr);
  // "None" under the observation labels stores column 0.
  const bool wasNone = OzmiraDoc::GetObservationLabelIndex(document) == 0;
  EXPECT_EQ(combo.ChooseLabel(-1), !wasNone);
  EXPECT_EQ(OzmiraDoc::GetObservationLabelIndex(document), 0);
  // The label already in effect changes nothing.
  EXPECT_FALSE(combo.ChooseLabel(-1));
  // Observation ID column 1.
  EXPECT_TRUE(combo.ChooseLabel(-2));
  EXPECT_EQ(document->GetObservationLabelSettings().idColumn, 1);
  const std::string text = combo.GetListBoxText().GetString();
  const std::string first = GetCurrentProject(false)->GetObservationIDLabels().front().GetString();
  EXPECT_EQ(text.substr(0, first.size() + 1), first + ";");
  // Variable labels off.
  if (OzmiraDoc::GetVariableLabelIndex(document) != 0) {
    EXPECT_TRUE(combo.ChooseLabel(1));
  }
  EXPECT_EQ(document->GetVariableLabelSettings().idColumn, 0);
  EXPECT_EQ(combo.GetListBoxText().Right(5), " None");
  // A variable ID row is the label of the variable profiles too.
  EXPECT_TRUE(combo.ChooseLabel(2));
  EXPECT_EQ(document->GetVariableLabelSettings().idColumn, 1);
  EXPECT_EQ(document->GetXAxisLabel(), 1);
  // "Configure..." is the dialog's, not a label.
  EXPECT_FALSE(combo.ChooseLabel(1000));
}

TEST_F(ReportControlsTest, TheLabelGalleryPicksTheDocumentLabels) {
  ReportLabelComboBox combo;
  ApplicationSignals::Instance().ProjectOpened();
  CXTPCommandBar* drop = combo.GetCommandBar();
  ASSERT_NE(drop, nullptr);
  ASSERT_GT(drop->GetControls()->GetCount(), 0);
  auto* gallery = dynamic_cast<CXTPControlGallery*>(drop->GetControls()->GetAt(0));
  ASSERT_NE(gallery, nullptr);
  // Observation ID column 1 is the gallery item with id -2.
  int column1 = -1, configure = -1;
  for (int i = 0; i < gallery->GetItemCount(); ++i) {
    if (gallery->GetItem(i)->GetID() == -2) column1 = i;
    if (gallery->GetItem(i)->GetID() == 1000) configure = i;
  }
  ASSERT_GE(column1, 0);
  EXPECT_EQ(configure, gallery->GetItemCount() - 1);
  gallery->SetSelectedItem(column1);
  combo.OnExecute();
  EXPECT_EQ(GetOrCreateCurrentDocument()->GetObservationLabelSettings().idColumn, 1);
  // The user's pick in the drop-down (a click, or Return on the
  // highlighted item) is the box's choice: "None" takes the labels away.
  int none = -1;
  for (int i = 0; i < gallery->GetItemCount(); ++i)
    if (gallery->GetItem(i)->GetID() == -1) none = i;
  ASSERT_GE(none, 0);
  EXPECT_TRUE(gallery->ChooseEntry(none));
  EXPECT_EQ(GetOrCreateCurrentDocument()->GetObservationLabelSettings().idColumn, 0);
  EXPECT_TRUE(gallery->ChooseEntry(column1));
  EXPECT_EQ(GetOrCreateCurrentDocument()->GetObservationLabelSettings().idColumn, 1);
}

// The label cuts the report's label dialog stores in the document are
// those of every plot made after it; the column stays the default, which
// reads the document's column when it is asked.
TEST_F(ReportControlsTest, ANewPlotCutsItsLabelsAsTheDocumentDoes) {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  ASSERT_NE(document, nullptr);
  document->GetObservationLabelSettings() = LabelSettings{3, 2, 1};
  document->GetVariableLabelSettings() = LabelSettings{2, -1, -1};
  const OzDataSeries series(OzDataSeries::Scatter, nullptr);
  EXPECT_EQ(series.ObservationLabelChoice, (LabelChoice{3, 2, -1}));
  EXPECT_EQ(series.VariableLabelChoice, (LabelChoice{2, -1, -1}));
  EXPECT_EQ(std::string(ApplyLabelLimit("ABCDEF", series.ObservationLabelChoice)), "CD");
  document->GetObservationLabelSettings() = LabelSettings();
  document->GetVariableLabelSettings() = LabelSettings();
}

}  // namespace
