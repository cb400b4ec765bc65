/*
 * Owns one plot and stands between it and the windows around it: it reads values under a pixel,
 * marks points, prints, exports pictures, and loads and saves named settings. Listeners are held
 * as raw pointers in both directions, so a listener and its PlotInfo each clear the other's link
 * when destroyed. The Format overrides fill the inherited label data and then pass it to the
 * listeners. Settings go through a PlotSettingsHandler that may be shared with other plots: a
 * method first points it at a configuration, then asks it for a section that the plot reads or
 * writes.
 */
#include "plot/info/PlotInfo.h"

#include <unistd.h>

#include <algorithm>
#include <boost/signals2/signal.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/classlib/CFile.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot3D.h"
#include "plot/plots/PlotTrigContour.h"
#include "plot/views/PlotSettingsHandler.h"
#include "plot/window/PlotWindowHelpers.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/images/DibImages.h"

struct PlotInfo::Signals {
  // Fired by SavePlotSettings after a successful save, with the configuration the handler then
  // names.
  boost::signals2::signal<void(std::string)> settingsSaved;
};

struct PlotInfo::BuiltInLook {
  // The section in plot is created from this document, so the document is declared first: members
  // are destroyed in reverse order, and the section goes before it.
  XMLSection document;
  std::unique_ptr<ConfigurationSection> plot;
  int type = -1;
};

namespace {

constexpr unsigned kFailedToFetch = 12426;
constexpr unsigned kCouldNotSave = 12427;

void Warn(const char* text) { ::OvMessageBox(nullptr, text, nullptr, MB_OK | MB_ICONWARNING); }

CString LowerExtension(const CString& path) {
  const std::string text = path.str();
  const auto slash = text.find_last_of("/\\");
  const auto dot = text.rfind('.');
  // A dot in a folder name does not count: "a.b/plot" has no extension, while "a.b/Plot.PNG" gives
  // "png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return CString();
  CString ext(text.substr(dot + 1));
  ext.MakeLower();
  return ext;
}

CString TitleOr(const CString& title, const char* fallback) { return title.IsEmpty() ? CString(fallback) : title; }

// A temporary file beside path with the given lower-case extension, so that
// a picture is written whole before it replaces an older file.
std::string SiblingTemp(const CString& path, const char* ext) {
  // For "plot.svg" and process 123 this is "plot.svg.part-123.svg". The process id keeps two
  // running programs apart, and the extension must come last because the chart picks the format by
  // it.
  return path.str() + ".part-" + std::to_string(::getpid()) + "." + ext;
}

}  // namespace

// ---- PlotInfoListener ----

PlotInfoListener::PlotInfoListener(const PlotInfoListener& other) { Connect(other.m_info); }

PlotInfoListener& PlotInfoListener::operator=(const PlotInfoListener& other) {
  // The target leaves its former PlotInfo and registers with the other's by itself; sharing the
  // pointer alone would bring it no notifications.
  if (this != &other) Connect(other.m_info);
  return *this;
}

PlotInfoListener::~PlotInfoListener() { Disconnect(false); }

void PlotInfoListener::Connect(PlotInfo* info) {
  // Connecting again to the same PlotInfo changes nothing; a null ends up disconnected.
  if (info == m_info) return;
  Disconnect(false);
  if (!info) return;
  m_info = info;
  info->ConnectListener(this);
}

void PlotInfoListener::Disconnect(bool infoGone) {
  // With infoGone set the PlotInfo is no longer called, and the pointer is just dropped.
  if (!infoGone && m_info) m_info->DisconnectListener(this);
  m_info = nullptr;
}

// ---- PlotInfo ----

PlotInfo::PlotInfo() : BasePropertyPageHelper(0), m_signals(std::make_unique<Signals>()) {}

PlotInfo::~PlotInfo() {
  // The links are cleared directly, because Disconnect would erase from the list while it is being
  // walked. A listener that lives longer then finds null and does not call back into this object.
  for (PlotInfoListener* listener : m_listeners) listener->m_info = nullptr;
  m_listeners.clear();
  if (m_plot) {
    m_plot->Destroy();
    delete m_plot;
    m_plot = nullptr;
  }
}

bool PlotInfo::Update() {
  try {
    UpdatePlot();
  } catch (const Exception& e) {
    // An exception without a reason fails quietly: no message, but still false.
    if (!e.Why().IsEmpty()) ::OvMessageBox(nullptr, e.Why(), nullptr, MB_OK);
    return false;
  }
  // Follows a successful UpdatePlot, so the look is taken from a finished plot.
  KeepBuiltInLook();
  return BasePropertyPageHelper::Update();
}

void PlotInfo::KeepBuiltInLook() {
  auto* plot = dynamic_cast<Plot2D*>(m_plot);
  if (plot == nullptr) return;
  const int type = static_cast<int>(plot->GetType());
  // One look is kept per plot type. Later updates of the same type must not replace it, or
  // settings loaded in the meantime would pass for the built-in look.
  if (m_builtInLook && m_builtInLook->type == type) return;
  auto look = std::make_unique<BuiltInLook>();
  look->plot.reset(look->document.CreateSubSection("Plot"));
  if (!look->plot) return;
  look->type = type;
  plot->SaveLookAside(*look->plot);
  // Stored as the last step, so an exception while saving the look leaves the former one in place.
  m_builtInLook = std::move(look);
}

void PlotInfo::ConnectListener(PlotInfoListener* listener) {
  if (!listener) return;
  // A listener that is already in the list is not added twice, so it gets one call per change and
  // one removal is enough.
  if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    m_listeners.push_back(listener);
}

void PlotInfo::DisconnectListener(PlotInfoListener* listener) {
  auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (it != m_listeners.end()) m_listeners.erase(it);
}

void PlotInfo::UpdateInfoLabelDataListeners() {
  // The copy keeps the walk valid when the list changes, but its pointers are raw: a listener must
  // not destroy another one during the call.
  const auto listeners = m_listeners;  // a listener may disconnect itself
  for (PlotInfoListener* listener : listeners) listener->UpdateInfoLabelData(GetInfoLabelData());
}

void PlotInfo::UpdateMarkValuesListeners(const std::vector<std::pair<int, int>>& points) {
  const auto listeners = m_listeners;
  for (PlotInfoListener* listener : listeners) listener->OnMarkValues(points);
}

CString PlotInfo::FormatIndexVectorData(const Plot2D* plot, const std::vector<std::pair<int, int>>& points) {
  // The base class fills the label data and returns the brief text. Listeners are told afterwards,
  // so they see the new lines, including those the brief text leaves out. The other four overrides
  // work the same way.
  CString text = InfoLabelFormatter::FormatIndexVectorData(plot, points);
  UpdateInfoLabelDataListeners();
  return text;
}

CString PlotInfo::FormatIndexVector(const Plot2D* plot, const std::vector<OvPlotIndexData>& points) {
  CString text = InfoLabelFormatter::FormatIndexVector(plot, points);
  UpdateInfoLabelDataListeners();
  return text;
}

CString PlotInfo::Format(const Plot2D* plot, int series, int point) {
  CString text = InfoLabelFormatter::Format(plot, series, point);
  UpdateInfoLabelDataListeners();
  return text;
}

CString PlotInfo::Format(const Plot3D* plot, const CPoint& pixel) {
  CString text = InfoLabelFormatter::Format(plot, pixel);
  UpdateInfoLabelDataListeners();
  return text;
}

CString PlotInfo::FormatTrigContour(const PlotTrigContour* plot, const CPoint& pixel) {
  CString text = InfoLabelFormatter::FormatTrigContour(plot, pixel);
  UpdateInfoLabelDataListeners();
  return text;
}

bool PlotInfo::GetValue(const CPoint& pixel, CString* out, bool brief) const {
  if (const auto* plot2D = dynamic_cast<const Plot2D*>(m_plot)) return Get2DValue(plot2D, pixel, out, brief);
  // The mixture plot is tested before Plot3D, which it also is; the other way round its three
  // components would never be shown.
  if (const auto* trig = dynamic_cast<const PlotTrigContour*>(m_plot)) return GetTrigValue(trig, pixel, out, brief);
  if (const auto* plot3D = dynamic_cast<const Plot3D*>(m_plot)) return Get3DValue(plot3D, pixel, out, brief);
  if (out) out->Empty();
  return false;
}

namespace {
constexpr double kMissing = -99;

// "name = value" with three digits, or "name = --" for a missing value.
CString NamedValue(const CString& name, double value) {
  CString text;
  if (value == kMissing) text.Format("%s = --", name.GetString());
  else text.Format("%s = %.3g", name.GetString(), value);
  return text;
}
}  // namespace

bool PlotInfo::Get3DValue(const Plot3D* constPlot, const CPoint& pixel, CString* out, bool brief) const {
  auto* plot = const_cast<Plot3D*>(constPlot);
  double x = 0, y = 0, z = 0;
  if (!plot->GetCoord(pixel, x, y, z)) {
    if (out) out->Empty();
    return false;
  }
  // A null out merely asks whether the pixel lies on coordinates. The 2D and mixture versions
  // follow the same rule, and all three empty the text on failure.
  if (!out) return true;
  const CString zName = TitleOr(plot->GetZAxis(), "Z");
  // Brief gives "Z = 1.5"; the full form gives "[X = 1] [Y = 2] [Z = 1.5]", with the axis titles
  // where they are set.
  if (brief) {
    *out = NamedValue(zName, z);
    return true;
  }
  *out = "[" + NamedValue(TitleOr(plot->GetXAxis(), "X"), x) + "] [" + NamedValue(TitleOr(plot->GetYAxis(), "Y"), y) +
         "] [" + NamedValue(zName, z) + "]";
  return true;
}

bool PlotInfo::GetTrigValue(const PlotTrigContour* constPlot, const CPoint& pixel, CString* out, bool brief) const {
  auto* plot = const_cast<PlotTrigContour*>(constPlot);
  double x1 = 0, x2 = 0, x3 = 0, z = 0;
  if (!plot->GetTrigCoord(pixel, x1, x2, x3, z)) {
    if (out) out->Empty();
    return false;
  }
  if (!out) return true;
  const CString zName = TitleOr(plot->GetZAxis(), "Z");
  if (brief) {
    out->Format("%s = %.3g", zName.GetString(), z);
    return true;
  }
  auto name = [](const char* title, const char* fallback) { return TitleOr(CString(title ? title : ""), fallback); };
  // The names are temporaries, and the pointers from GetString live until this whole call ends, so
  // they may be used here but not kept.
  out->Format("[%s = %.3g] [%s = %.3g] [ %s = %.3g] [ %s = %.3g]", name(plot->GetX1Axis(), "X1").GetString(), x1,
              name(plot->GetX2Axis(), "X2").GetString(), x2, name(plot->GetX3Axis(), "X3").GetString(), x3,
              zName.GetString(), z);
  return true;
}

bool PlotInfo::Get2DValue(const Plot2D* constPlot, const CPoint& pixel, CString* out, bool brief) const {
  Plot2D* plot = const_cast<Plot2D*>(constPlot);
  double x = 0, y = 0;
  if (!plot->GetCoord(pixel, x, y)) {
    if (out) out->Empty();
    return false;
  }
  if (!out) return true;
  // The brief form uses "x" and "y" even when the axes have titles, which keeps the text short.
  const CString xName = brief ? CString("x") : TitleOr(plot->GetXAxis(), "x");
  const CString yName = brief ? CString("y") : TitleOr(plot->GetYAxis(), "y");
  CString xText, yText;
  if (plot->IsXAxisTime())
    xText = plot->GetFormattedTime(x);
  else
    xText.Format("%g", x);
  yText.Format("%g", y);
  *out = xName + " = " + xText + ", " + yName + " = " + yText;
  return true;
}

void PlotInfo::MarkValues(MarkType type, const std::vector<std::pair<int, int>>& points) {
  auto* plot = dynamic_cast<Plot2D*>(m_plot);
  if (!plot) return;
  // Updates stay off while marks are cleared and added, and are switched on again after the last
  // change.
  plot->SetUpdatePlot(false, false);
  if (type == Replace) {
    plot->ClearMarkedPoints(-1);
    plot->AddMarkedPoints(0, points);
    UpdateMarkValuesListeners(points);
  } else if (type == Intersect) {
    std::vector<std::pair<int, int>> marked;
    // The present marks are read before they are cleared. With (1,2) and (1,3) marked and (1,3)
    // and (2,1) given, only (1,3) remains; the result keeps the order of the given points.
    plot->GetMarkedPoints(0, marked);
    const std::set<std::pair<int, int>> already(marked.begin(), marked.end());
    std::vector<std::pair<int, int>> kept;
    std::copy_if(points.begin(), points.end(), std::back_inserter(kept),
                 [&](const std::pair<int, int>& p) { return already.count(p) != 0; });
    plot->ClearMarkedPoints(-1);
    plot->AddMarkedPoints(0, kept);
    UpdateMarkValuesListeners(kept);
  } else {
    plot->AddMarkedPoints(0, points);
    // Here listeners get the points just added, not the whole set of marks; in the two other cases
    // they get the complete new set.
    UpdateMarkValuesListeners(points);
  }
  plot->SetUpdatePlot(true, false);
}

void PlotInfo::Print(HDC dc, const CRect& rect, FileFormat format) {
  if (!m_plot) return;
  m_plot->Print(dc, rect, format);
  // Comes after the plot, so whatever it draws lies on top.
  Draw(dc, rect);
}

void PlotInfo::DrawToDC(CDC& dc, const CRect& rect) const {
  // The notice has a band of its own at the bottom, as on a printed page:
  // drawn over the chart's corner, a small picture's notice ran across the
  // horizontal axis title.
  CRect plotRect = rect;
  LOGFONT font;
  CString notice;
  if (m_showNotice) {
    OvPlot::CreateFontA(dc.GetSafeHdc(), "Arial", 7, font);
    notice = CustomCopyrightNotice();
    // This first call supplies the height of the notice; the one after the print passes true and
    // the same full rectangle. A notice 12 high in a picture from 0 to 300 leaves the plot 0 to
    // 288.
    const CSize size = OvPlot::DisplayCopyrightNotice(dc, rect, font, false, false, notice);
    // In a picture lower than the notice the plot's height becomes zero instead of negative.
    plotRect.bottom = std::max(plotRect.top, plotRect.bottom - size.cy);
  }
  // Printing does not change the plot; the handle's operations are not const.
  const_cast<PlotInfo*>(this)->Print(dc.GetSafeHdc(), plotRect, 2);
  if (m_showNotice) OvPlot::DisplayCopyrightNotice(dc, rect, font, true, false, notice);
}

void* PlotInfo::CreateDIB() const {
  if (!m_plot) return nullptr;
  CWnd* window = CWnd::FromHandle(const_cast<Plot*>(m_plot)->GetPlotWnd());
  // The caller takes over the returned handle; SavePlot releases it with GlobalFree.
  return OvPlot::DrawWindowSizedDIB(window, [this](CDC& dc, const CRect& client) { DrawToDC(dc, client); });
}

bool PlotInfo::SavePlot(const CString& path) const {
  if (!m_plot) return false;
  const CString ext = LowerExtension(path);
  std::error_code error;
  // The extension was lowered before, so "Plot.SVG" is accepted and its temporary name ends in
  // ".svg" as the chart needs.
  if (ext == "emf" || ext == "svg") {
    // The chart writes an enhanced metafile or an SVG picture for a
    // lower-case ".emf" or ".svg" name; it goes to a temporary name first so
    // that a failed write keeps the old file.
    const std::string temp = SiblingTemp(path, ext);
    if (!const_cast<Plot*>(m_plot)->SaveImage(temp.c_str())) {
      std::filesystem::remove(temp, error);
      CString text;
      text.Format("You do not have permission to save '%s' at the current location.", path.GetString());
      Warn(text);
      return false;
    }
    // The temporary file is in the same folder, so this is a plain rename that replaces an older
    // file. With the error argument a failure is returned and not thrown.
    std::filesystem::rename(temp, path.str(), error);
    if (error) {
      std::filesystem::remove(temp, error);
      return false;
    }
    return true;
  }
  // Checked before the picture is drawn, so an unknown extension costs no rendering.
  if (ext != "bmp" && ext != "jpg" && ext != "png") {
    CString text;
    text.Format("'%s' was not saved: a plot is saved as an EMF, SVG, BMP, JPEG or PNG picture, and the file name's "
                "extension (.emf, .svg, .bmp, .jpg or .png) says which.",
                path.GetString());
    Warn(text);
    return false;
  }
  HGLOBAL dib = CreateDIB();
  if (!dib) return false;
  int written = 0;
  if (ext == "bmp")
    written = WriteDIB(path, dib);
  else if (ext == "jpg")
    written = SaveDIBAsJPEG(dib, path);
  else
    written = SaveDIBAsPNG(dib, path);
  // Released whether or not the writer succeeded; a writer reports failure as 0.
  GlobalFree(dib);
  return written != 0;
}

void PlotInfo::CopyToClipboard(FileFormat format) {
  if (!m_plot || format < 0 || format > 2) return;
  // Format 0 is the bitmap made here, notice included; 1 and 2 are left to the plot, and other
  // values were refused above.
  if (format != 0) {
    m_plot->CopyToClipboard(format);
    return;
  }
  CWnd* window = CWnd::FromHandle(m_plot->GetPlotWnd());
  OvPlot::PutPictureOnClipboard(window ? window->GetSafeHwnd() : nullptr, CreateDIB());
}

// ---- named settings ----

void PlotInfo::MakeDefaultHandler() const {
  if (!m_handler) m_handler = std::make_shared<PlotSettingsHandler>();
}

std::shared_ptr<PlotSettingsHandler> PlotInfo::GetPlotSettingsHandler(const char* name) {
  // A null name and "" both mean the default configuration. An existing handler is redirected, not
  // replaced, so others that share it see the change. Creating one can leave null, which
  // LoadPlotSettings checks for.
  const bool named = name && *name;
  if (!m_handler)
    m_handler.reset(PlotSettingsHandler::CreateCustomHandler(named ? name : ""));
  else if (named)
    m_handler->SetCustomConfig(name);
  else
    m_handler->SetDefaultPath();
  return m_handler;
}

bool PlotInfo::LoadPlotSettings(const char* name) {
  bool named = name && *name;
  GetPlotSettingsHandler(name);
  if (!m_handler) {
    MakeDefaultHandler();
    // A handler made here already stands at the default, so the second attempt below would repeat
    // the first.
    named = false;
  }
  // The default configuration reading but holding nothing for this plot
  // (a fresh profile with no shipped defaults, or only what a plot of
  // another kind stored there) is no failure: the plot keeps its built-in
  // look. A named one the user asked for is still reported.
  const bool asked = name && *name;
  bool nothingStored = false;
  auto load = [this, &nothingStored]() {
    // The section is fetched anew on each attempt, because the handler may point elsewhere by
    // then. nothingStored thus describes the latest attempt; a missing section leaves it false.
    std::unique_ptr<ConfigurationSection> section(m_handler->GetConfigSection());
    nothingStored = section && (section->IsEmpty() || (dynamic_cast<Plot2D*>(m_plot) != nullptr &&
                                                       !Plot2D::HasSavedAppearance(section.get())));
    return section && m_plot && m_plot->LoadPlotSettings(section.get());
  };
  bool loaded = load();
  // A named configuration that fails falls back to the default. If that loads, the result is true
  // and no message appears, and the handler stays at the default.
  if (!loaded && named) {
    m_handler->SetDefaultPath();
    loaded = load();
  }
  // The plot took nothing over, so listeners are told but OnPlotSettingsChanged is not called.
  if (!loaded && nothingStored && !asked) {
    UpdateListeners();
    return true;
  }
  // Whenever the default configuration could not be loaded either, the
  // user is told and the caller gets false (an unnamed load included).
  if (!loaded) {
    Warn(LanguageString::Get(kFailedToFetch));
    UpdateListeners();
    return false;
  }
  OnPlotSettingsChanged();
  UpdateListeners();
  return true;
}

bool PlotInfo::LoadDefaultPlotSettings() {
  MakeDefaultHandler();
  m_handler->SetDefaultPath();
  // A default configuration that sets nothing (the shipped one) would
  // leave the look of the configuration before: the built-in look first.
  auto* plot = dynamic_cast<Plot2D*>(m_plot);
  // A look kept from another plot type is not applied.
  if (plot != nullptr && m_builtInLook && m_builtInLook->type == static_cast<int>(plot->GetType()))
    plot->LoadPlotSettings(m_builtInLook->plot.get());
  return LoadPlotSettings("");
}

void PlotInfo::SavePlotSettings(const char* name, bool withTitles) const {
  const bool named = name && *name;
  // With a handler and no name, the save goes to wherever the handler points.
  // SaveDefaultPlotSettings relies on this: it sets the default path and then passes "".
  if (!m_handler) {
    m_handler.reset(PlotSettingsHandler::CreateCustomHandler(named ? name : ""));
    if (!m_handler) {
      // A new configuration: the save makes it.
      m_handler = std::make_shared<PlotSettingsHandler>();
      m_handler->SetCustomConfig(name);
    }
  } else if (named) {
    m_handler->SetCustomConfig(name);
  }
  bool saved = false;
  try {
    std::unique_ptr<ConfigurationSection> section(m_handler->GetConfigSection());
    // The order matters: the plot writes into the section, then the handler stores it. The chain
    // stops at the first failure, so a section the plot could not fill is not saved.
    saved = section && m_plot && const_cast<Plot*>(m_plot)->SavePlotSettings(section.get(), withTitles) &&
            m_handler->Save();
  } catch (const Exception&) {
    // A file that cannot be written is reported below; the plot is unchanged.
    saved = false;
  }
  if (saved)
    m_signals->settingsSaved(m_handler->GetConfig());
  else
    Warn(LanguageString::Get(kCouldNotSave));
}

void PlotInfo::SaveDefaultPlotSettings(bool withTitles) const {
  MakeDefaultHandler();
  m_handler->SetDefaultPath();
  SavePlotSettings("", withTitles);
}

boost::signals2::connection PlotInfo::ConnectToLoadConfig(std::function<void()> callback) {
  // Without a plot the caller gets an empty connection, which can be disconnected without effect.
  // Otherwise the callback belongs to the present plot.
  if (!m_plot) return boost::signals2::connection();
  return m_plot->ConnectToLoadPlotSettings(std::move(callback));
}

boost::signals2::connection PlotInfo::ConnectToSettingsSaved(std::function<void(std::string)> callback) {
  return m_signals->settingsSaved.connect(std::move(callback));
}

void PlotInfo::ShowPlotSettings(const CPoint& pixel) {
  if (!m_plot) return;
  // The region is looked up with the original pixel, but the dialog gets the point relative to the
  // plot's corner: pixel (120, 80) with the plot starting at (100, 50) becomes (20, 30).
  const PlotSettingsEnum::SettingsType region = m_plot->GetRegion(pixel);
  CRect rect;
  m_plot->GetPlotRect(rect);
  ShowPlotSettings(region, CPoint(pixel.x - rect.left, pixel.y - rect.top));
}

void PlotInfo::ShowPlotSettings(PlotSettingsEnum::SettingsType type, const CPoint& point) {
  OvPlot::ShowPlotSettingsDialog(this, type, point, nullptr);
}
