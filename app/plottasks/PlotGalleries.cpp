/*
 * Fills the drop-down galleries from the active model's component count and type, and opens the
 * plot of a chosen item. A fill runs from StartFill, which empties the collection and reads the
 * count, through the Add helpers to FinishFill, which hands the collection over and sets the size.
 * An item holds its plot as names and component numbers, and Open turns these into data requests
 * when it is clicked. The collection is made on the first fill and reused afterwards; ModelChanged
 * starts a refill.
 */
#include "app/plottasks/PlotGalleries.h"

#include <algorithm>
#include <memory>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/CommandOutlets.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "model/projection/ProjectionModel.h"
#include "platform/classlib/AppModule.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/toolkit/commandbars/XTPMDIFrameWnd.h"
#include "platform/window/CWinApp.h"

namespace {

// Images of the PNG strip 189 (37 icons of 32 x 32) the items show.
enum GalleryImage { kScoresVsScores = 0, kLoadingsVsNum = 1, kLoadingsVsLoadings = 3, kTVsU = 8, kScoresVsNum = 10,
                    kGallery3D = 26 };
constexpr int kGalleryIconCount = 37;
constexpr int kGalleryItemWidth = 72;

// Returns a reference to the static pointer, so SetCommandBars can assign through it.
CXTPCommandBars*& GalleryCommandBars() {
  static CXTPCommandBars* bars = nullptr;
  return bars;
}

// Bars that were set explicitly win over the main window's. The result is null if the main window
// is not a CXTPMDIFrameWnd.
CXTPCommandBars* GalleryBars() {
  if (GalleryCommandBars() != nullptr) return GalleryCommandBars();
  auto* frame = dynamic_cast<CXTPMDIFrameWnd*>(AfxGetMainWnd());
  return frame != nullptr ? frame->GetCommandBars() : nullptr;
}

// The caller owns the request until it hands it to a series, and must check for null.
OzProjectData* GalleryRequest(const char* name, int component) {
  OzProjectData* request = OzProjectDataRegistry::Instance().Create(name);
  if (request != nullptr) request->miComponent1 = component;
  return request;
}

// The shared pointer keeps the model alive while a fill reads it; baseType stays 0 without an
// active model.
struct GalleryModel {
  std::shared_ptr<OzmiraModel> model;
  int baseType = 0;
};

GalleryModel GalleryActiveModel() {
  GalleryModel active;
  OzmiraProject* project = GetCurrentProject(false);
  active.model = project != nullptr ? project->GetActiveModel() : nullptr;
  // Only the low four bits count, so types 0x12 and 0x02 both give base type 2.
  if (active.model != nullptr) active.baseType = active.model->GetModelType(false) & 0x0F;
  return active;
}

bool GalleryHasUScores(int baseType) { return baseType == 2 || baseType == 4 || baseType == 8; }

}  // namespace

// A null zName is stored as an empty string with component -1, whatever zComponent says. Open
// tells 3D from 2D items by that empty string.
PlotGalleryItem::PlotGalleryItem(const char* caption, const char* title_, const char* xName_, int xComponent_,
                                 const char* yName_, int yComponent_, const char* zName_, int zComponent_)
    : title(title_),
      xName(xName_),
      xComponent(xComponent_),
      yName(yName_),
      yComponent(yComponent_),
      zName(zName_ != nullptr ? zName_ : ""),
      zComponent(zName_ != nullptr ? zComponent_ : -1) {
  SetCaption(caption);
}

// Takes one of three routes: a zName gives a 3D series, a yName that is not one of the loading
// names goes to ShowVectorPlot, and the loadings get their series built here, with a second group
// for some model types.
void PlotGalleryItem::Open() const {
  OzmiraWaitPopup wait("Please wait while the plot is being created.", true);
  if (!zName.IsEmpty()) {
    auto series = std::make_unique<OzDataSeries>(OzDataSeries::Default, nullptr);
    OzProjectData* x = GalleryRequest(xName, xComponent);
    OzProjectData* y = GalleryRequest(yName, yComponent);
    OzProjectData* z = GalleryRequest(zName, zComponent);
    // None of the requests belongs to the series yet, so all three are deleted here; deleting a
    // null pointer does nothing.
    if (x == nullptr || y == nullptr || z == nullptr) {
      delete x;
      delete y;
      delete z;
      return;
    }
    series->SetXAxisSeries(0, x);
    series->AddSeries(y, 0);
    series->SetAxis3DSeries(z);
    // release() gives up ownership, so the series is not freed when this function returns.
    ShowCommandDataSeries3D(series.release(), title);
    return;
  }
  // These names match the ones LoadingsControlGallery::Fill passes. A further loadings name used
  // there must be added here too, or its items take the ShowVectorPlot route.
  if (yName != "p" && yName != "WStar" && yName != "WStarC") {
    ShowVectorPlot(yName, xName, xComponent, yComponent, title, OzDataSeries::NotSet);
    return;
  }
  auto series = std::make_unique<OzDataSeries>(OzDataSeries::Default, nullptr);
  OzProjectData* x = GalleryRequest(xName, xComponent);
  OzProjectData* y = GalleryRequest(yName, yComponent);
  if (x == nullptr || y == nullptr) {
    delete x;
    delete y;
    return;
  }
  series->SetXAxisSeries(0, x);
  series->AddSeries(y, 0);
  const int baseType = GalleryActiveModel().baseType;
  // The Y loadings are drawn with the X loadings.
  if (xComponent >= 1 && (baseType == 2 || baseType == 4)) {
    // Plots against Num have x component 0 and do not get here. For components 1 and 2, group 1
    // gets c of component 1 on x and of component 2 on y, in step with group 0.
    series->SetXAxisSeries(1, GalleryRequest("c", xComponent));
    series->AddSeries(GalleryRequest("c", yComponent), 1);
  }
  ShowCommandDataSeries(series.release(), title);
}

// ---- PlotControlGallery --------------------------------------------------------

PlotControlGallery::PlotControlGallery() {
  SetControlSize(CSize(298, 280));
  // The lambda holds a bare this, so the connection must not outlive the gallery. The call is
  // virtual and reaches the derived gallery's Fill.
  m_connection = ApplicationSignals::Instance().ModelChanged.connect([this] { Fill(); });
}

PlotControlGallery::~PlotControlGallery() {
  // Disconnecting first keeps a model change from starting a fill on a collection that is being
  // released.
  m_connection.disconnect();
  if (m_collection != nullptr) m_collection->InternalRelease();
}

void PlotControlGallery::SetCommandBars(CXTPCommandBars* bars) { GalleryCommandBars() = bars; }

void PlotControlGallery::OnClick(BOOL, CPoint) {
  // The cast gives null for labels, so a click on one opens nothing.
  if (auto* item = dynamic_cast<PlotGalleryItem*>(GetItem(GetSelectedItem()))) item->Open();
}

// Creates the collection and its images once but empties it on each call. components is written
// only when the result is true.
bool PlotControlGallery::StartFill(int& components) {
  if (m_collection == nullptr) {
    m_collection = CXTPControlGalleryItems::CreateItems(GalleryBars(), GetID());
    m_collection->SetItemSize(CSize(kGalleryItemWidth, 56));
    CXTPGraphicBitmapPng strip;
    if (strip.LoadFromResource(AfxGetResourceHandle(), 189)) {
      // The image manager keeps nothing under id 0 (a slot without a
      // command): the strip's image n is kept as n + 1.
      UINT ids[kGalleryIconCount];
      // Image 8 (kTVsU), for example, is kept under id 9; Add applies the same shift when it names
      // an image.
      for (int i = 0; i < kGalleryIconCount; ++i) ids[i] = static_cast<UINT>(i + 1);
      m_collection->GetImageManager()->SetIcons(strip, ids, kGalleryIconCount, CSize(32, 32));
    }
  }
  m_collection->RemoveAll();
  const GalleryModel active = GalleryActiveModel();
  if (active.model == nullptr) {
    // Hands over the emptied collection, so no items of a former model stay on show.
    SetItems(m_collection);
    return false;
  }
  components = OzmiraModelUtilities::GetComponents(active.model->GetModel());
  return true;
}

void PlotControlGallery::FinishFill(int components, int height) {
  SetItems(nullptr);
  SetItems(m_collection);
  // Below four components the width follows the count: 2 components give 2 x 72 = 144 pixels. From
  // 4 on it stays at 288, which is four items of 72.
  SetControlSize(CSize(components < 4 ? kGalleryItemWidth * components : 288, height));
}

// image is the index in the strip, and image + 1 the id StartFill stored it under. An item the
// model has too few components for can be added disabled instead of being left out.
CXTPControlGalleryItem* PlotControlGallery::Add(const char* caption, const char* title, const char* xName,
                                                int xComponent, const char* yName, int yComponent,
                                                const char* zName, int zComponent, int image, bool enabled) {
  CXTPControlGalleryItem* item = m_collection->AddItem(
      new PlotGalleryItem(caption, title, xName, xComponent, yName, yComponent, zName, zComponent), image + 1);
  item->SetEnabled(enabled ? TRUE : FALSE);
  return item;
}

void PlotControlGallery::Label(const char* caption) { m_collection->AddLabel(caption); }

// With a = 2 this adds "Comp 1" and "Comp 2"; with a = 5 it adds "Comp 1" to "Comp 3" and "Other"
// for component 4. With a = 0 "Comp 1" is still there, but disabled.
void PlotControlGallery::AddVersusNum(const char* label, const char* title, const char* name, int a, int image) {
  const int k = std::min(a, 3);
  Label(label);
  Add("Comp 1", title, "Num", 0, name, 1, nullptr, -1, image, a > 0);
  CString caption;
  for (int i = 2; i <= k; ++i) {
    caption.Format("Comp %d", i);
    Add(caption, title, "Num", 0, name, i, nullptr, -1, image);
  }
  if (a > k) Add("Other", title, "Num", 0, name, k + 1, nullptr, -1, image);
}

// The lower component goes on the x axis. With a = 3 the items are 1 vs. 2, 1 vs. 3 and 2 vs. 3; a
// larger a adds "Other" with 1 against 4. With a below 2 the first item is disabled.
void PlotControlGallery::AddPairs(const char* label, const char* title, const char* name, int a, int image) {
  const int k = std::min(a, 3);
  Label(label);
  Add("Comp 1 vs. 2", title, name, 1, name, 2, nullptr, -1, image, a > 1);
  CString caption;
  for (int i = 3; i <= k; ++i)
    for (int j = 1; j < i; ++j) {
      caption.Format("Comp %d vs. %d", j, i);
      Add(caption, title, name, j, name, i, nullptr, -1, image);
    }
  if (k < a) Add("Other", title, name, 1, name, k + 1, nullptr, -1, image);
}

// The size and style are set before the control joins the bar. The gallery has no collection until
// its first Fill.
PlotControlGallery* AddPlotGallery(CXTPPopupBar* bar, bool scores) {
  if (bar == nullptr) return nullptr;
  PlotControlGallery* gallery = scores ? static_cast<PlotControlGallery*>(new ScoresControlGallery)
                                       : static_cast<PlotControlGallery*>(new LoadingsControlGallery);
  gallery->SetControlSize(CSize(298, 280));
  gallery->SetResizable(TRUE, TRUE);
  gallery->SetStyle(xtpButtonIconAndCaptionBelow);
  bar->GetControls()->Add(gallery, scores ? 32891 : 32885);
  return gallery;
}

// ---- Scores --------------------------------------------------------------------

IMPLEMENT_DYNCREATE(ScoresControlGallery, CXTPControlGallery)

ScoresControlGallery::ScoresControlGallery() = default;

// Copies what the toolkit's gallery knows; m_collection is not carried over, so a new copy makes
// its own at its first fill.
void ScoresControlGallery::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControlGallery::Copy(from, recursive);
}

void ScoresControlGallery::Fill() {
  int a = 0;
  if (!StartFill(a)) return;
  // StartFill has found an active model, so active.model is used below without another check.
  const GalleryModel active = GalleryActiveModel();
  const int k = std::min(a, 3);
  const char* title = "Scores";
  CString caption;

  AddVersusNum("Scores vs. Num", title, "t", a, kScoresVsNum);
  AddPairs("Scores vs. Scores", title, "t", a, kScoresVsScores);

  const bool tu = GalleryHasUScores(active.baseType);
  if (tu) {
    // This section is limited by the model's own component count, since a includes the orthogonal
    // components.
    const int p = active.model->GetModel() != nullptr ? active.model->GetModel()->GetComponents() : 0;
    Label("t Scores vs. u Scores");
    Add("Comp 1", title, "t", 1, "u", 1, nullptr, -1, kTVsU, p > 0);
    for (int i = 2; i <= std::min(p, 3); ++i) {
      caption.Format("Comp %d", i);
      Add(caption, title, "t", i, "u", i, nullptr, -1, kTVsU);
    }
    if (p > k) Add("Other", title, "t", k + 1, "u", k + 1, nullptr, -1, kTVsU);
  }

  Label("Scores 3D");
  // With three or more components all axes show scores. With two, Num takes the x axis and the
  // components go on y and z; with fewer, that item is disabled.
  if (a > 2) Add("1 - 2 - 3", title, "t", 1, "t", 2, "t", 3, kGallery3D, a >= 2);
  else Add("1 - 2 - Num", title, "Num", 0, "t", 1, "t", 2, kGallery3D, a >= 2);
  if (a >= 4) Add("2 - 3 - 4", title, "t", 2, "t", 3, "t", 4, kGallery3D);
  if (a > 5) Add("Other", title, "t", 3, "t", 4, "t", 5, kGallery3D);

  // The height is 76 pixels per section: 228 for three and 304 with the t against u section.
  FinishFill(a, tu ? 304 : 228);
}

// ---- Loadings ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(LoadingsControlGallery, CXTPControlGallery)

LoadingsControlGallery::LoadingsControlGallery() = default;

void LoadingsControlGallery::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControlGallery::Copy(from, recursive);
}

void LoadingsControlGallery::Fill() {
  int a = 0;
  if (!StartFill(a)) return;
  const GalleryModel active = GalleryActiveModel();
  // The test for no rows must come first, because front() may not be called on an empty container.
  const bool hasY = !active.model->GetYVariables().empty() && !active.model->GetYVariables().front().empty();
  // Base type 8 shows p even if the model has Y variables.
  const char* name2D = hasY && active.baseType != 8 ? "WStar" : "p";
  const char* name3D = hasY && active.baseType != 8 ? "WStarC" : "p";
  const char* title = "Loadings";

  AddVersusNum("Loadings vs. Num", title, name2D, a, kLoadingsVsNum);
  AddPairs("Loadings vs. Loadings", title, name2D, a, kLoadingsVsLoadings);

  Label("Loadings 3D");
  if (a > 2) Add("1 - 2 - 3", title, name3D, 1, name3D, 2, name3D, 3, kGallery3D);
  else Add("1 - 2 - Num", title, "Num", 0, name3D, 1, name3D, 2, kGallery3D, a == 2);
  if (a > 3) Add("2 - 3 - 4", title, name3D, 2, name3D, 3, name3D, 4, kGallery3D);
  if (a > 5) Add("Other", title, name3D, 3, name3D, 4, name3D, 5, kGallery3D);

  FinishFill(a, 228);
}
