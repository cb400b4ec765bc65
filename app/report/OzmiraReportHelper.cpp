/*
 * Turns each placeholder of a report page into the HTML that replaces it, mostly from the current
 * project. OnUpdatePlaceholder chooses the route from the placeholder's data, type and id, and
 * hands to the base class what no route here fills. Picture routes write files into the folder
 * GetFilesDir gives and return markup that points at them. A generation runs between OnStartUpdate
 * and OnEndUpdate. Callers of Instance share one object, so a files folder or picture strictness
 * set for one run stays until it is set back. Failures usually become fixed texts in the page, so
 * the rest can still be filled.
 */
#include "app/report/OzmiraReportHelper.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/core/UserSettings.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/document/OzmiraDoc.h"
#include "app/lists/ListReportTables.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/plot3d/Plot3DWindows.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/report/ReportView.h"
#include "app/templates/TemplateNames.h"
#include "app/templates/TemplatesFolder.h"
#include "platform/classlib/MarkupEscape.h"
#include "platform/ncutil/NCProgress.h"
#include "reportgen/ConditionalCalculator.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/HtmlHelpers.h"
#include "reportgen/ReportPaths.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"
#include "utilities/files/OvPath.h"

const char OzmiraReportHelper::kWaitText[] = "Please wait while the report is being generated...";
const char OzmiraReportHelper::kPlotFailure[] =
    "<strong>The plot could not be opened: The data are not compatible with the template for this section of the "
    "report.</strong>";
const char OzmiraReportHelper::kListFailure[] =
    "<strong>The list could not be opened: The data are not compatible with the template for this section of the "
    "report.</strong>";
const char OzmiraReportHelper::kNotAvailable[] = "<strong>N/A</strong>";

namespace {

// The XML shown as it is: its own references ("&amp;") too.
CString Escaped(const CString& xml) { return CString(markup::Escaped(xml.GetString()).c_str()); }

// A picture of the page; a plot's picture says in its alternative text
// what its header says (the plot and its data sources), for whoever reads
// the page as text.
CString ImageMarkup(const CString& path, const CString& header = CString()) {
  std::string text = "<img src='" + std::string(path.GetString()) + "'";
  if (!header.IsEmpty()) {
    std::string words = header.GetString();
    // A header may span several lines; breaks and tabs become spaces so that the alternative text
    // reads as one line.
    for (char& c : words)
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    text += " alt=\"" + HtmlHelpers::AttributeText(words) + "\"";
  }
  return CString((text + "/></img>").c_str());
}

// The casts to unsigned char matter: std::tolower is undefined for negative values other than EOF,
// which bytes above 127 would give where char is signed.
bool StartsWithNoCase(const CString& text, const char* prefix) {
  const std::string t = text.GetString();
  const std::string p = prefix;
  if (t.size() < p.size()) return false;
  for (std::size_t i = 0; i < p.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(t[i])) != std::tolower(static_cast<unsigned char>(p[i])))
      return false;
  return true;
}

// A plot drawn whose picture file could not be written, with the reason.
class PictureNotWritten : public Exception {
public:
  // A type of its own lets InsertPicture tell this failure from a definition that cannot be read.
  // As it derives from Exception, its catch clause must stand before the one for Exception, or it
  // would never be reached.
  explicit PictureNotWritten(const CString& message) : Exception(message) {}
};

// Draws the definition at the default plot size into path; a definition
// that cannot be read is the placeholder's failure when mustRead, a picture
// that cannot be written always is (PictureNotWritten). header gets the
// header the picture shows.
bool DrawPlot(ConfigurationSection& plot, const CString& path, bool mustRead, CString& header) {
  // A plot of a million observations takes a moment of its own: the
  // progress line names it while it is drawn.
  NCProgress drawing("Drawing the plot", 0.0f, 1.0f);
  CSize size;
  UserSettings::Instance().GetPlotSize(size);
  CString error;
  bool notWritten = false;
  if (SaveStoredPlotPicture(plot, path, size.cx, size.cy, &error, &header, &notWritten)) return true;
  // Tested before mustRead, so that a picture that could not be written is thrown from a loop over
  // plots too, where an unreadable definition is merely skipped.
  if (notWritten) throw PictureNotWritten(error);
  if (mustRead) throw Exception("Could not read the placeholder.");
  return false;
}

}  // namespace

OzmiraReportHelper::OzmiraReportHelper() : m_waitText(kWaitText) {
  int count = 0;
  const BuiltInTemplate* rows = GetBuiltInTemplates(count);
  for (int i = 0; i < count; ++i) AddDefaultTemplate(rows[i].resourceId, rows[i].objective, rows[i].fileName);
}

OzmiraReportHelper* OzmiraReportHelper::Instance() {
  // Made on first use, destroyed at exit (the base then removes its own
  // files folder).
  static OzmiraReportHelper helper;
  return &helper;
}

CString OzmiraReportHelper::GetDefaultStyleSheet() const {
  return GenerateReportUtilities::ReadDefault(131, GenerateReportUtilities::GetCustomCssFilePath());
}

// Without a project the base class's folder serves. Otherwise the override wins, and failing that
// the folder is the project's name plus "_files" under the temporary files folder: a project named
// Wine gets "Wine_files". The folder is created on the way, so callers can write into the result
// at once.
CString OzmiraReportHelper::GetFilesDir() const {
  OzmiraProject* project = GetCurrentProject();
  if (project == nullptr) return GenerateReportHelper::GetFilesDir();
  CString folder = m_filesFolderOverride;
  if (folder.IsEmpty()) {
    try {
      folder = ReportPaths::CombinePath(GenerateReportUtilities::GetTempFilesFolder(), project->GetName() + "_files");
    } catch (const std::exception&) {
      return GenerateReportHelper::GetFilesDir();
    }
  }
  std::error_code error;
  std::filesystem::create_directories(folder.GetString(), error);
  // The check looks at the folder itself, not at what create_directories returned, because that
  // call also answers false when the folder was already there.
  if (!std::filesystem::is_directory(folder.GetString(), error)) {
    CString text;
    text.Format("A temporary directory could not be created. Please make sure you have access to '%s'",
                ReportPaths::GetParentFolder(folder).GetString());
    ReportPaths::ReportMessageBox(text, 0x10);
    // After the message the run goes on with the base class's folder instead of stopping.
    return GenerateReportHelper::GetFilesDir();
  }
  return folder;
}

CString OzmiraReportHelper::GetDefaultTemplateDir() const { return GetTemplatesFolder(); }

CString OzmiraReportHelper::GetDefaultTemplateFileName() const {
  OzmiraProject* project = GetCurrentProject();
  std::shared_ptr<OzmiraModel> model = project ? project->GetActiveModel() : nullptr;
  if (!model) return CString();
  const int type = model->GetModelType(false);
  // Types below 2 or above 88 take resource 147 whatever the batch flag says; types 2 to 88 are
  // looked up with it. An id that no registered template carries ends in an empty name.
  const int id = type < 2 || type > 88 ? 147 : GetDefaultTemplateResourceId(model->IsBatchModel(), type);
  for (const ReportTemplate& row : GetDefaultTemplateVector())
    if (static_cast<int>(row.resourceId) == id) return row.fileName;
  return CString();
}

CString OzmiraReportHelper::GetDefaultFileName() const {
  OzmiraDoc* document = GetCurrentDocument(false);
  if (document == nullptr || document->GetPathName().IsEmpty()) return "Report";
  return OvGetFileTitle(document->GetPathName());
}

CString OzmiraReportHelper::GetImageFileName(const char* extension) const {
  if (GetCurrentProject() == nullptr) return CString();
  const CString folder = GetFilesDir();
  return OvGetTempFileName(folder, "img", extension ? extension : "png");
}

// Data that begins with an opening angle bracket is a stored plot or list and is settled by its
// XML alone; type and id count only for the rest. There, an empty value from one step means that
// the next should try, down to the base class.
CString OzmiraReportHelper::OnUpdatePlaceholder(const PlaceholderItem& item) {
  const CString id = item.GetPlaceholderID();
  const CString data = item.GetData();
  if (!data.IsEmpty() && data.GetString()[0] == '<') {
    std::unique_ptr<XMLSection> section(XMLSection::CreateXMLSectionFromString(data));
    if (!section) return CString();
    // Kept for the Insert methods, which receive only the parsed section but quote the XML text in
    // their last-resort message.
    m_favouriteXml = data;
    // These calls stand outside the try block below on purpose: a PictureNotWritten that
    // InsertPicture rethrows must reach the caller, and the catch there would turn it into the
    // not-available text.
    if (section->HasSection("Plot", 1)) return InsertPlot(*section);
    if (section->HasSection("List", 1)) return InsertList(*section);
    if (section->HasSection("Plot3D", 1)) return InsertPlot3D(*section);
    return CString();
  }
  // A value that cannot be computed (a vector the model does not have)
  // gives the not-available text: the rest of the report is still filled.
  try {
    if (item.GetType() == Conditional) {
      // The cache lives for one placeholder: the distances are computed once for all copies of its
      // section, and the prediction set it chose does not carry over to the next conditional
      // placeholder.
      ConditionalCache cache;
      return UpdateConditionalPlaceholder(item, cache);
    }
    if (item.GetType() == Template) return InsertSubTemplate(item);
    // The result is returned even when it is empty, so such an id never falls through to the named
    // and text placeholders.
    if (StartsWithNoCase(id, "$(")) return ExpandLingo(id);
    CString value = UpdateNamedPlaceholder(item);
    if (!value.IsEmpty()) return value;
    value = UpdateTextPlaceholder(item);
    if (!value.IsEmpty()) return value;
  } catch (const Exception&) {
    return kNotAvailable;
  }
  return GenerateReportHelper::OnUpdatePlaceholder(item);
}

// Gives the label a stored plot or list shows when its content is taken out: the "Type" key of its
// definition, or "Plot Placeholder" when the data is no readable XML or names no type.
CString OzmiraReportHelper::OnResetPlaceholder(const PlaceholderItem& item) {
  if (item.GetPlaceholderID() != "OvFavourite") return GenerateReportHelper::OnResetPlaceholder(item);
  const CString data = item.GetData();
  if (!data.IsEmpty() && data.GetString()[0] == '<') {
    std::unique_ptr<XMLSection> section(XMLSection::CreateXMLSectionFromString(data));
    if (section) {
      for (const char* element : {"Plot", "List", "Plot3D"}) {
        if (!section->HasSection(element, 1)) continue;
        std::unique_ptr<ConfigurationSection> top(section->CreateSubSection(element, 1));
        CString type;
        if (top && top->ReadKey("Type", type) && !type.IsEmpty()) return type;
        // Only the first element present counts: a Plot without a type gives the general label
        // even if a List with one follows.
        break;
      }
    }
  }
  return "Plot Placeholder";
}

bool OzmiraReportHelper::OnStartUpdate() {
  // The report view leaves its page alone while it is being filled.
  if (ReportView* view = FindDocumentReportView()) view->SetGenerating(true);
  // The wait notice is a popup over the main window (a run without a screen
  // has none), unless another operation's popup is showing; the standard
  // text comes back for the next generation.
  const std::shared_ptr<OzmiraWaitPopupControl> other = GetCurrentWaitPopup();
  const bool otherShown = other && other->GetSafeHwnd() && other->GetPopupState() != xtpPopupStateClosed &&
                          other->GetPopupState() != xtpPopupStateCollapsing;
  // An empty wait text set beforehand suppresses the notice, but for this generation only, since
  // the standard text is put back below.
  if (!m_waitText.IsEmpty() && !otherShown) {
    // The old popup is destroyed first; assigning the new one directly would construct it while
    // the old one still existed.
    m_waitPopup.reset();
    m_waitPopup = std::make_unique<OzmiraWaitPopup>(m_waitText);
  }
  m_waitText = kWaitText;
  // Called for its effect: the folder is made, or its failure reported, before the first picture
  // needs it.
  GetFilesDir();
  return true;
}

void OzmiraReportHelper::OnEndUpdate() {
  m_waitPopup.reset();
  if (ReportView* view = FindDocumentReportView()) view->SetGenerating(false);
}

OzmiraReportHelper::~OzmiraReportHelper() = default;

CString OzmiraReportHelper::InsertPicture(ConfigurationSection& favourite, const char* element) {
  std::unique_ptr<ConfigurationSection> plot(favourite.CreateSubSection(element, 1));
  // A copy taken before any drawing, so that the message at the end quotes this placeholder's XML
  // whatever the member holds by then.
  const CString xml = m_favouriteXml;
  try {
    if (!plot) throw Exception("Could not read the placeholder.");
    // A 3D plot gives one picture, without a loop and without a header, so its markup has no
    // alternative text.
    if (std::string(element) == "Plot3D") {
      const CString path = GetImageFileName("png");
      CSize size;
      UserSettings::Instance().GetPlotSize(size);
      CString error;
      bool notWritten = false;
      if (!SaveStoredPlot3DPicture(*plot, path, size.cx, size.cy, &error, &notWritten)) {
        if (notWritten) throw PictureNotWritten(error);
        throw Exception("Could not read the placeholder.");
      }
      return ImageMarkup(path);
    }
    int count = 0;
    CString html;
    if (GetLoopOverCount(*plot, count) && count > 0) {
      for (int i = 1; i <= count; ++i) {
        const CString path = GetImageFileName("png");
        CString header;
        // An entry that cannot be selected or read is left out: of three entries with the second
        // unreadable, the page shows the first and third. If none can be drawn the result is
        // empty, not the failure text. An unwritten picture still leaves the loop and drops the
        // markup gathered so far.
        if (!SetLoopIndex(*plot, i) || !DrawPlot(*plot, path, false, header)) continue;
        html += ImageMarkup(path, header);
      }
      return html;
    }
    const CString path = GetImageFileName("png");
    CString header;
    // The result needs no test: with mustRead set, DrawPlot either succeeds or throws.
    DrawPlot(*plot, path, true, header);
    return ImageMarkup(path, header);
  } catch (const PictureNotWritten&) {
    // A strict run, such as the command line's, ends here instead of saving a page that lacks the
    // plot.
    if (m_refuseUnwrittenPictures) throw;
    return kPlotFailure;
  } catch (const Exception&) {
    return kPlotFailure;
  } catch (...) {
    CString text;
    text.Format("An un-handled exception caught when trying to open a plot defined by XML string: %s",
                Escaped(xml).GetString());
    // Reached by whatever does not derive from Exception, standard exceptions included. The XML is
    // escaped so that it shows as text and does not become elements of the page.
    return text;
  }
}

CString OzmiraReportHelper::InsertPlot(ConfigurationSection& favourite) { return InsertPicture(favourite, "Plot"); }

CString OzmiraReportHelper::InsertPlot3D(ConfigurationSection& favourite) {
  return InsertPicture(favourite, "Plot3D");
}

CString OzmiraReportHelper::InsertList(ConfigurationSection& favourite) {
  const CString xml = m_favouriteXml;
  try {
    std::unique_ptr<ConfigurationSection> list(favourite.CreateSubSection("List", 1));
    if (!list) throw Exception("The list could not be made.");
    return ListTableFromSettings(*list);
  } catch (const Exception&) {
    return kListFailure;
  } catch (...) {
    CString text;
    text.Format("An un-handled exception caught when trying to open a list defined by XML string: %s",
                Escaped(xml).GetString());
    return text;
  }
}

namespace {

bool IsBatchLevelProject(OzmiraProject* project);

// Gives 0 for an id that is unknown or does not suit the current project or model, and
// InsertSubTemplate then inserts nothing. The ids in the table need no project; the three after it
// depend on what is open.
int SubTemplateResource(const CString& id) {
  static const struct {
    const char* id;
    int resource;
  } kTable[] = {{"Header", 138},          {"Footer", 137},          {"PLS", 148},
                {"PLSDA", 150},           {"SummaryPCA", 161},      {"SummarySpectraPCA", 161},
                {"SummaryPLS", 162},      {"SummarySpectraPLS", 162}, {"SummaryPLSDA", 163},
                {"SummarySpectraPLSDA", 163}, {"SummaryBatch", 201}};
  for (const auto& row : kTable)
    if (id == row.id) return row.resource;
  OzmiraProject* project = GetCurrentProject();
  std::shared_ptr<OzmiraModel> model = project ? project->GetActiveModel() : nullptr;
  if (id == "ObservationLevel") return project && !IsBatchLevelProject(project) ? 203 : 0;
  if (id == "SPlotSection") {
    const int type = model ? model->GetModelType(false) : 0;
    return type == 84 || type == 88 ? 213 : 0;
  }
  if (id == "BatchLevel") {
    OzmiraProject* level = project && IsBatchLevelProject(project) ? project : nullptr;
    // When the current project is not a batch-level one, the project that GetCurrentProject(true)
    // gives is tried; it must pass the same test.
    if (level == nullptr) {
      OzmiraProject* raw = GetCurrentProject(true);
      if (raw && IsBatchLevelProject(raw)) level = raw;
    }
    std::shared_ptr<OzmiraModel> levelModel = level ? level->GetActiveModel() : nullptr;
    if (!levelModel) return 0;
    const int type = levelModel->GetModelType(false);
    // This range must be tested before the low four bits: type 84 has 4 there and would otherwise
    // get 211 instead of 212.
    if (type >= 80 && type <= 95) return 212;
    // Only the low four bits decide here: type 18 leaves 2 and gets 211, type 17 leaves 1 and gets
    // 210.
    const int base = type & 0xF;
    return base == 2 || base == 4 || base == 8 ? 211 : 210;
  }
  return 0;
}

bool IsBatchLevelProject(OzmiraProject* project) {
  // A batch-level project is a batch project made from the scores or
  // summaries of an observation-level one: it names no phases.
  return project != nullptr && project->IsBatchProject() && project->HasConnectedProject(nullptr) &&
         project->GetNumBatches() == 0;
}

}  // namespace

CString OzmiraReportHelper::InsertSubTemplate(const PlaceholderItem& item) {
  const int resource = SubTemplateResource(item.GetPlaceholderID());
  if (resource == 0) return CString();
  const CString page = GenerateReportUtilities::ReadDefault(resource, "");
  if (page.IsEmpty()) return CString();
  // Only the body's contents are taken, because they go inside a page that has its own html and
  // head elements.
  return utils::html::GetBodyTagContents(page.GetString());
}

// Reads the number at the end of the text, ignoring white space after it: "Set 12 " gives 12,
// while "12 a" and an empty text give -1. The caller keeps its prediction set when the answer is
// negative.
int PredictionSetOfProperties(const CString& properties) {
  const std::string text = properties.GetString();
  std::size_t end = text.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  std::size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
  // At most six digits are accepted, so the value is 999999 at most and std::stoi cannot overflow;
  // a longer number counts as none.
  if (begin == end || end - begin > 6) return -1;
  return std::stoi(text.substr(begin, end - begin));
}
