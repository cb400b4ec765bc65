#include "platform/ui-wx/WxCommonDialogs.h"

#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>
#include <gtk/gtkunixprint.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/help/HtmlHelpWindow.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/WxTrayHost.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/CDC.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/ColorDialog.h"
#include "platform/window/DropFiles.h"
#include "platform/window/FolderBrowseDialog.h"
#include "platform/window/FontDialog.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ImageResources.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/SystemServices.h"
#include "platform/window/TrayIcon.h"

namespace ui::wx {

namespace {

wxWindow* OwnerWidget(CWnd* owner) {
  WxPeer* peer = WxPeer::Of(owner);
  return peer && peer->Widget() ? wxGetTopLevelParent(peer->Widget()) : nullptr;
}

wxString FromText(const CString& text) { return wxString::FromUTF8(text.GetString()); }
CString ToText(const wxString& text) { return CString(text.utf8_str().data()); }

// The folder and the name a file dialog starts with: the initial name may
// carry a folder of its own, which then wins; a name that is a pattern
// ("*.*", the folder picker's "*..*") is no name.
void StartingPlace(const CFileDialog& dialog, wxString& folder, wxString& name) {
  folder = dialog.m_ofn.lpstrInitialDir != nullptr ? wxString::FromUTF8(dialog.m_ofn.lpstrInitialDir) : wxString();
  const wxString initial = FromText(dialog.GetInitialFileName());
  if (initial.empty() || initial.find('*') != wxString::npos || initial.find('?') != wxString::npos) return;
  wxFileName file(initial);
  if (file.GetPath().empty()) {
    name = initial;
    return;
  }
  folder = file.GetPath();
  name = file.GetFullName();
}

// The chooser's own widget inside the dialog, or null.
GtkWidget* FindFileChooserWidget(GtkWidget* widget) {
  if (GTK_IS_FILE_CHOOSER_WIDGET(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* item = children; item != nullptr && found == nullptr; item = item->next)
    found = FindFileChooserWidget(GTK_WIDGET(item->data));
  g_list_free(children);
  return found;
}

// A filter's patterns ("*.htm; *.html"), each without the spaces around
// it; empty ones left out.
std::vector<std::string> FilterPatterns(const CString& patterns) {
  std::vector<std::string> out;
  const std::string all = patterns.GetString();
  for (std::size_t start = 0; start <= all.size();) {
    std::size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    const std::string pattern = all.substr(start, end - start);
    const std::size_t first = pattern.find_first_not_of(' ');
    if (first != std::string::npos) out.push_back(pattern.substr(first, pattern.find_last_not_of(' ') - first + 1));
    start = end + 1;
  }
  return out;
}

// What the filter handler of a save chooser holds: every filter's
// extensions; freed with the handler.
struct FilterExtensionsData {
  std::vector<std::vector<std::string>> extensions;
};

std::string LowerText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void FilterChanged(GObject* object, GParamSpec*, gpointer user) {
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(object);
  const auto* data = static_cast<const FilterExtensionsData*>(user);
  GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
  if (current == nullptr || gtk_file_chooser_get_action(chooser) != GTK_FILE_CHOOSER_ACTION_SAVE) return;
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  const int index = g_slist_index(filters, current);
  g_slist_free(filters);
  if (index < 0 || index >= static_cast<int>(data->extensions.size()) || data->extensions[index].empty()) return;
  gchar* raw = gtk_file_chooser_get_current_name(chooser);
  if (raw == nullptr) return;
  const std::string name = raw;
  g_free(raw);
  const std::size_t dot = name.rfind('.');
  const std::vector<std::string>& wanted = data->extensions[index];
  // A name typed without an extension takes the picked type's ("Scores 2"
  // under PNG is "Scores 2.png"; a leading dot starts no extension).
  if (dot == std::string::npos || dot == 0) {
    if (name.empty()) return;
    const std::string extended = name + "." + wanted.front();
    gtk_file_chooser_set_current_name(chooser, extended.c_str());
    return;
  }
  if (dot + 1 == name.size()) return;
  const std::string extension = LowerText(name.substr(dot + 1));
  for (const std::string& e : wanted)
    if (LowerText(e) == extension) return;
  bool offered = false;
  for (const std::vector<std::string>& list : data->extensions)
    for (const std::string& e : list) offered = offered || LowerText(e) == extension;
  if (!offered) return;
  const std::string renamed = name.substr(0, dot + 1) + wanted.front();
  gtk_file_chooser_set_current_name(chooser, renamed.c_str());
}

void FreeFilterExtensions(gpointer user, GClosure*) { delete static_cast<FilterExtensionsData*>(user); }

}  // namespace

std::vector<std::string> FilterExtensions(const CString& patterns) {
  std::vector<std::string> out;
  for (const std::string& pattern : FilterPatterns(patterns))
    if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
        pattern.find_first_of("*?[", 2) == std::string::npos)
      out.push_back(pattern.substr(2));
  return out;
}

unsigned long FollowFilterWithExtension(GtkWidget* chooser, const std::vector<std::vector<std::string>>& extensions) {
  if (chooser == nullptr || !GTK_IS_FILE_CHOOSER(chooser)) return 0;
  return g_signal_connect_data(chooser, "notify::filter", G_CALLBACK(FilterChanged),
                               new FilterExtensionsData{extensions}, FreeFilterExtensions, GConnectFlags(0));
}

void FinishFileChooserTimers(GtkWidget* chooser) {
  GtkWidget* widget = chooser != nullptr ? FindFileChooserWidget(chooser) : nullptr;
  if (widget == nullptr) return;
  // The chooser's timers are one-shot timeouts on the default context with
  // the chooser as their data, known by their names; each is made due now
  // and the loop turned until it has run (and so removed itself, its id
  // cleared in the chooser as the chooser expects).
  for (;;) {
    GSource* source = g_main_context_find_source_by_funcs_user_data(nullptr, &g_timeout_funcs, widget);
    const char* name = source != nullptr ? g_source_get_name(source) : nullptr;
    if (name == nullptr || (std::strcmp(name, "[gtk+] location_changed_timeout_cb") != 0 &&
                            std::strcmp(name, "[gtk+] load_timeout_cb") != 0))
      return;
    g_source_ref(source);
    g_source_set_ready_time(source, 0);
    while (!g_source_is_destroyed(source)) g_main_context_iteration(nullptr, TRUE);
    g_source_unref(source);
  }
}

namespace {

// Return on the chooser's location entry: the Open button's sensitivity
// made to follow the path as it stands now. The chooser updates it from a
// timer after the last keystroke; a path typed and Return pressed before
// that timer ran found Open still greyed out and the chooser stayed open.
gboolean SettleTypedLocation(GtkWidget* dialog, GdkEventKey* event, gpointer) {
  if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter)
    return FALSE;
  GtkWidget* focus = GTK_IS_WINDOW(dialog) ? gtk_window_get_focus(GTK_WINDOW(dialog)) : nullptr;
  GtkWidget* chooser = FindFileChooserWidget(dialog);
  if (focus == nullptr || chooser == nullptr || !GTK_IS_ENTRY(focus) || !gtk_widget_is_ancestor(focus, chooser))
    return FALSE;
  // What the timer does when it runs: the dialog sets Open's sensitivity
  // on the chooser's selection, which the focused entry's path makes.
  g_signal_emit_by_name(chooser, "selection-changed");
  return FALSE;
}

}  // namespace

unsigned long SettleTypedLocationOnReturn(GtkWidget* dialog) {
  if (dialog == nullptr || !GTK_IS_WINDOW(dialog)) return 0;
  return g_signal_connect(dialog, "key-press-event", G_CALLBACK(SettleTypedLocation), nullptr);
}

namespace {

// The icon drawn on a plain colour, one COLORREF per pixel row by row.
std::vector<COLORREF> IconOn(HICON icon, SIZE size, COLORREF background) {
  std::vector<COLORREF> pixels;
  CBitmap bitmap;
  if (!bitmap.CreateBitmap(size.cx, size.cy, 1, 32, nullptr)) return pixels;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, size.cx, size.cy, background);
  DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, size.cx, size.cy, 0, nullptr, 0);
  pixels.reserve(static_cast<std::size_t>(size.cx) * size.cy);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) pixels.push_back(dc.GetPixel(x, y));
  dc.SelectObject(old);
  return pixels;
}

}  // namespace

wxIcon ToWxIcon(HICON icon) {
  SIZE size{16, 16};
  if (icon == nullptr || !OvGetIconSize(icon, &size) || size.cx <= 0 || size.cy <= 0) return wxIcon();
  // Drawn on white and on black: what the two differ by is what shows
  // through, so the icon keeps its transparent parts.
  const std::vector<COLORREF> white = IconOn(icon, size, RGB(255, 255, 255));
  const std::vector<COLORREF> black = IconOn(icon, size, RGB(0, 0, 0));
  if (white.size() != black.size() || white.empty()) return wxIcon();
  wxImage image(size.cx, size.cy);
  image.InitAlpha();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * size.cx + x;
      const int alpha = 255 - (GetRValue(white[i]) - GetRValue(black[i]));
      const int a = std::clamp(alpha, 0, 255);
      // The drawing on black is the colour times its coverage.
      const auto unpremultiply = [a](int c) { return a == 0 ? 0 : std::min(255, c * 255 / a); };
      image.SetRGB(x, y, unpremultiply(GetRValue(black[i])), unpremultiply(GetGValue(black[i])),
                   unpremultiply(GetBValue(black[i])));
      image.SetAlpha(x, y, static_cast<unsigned char>(a));
    }
  wxIcon result;
  result.CopyFromBitmap(wxBitmap(image));
  return result;
}

void ApplyFileDialogButtonTexts(const CFileDialog& dialog, GtkWidget* chooser) {
  if (chooser == nullptr || !GTK_IS_DIALOG(chooser)) return;
  const std::pair<int, int> buttons[] = {{IDOK, GTK_RESPONSE_ACCEPT}, {IDCANCEL, GTK_RESPONSE_CANCEL}};
  for (const auto& [id, response] : buttons) {
    const CString text = dialog.GetControlText(id);
    if (text.IsEmpty()) continue;
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), response);
    if (button == nullptr || !GTK_IS_BUTTON(button)) continue;
    std::string label;
    for (const char* p = text.GetString(); *p; ++p) {
      if (*p == '&' && p[1] == '&') {
        label += '&';
        ++p;
      } else if (*p == '&') {
        label += '_';
      } else {
        label += *p == '_' ? std::string("__") : std::string(1, *p);
      }
    }
    gtk_button_set_use_underline(GTK_BUTTON(button), TRUE);
    gtk_button_set_label(GTK_BUTTON(button), label.c_str());
  }
}

namespace {

// The file chooser asks again while the model refuses the choice (a file
// that must exist, the overwrite question answered No, the dialog's own
// check); a folder-picking dialog gets the folder chooser.
void RunFile(CFileDialog& dialog) {
  wxWindow* owner = OwnerWidget(CWnd::FromHandle(dialog.m_ofn.hwndOwner));
  wxString folder, name;
  StartingPlace(dialog, folder, name);
  const wxString title = dialog.m_ofn.lpstrTitle != nullptr ? wxString::FromUTF8(dialog.m_ofn.lpstrTitle) : wxString();
  if (dialog.PicksFolder()) {
    wxDirDialog native(owner, title.empty() ? wxString(wxDirSelectorPromptStr) : title, folder, wxDD_DEFAULT_STYLE);
    ApplyFileDialogButtonTexts(dialog, native.GetHandle());
    while (native.ShowModal() == wxID_OK)
      if (dialog.ChooseFiles({ToText(native.GetPath())})) return;
    dialog.EndDialog(IDCANCEL);
    return;
  }
  const bool open = dialog.IsOpenDialog() != FALSE;
  long style = open ? wxFD_OPEN : wxFD_SAVE;
  if (open && (dialog.m_ofn.Flags & OFN_FILEMUSTEXIST)) style |= wxFD_FILE_MUST_EXIST;
  if (open && (dialog.m_ofn.Flags & OFN_ALLOWMULTISELECT)) style |= wxFD_MULTIPLE;
  // The overwrite question is the model's (it may be answered headless).
  const std::string wildcard = FileDialogWildcard(dialog.GetFilterEntries());
  wxFileDialog native(owner, title.empty() ? wxString(open ? "Open" : "Save As") : title, folder, name,
                      wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wxString::FromUTF8(wildcard),
                      style);
  // The toolkit's handlers of the chooser's signals are let go before the
  // chooser is taken down: its filter and name change once more while it is
  // destroyed (a folder still loading on a busy machine), and a handler that
  // then sets the name reaches a chooser whose file list is already gone
  // (a burst of Gtk-CRITICAL lines after a cancelled Save As).
  struct ChooserSignalsReleased {
    wxFileDialog& chooser;
    unsigned long filterHandler = 0;
    ~ChooserSignalsReleased() {
      if (GtkWidget* widget = chooser.GetHandle()) {
        if (filterHandler != 0) g_signal_handler_disconnect(widget, filterHandler);
        g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &chooser);
        FinishFileChooserTimers(widget);
      }
    }
  } released{native};
  SettleTypedLocationOnReturn(native.GetHandle());
  ApplyFileDialogButtonTexts(dialog, native.GetHandle());
  const int entries = static_cast<int>(dialog.GetFilterEntries().size());
  if (dialog.m_ofn.nFilterIndex >= 1 && static_cast<int>(dialog.m_ofn.nFilterIndex) <= entries)
    native.SetFilterIndex(static_cast<int>(dialog.m_ofn.nFilterIndex) - 1);
  // The offered name follows the type the user picks (it kept ".mht" under
  // the HTML filter). Connected after the first filter is set, so that the
  // name the program offers is shown as it is.
  if (!open && entries > 0) {
    std::vector<std::vector<std::string>> extensions;
    for (const auto& entry : dialog.GetFilterEntries()) {
      // Filters without a pattern are no filters of the chooser.
      if (FileDialogWildcard({entry}).empty()) continue;
      extensions.push_back(FilterExtensions(entry.second));
    }
    released.filterHandler = FollowFilterWithExtension(native.GetHandle(), extensions);
  }
  while (native.ShowModal() == wxID_OK) {
    std::vector<CString> paths;
    if (style & wxFD_MULTIPLE) {
      wxArrayString chosen;
      native.GetPaths(chosen);
      for (const wxString& path : chosen) paths.push_back(ToText(path));
    } else {
      paths.push_back(ToText(native.GetPath()));
    }
    dialog.m_ofn.nFilterIndex = static_cast<DWORD>(native.GetFilterIndex() + 1);
    if (dialog.ChooseFiles(paths)) return;
  }
  dialog.EndDialog(IDCANCEL);
}

void RunFolder(CFolderBrowseDialog& dialog) {
  wxDirDialog native(OwnerWidget(CWnd::FromHandle(dialog.GetRequest().hwndOwner)),
                     wxString::FromUTF8(dialog.GetTitle().GetString()),
                     wxString::FromUTF8(dialog.GetSelection().GetString()), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  // Asked again while the model refuses the choice (outside the root, or
  // OK disabled by the call-back).
  while (native.ShowModal() == wxID_OK) {
    if (dialog.ChooseFolder(CString(native.GetPath().utf8_str().data()))) return;
  }
  dialog.EndDialog(IDCANCEL);
}

void RunColour(CColorDialog& dialog) {
  wxColourData data;
  data.SetChooseFull((dialog.m_cc.Flags & CC_FULLOPEN) != 0);
  data.SetColour(ToWx(dialog.GetInitialColor()));
  for (int i = 0; i < 16 && dialog.m_cc.lpCustColors; ++i) data.SetCustomColour(i, ToWx(dialog.m_cc.lpCustColors[i]));
  wxColourDialog native(OwnerWidget(CWnd::FromHandle(dialog.m_cc.hwndOwner)), &data);
  if (native.ShowModal() != wxID_OK) {
    dialog.EndDialog(IDCANCEL);
    return;
  }
  const wxColourData& result = native.GetColourData();
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) custom[i] = FromWx(result.GetCustomColour(i));
  dialog.ChooseColorValue(FromWx(result.GetColour()), custom);
}

void RunFont(CFontDialog& dialog) {
  wxFontData data;
  const LOGFONT& lf = dialog.m_lf;
  if (lf.lfFaceName[0] != '\0' || lf.lfHeight != 0) {
    wxFontInfo info(lf.lfHeight != 0 ? std::abs(lf.lfHeight) * 72.0 / 96 : 10.0);
    info.FaceName(wxString::FromUTF8(lf.lfFaceName)).Bold(lf.lfWeight >= 600).Italic(lf.lfItalic != 0)
        .Underlined(lf.lfUnderline != 0).Strikethrough(lf.lfStrikeOut != 0);
    data.SetInitialFont(wxFont(info));
  }
  data.EnableEffects((dialog.m_cf.Flags & CF_EFFECTS) != 0);
  data.SetColour(ToWx(dialog.m_cf.rgbColors));
  wxFontDialog native(OwnerWidget(CWnd::FromHandle(dialog.m_cf.hwndOwner)), data);
  while (native.ShowModal() == wxID_OK) {
    const wxFontData& result = native.GetFontData();
    const wxFont font = result.GetChosenFont();
    LOGFONT chosen{};
    const std::string face = font.GetFaceName().utf8_str().data();
    std::strncpy(chosen.lfFaceName, face.c_str(), sizeof chosen.lfFaceName - 1);
    chosen.lfWeight = font.GetWeight() >= wxFONTWEIGHT_SEMIBOLD ? 700 : 400;
    chosen.lfItalic = font.GetStyle() != wxFONTSTYLE_NORMAL;
    chosen.lfUnderline = font.GetUnderlined();
    chosen.lfStrikeOut = font.GetStrikethrough();
    const int tenths = static_cast<int>(std::lround(font.GetFractionalPointSize() * 10));
    if (dialog.ChooseFont(chosen, tenths, FromWx(result.GetColour()))) return;
  }
  dialog.EndDialog(IDCANCEL);
}

// The widest margin of the page the toolkit's dialog sets up for its
// printer, in millimetres: a real printer's unprintable edges, and for a
// file the paper's usual margins, so that a page written to a file keeps
// its margins as a printed one does instead of being drawn edge to edge.
double PageSetupMarginMm(GtkPrintUnixDialog* dialog) {
  GtkPageSetup* setup = gtk_print_unix_dialog_get_page_setup(dialog);
  if (setup == nullptr) return 0;
  return std::max({gtk_page_setup_get_top_margin(setup, GTK_UNIT_MM), gtk_page_setup_get_bottom_margin(setup, GTK_UNIT_MM),
                   gtk_page_setup_get_left_margin(setup, GTK_UNIT_MM), gtk_page_setup_get_right_margin(setup, GTK_UNIT_MM),
                   0.0});
}

// The toolkit's print dialog chooses the printer, range, copies and "print
// to file"; the job itself is written by the printer model (a PDF), which
// goes to the chosen system printer's queue or to the file. The GTK dialog
// runs on its own (wx's runs only inside a print operation of its own).
void RunPrint(CPrintDialog& dialog) {
  const PRINTDLG& pd = dialog.m_pd;
  wxWindow* owner = OwnerWidget(CWnd::FromHandle(pd.hwndOwner));
  GtkWindow* parent = owner != nullptr ? GTK_WINDOW(gtk_widget_get_toplevel(owner->GetHandle())) : nullptr;
  GtkWidget* native = gtk_print_unix_dialog_new("Print", parent);
  auto* unix = GTK_PRINT_UNIX_DIALOG(native);
  gtk_print_unix_dialog_set_manual_capabilities(
      unix, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
                                 (pd.Flags & PD_NOPAGENUMS ? 0 : GTK_PRINT_CAPABILITY_PAGE_SET) |
                                 GTK_PRINT_CAPABILITY_GENERATE_PDF));
  gtk_print_unix_dialog_set_embed_page_setup(unix, FALSE);
  GtkPrintSettings* start = gtk_print_settings_new();
  gtk_print_settings_set_n_copies(start, pd.nCopies ? pd.nCopies : 1);
  gtk_print_settings_set_collate(start, (pd.Flags & PD_COLLATE) != 0);
  gtk_print_unix_dialog_set_settings(unix, start);
  g_object_unref(start);
  while (gtk_dialog_run(GTK_DIALOG(native)) == GTK_RESPONSE_OK) {
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(unix);
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(unix);
    CPrintDialog::Choice choice;
    choice.copies = std::max(1, gtk_print_settings_get_n_copies(settings));
    choice.collate = gtk_print_settings_get_collate(settings) != FALSE;
    if (gtk_print_settings_get_print_pages(settings) == GTK_PRINT_PAGES_RANGES) {
      gint count = 0;
      GtkPageRange* ranges = gtk_print_settings_get_page_ranges(settings, &count);
      if (count > 0) {
        choice.range = CPrintDialog::Range::Pages;
        choice.from = ranges[0].start + 1;
        choice.to = ranges[0].end + 1;
      }
      g_free(ranges);
    }
    std::string name = printer != nullptr ? gtk_printer_get_name(printer) : "";
    const bool toFile = printer != nullptr && gtk_printer_is_virtual(printer);
    std::string file;
    if (toFile) {
      const char* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
      if (uri != nullptr) {
        gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
        if (path != nullptr) file = path;
        g_free(path);
      }
    }
    g_object_unref(settings);
    const double marginMm = PageSetupMarginMm(unix);
    if (toFile && !file.empty()) {
      // The toolkit's file printer is a printer of the dialog's page
      // (its margins). Where the caller offers "print to file" the job
      // writes the chosen file as that; where it hides it the printer's
      // jobs write the file.
      ui::PrinterDescription target = ui::Printers().empty() ? ui::PrinterDescription{} : ui::Printers().front();
      target.name = name;
      target.port = pd.Flags & PD_HIDEPRINTTOFILE ? file : std::string();
      target.marginMm = marginMm;
      target.spoolQueue.clear();
      target.failEndPageAt = 0;
      if (!(pd.Flags & PD_HIDEPRINTTOFILE)) choice.toFile = file;
      std::vector<ui::PrinterDescription> printers;
      for (const ui::PrinterDescription& p : ui::Printers())
        if (p.name != name) printers.push_back(p);
      printers.push_back(target);
      ui::SetPrinters(std::move(printers));
    } else if (!name.empty() && ui::FindPrinter(name) == nullptr) {
      // A system printer: the job's PDF goes to its queue.
      ui::PrinterDescription queue = ui::Printers().empty() ? ui::PrinterDescription{} : ui::Printers().front();
      queue.name = name;
      queue.port.clear();
      queue.spoolQueue = name;
      queue.marginMm = marginMm;
      queue.makesCopies = false;
      queue.failEndPageAt = 0;
      std::vector<ui::PrinterDescription> printers = ui::Printers();
      printers.push_back(queue);
      ui::SetPrinters(std::move(printers));
    }
    if (ui::FindPrinter(name) != nullptr) choice.printer = name;
    if (dialog.Choose(choice)) {
      gtk_widget_destroy(native);
      return;
    }
  }
  gtk_widget_destroy(native);
  dialog.EndDialog(IDCANCEL);
}

class FileDrop : public wxFileDropTarget {
public:
  explicit FileDrop(HWND window) : m_window(window) {}
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override {
    CWnd* window = CWnd::FromHandle(m_window);
    if (window == nullptr) return false;
    std::vector<std::string> paths;
    for (const wxString& n : names) paths.emplace_back(n.utf8_str().data());
    return OvDropFiles(*window, paths, CPoint(x, y));
  }

private:
  HWND m_window;
};

void DropHook(CWnd& window, bool accepts) {
  WxPeer* peer = WxPeer::Of(&window);
  if (peer == nullptr || peer->Widget() == nullptr) return;
  peer->Widget()->SetDropTarget(accepts ? new FileDrop(window.GetSafeHwnd()) : nullptr);
}

// One icon in the desktop's tray (the XEmbed tray's status icon, which the
// toolkit's own tray class wraps without its button events): each press,
// double press and release of a button reaches the owner as the mouse
// message the model expects, so that the menu opens on the right button's
// release and the default command runs on the left's double click.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
class StatusIcon {
public:
  StatusIcon(HWND window, UINT id) : m_window(window), m_id(id), m_icon(gtk_status_icon_new()) {
    g_signal_connect(m_icon, "button-press-event", G_CALLBACK(&StatusIcon::OnPress), this);
    g_signal_connect(m_icon, "button-release-event", G_CALLBACK(&StatusIcon::OnRelease), this);
  }
  ~StatusIcon() {
    g_signal_handlers_disconnect_by_data(m_icon, this);
    gtk_status_icon_set_visible(m_icon, FALSE);
    g_object_unref(m_icon);
  }
  StatusIcon(const StatusIcon&) = delete;
  StatusIcon& operator=(const StatusIcon&) = delete;

  void Show(HICON icon, const std::string& tip) {
    const wxIcon picture = ToWxIcon(icon);
    if (picture.IsOk()) {
      wxBitmap bitmap;
      bitmap.CopyFromIcon(picture);
      gtk_status_icon_set_from_pixbuf(m_icon, bitmap.GetPixbuf());
    } else {
      gtk_status_icon_set_from_icon_name(m_icon, "application-x-executable");
    }
    gtk_status_icon_set_tooltip_text(m_icon, tip.c_str());
    gtk_status_icon_set_visible(m_icon, TRUE);
  }

private:
  static UINT Message(guint button, UINT left, UINT right) { return button == 1 ? left : button == 3 ? right : 0; }
  // The mouse is over the tray, outside the program's windows, which are
  // what tell the model where it is: the menu opens where the click was.
  static void TellPosition(const GdkEventButton* event) {
    ui::SetCursorPosition(CPoint(static_cast<int>(event->x_root), static_cast<int>(event->y_root)));
  }
  static gboolean OnPress(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
    auto* icon = static_cast<StatusIcon*>(self);
    TellPosition(event);
    const bool twice = event->type == GDK_2BUTTON_PRESS;
    if (event->type == GDK_BUTTON_PRESS || twice)
      // The toolkit tells the second press of a double click twice: as a
      // press, then as the double press.
      if (const UINT m = twice ? Message(event->button, WM_LBUTTONDBLCLK, 0)
                               : Message(event->button, WM_LBUTTONDOWN, WM_RBUTTONDOWN))
        ui::ClickTrayIcon(icon->m_window, icon->m_id, m);
    return TRUE;
  }
  static gboolean OnRelease(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
    auto* icon = static_cast<StatusIcon*>(self);
    TellPosition(event);
    if (const UINT m = Message(event->button, WM_LBUTTONUP, WM_RBUTTONUP)) ui::ClickTrayIcon(icon->m_window, icon->m_id, m);
    return TRUE;
  }

  HWND m_window;
  UINT m_id;
  GtkStatusIcon* m_icon;
};
G_GNUC_END_IGNORE_DEPRECATIONS

class WxTrayPeer : public ui::TrayPeer {
public:
  void Changed(DWORD message, const ui::TrayIcon& icon) override {
    const auto key = std::make_pair(icon.window, icon.id);
    auto it = m_icons.find(key);
    if (message == NIM_DELETE || icon.hidden) {
      if (it != m_icons.end()) m_icons.erase(it);
      return;
    }
    // Shown only where the desktop has a tray; the model answers anyway.
    if (!ui::TrayPresent()) return;
    if (it == m_icons.end()) it = m_icons.emplace(key, std::make_unique<StatusIcon>(icon.window, icon.id)).first;
    it->second->Show(icon.icon, icon.tip);
  }

private:
  std::map<std::pair<HWND, UINT>, std::unique_ptr<StatusIcon>> m_icons;
};

std::unique_ptr<WxTrayPeer> g_trayPeer;
ui::TrayPeer* g_previousTray = nullptr;
ui::DropTargetHook g_previousDropHook = nullptr;

}  // namespace

std::string FileDialogWildcard(const std::vector<std::pair<CString, CString>>& filter) {
  std::string wildcard;
  for (const auto& [description, patterns] : filter) {
    std::string list;
    for (const std::string& pattern : FilterPatterns(patterns))
      list += (list.empty() ? "" : ";") + (pattern == "*.*" ? std::string("*") : pattern);
    if (list.empty()) continue;
    if (!wildcard.empty()) wildcard += '|';
    wildcard += std::string(description.GetString()) + '|' + list;
  }
  return wildcard;
}

bool RunCommonDialog(CWnd& modal) {
  if (auto* file = dynamic_cast<CFileDialog*>(&modal)) RunFile(*file);
  else if (auto* folder = dynamic_cast<CFolderBrowseDialog*>(&modal)) RunFolder(*folder);
  else if (auto* colour = dynamic_cast<CColorDialog*>(&modal)) RunColour(*colour);
  else if (auto* font = dynamic_cast<CFontDialog*>(&modal)) RunFont(*font);
  else if (auto* print = dynamic_cast<CPrintDialog*>(&modal)) RunPrint(*print);
  else return false;
  return true;
}

void InstallShellPeers() {
  g_previousDropHook = ui::SetDropTargetHook(&DropHook);
  g_trayPeer = std::make_unique<WxTrayPeer>();
  g_previousTray = ui::SetTrayPeer(g_trayPeer.get());
  InstallTrayHostWatch();
  OvHtmlHelpWindow::Install();
}

void UninstallShellPeers() {
  OvHtmlHelpWindow::Uninstall();
  ui::SetDropTargetHook(g_previousDropHook);
  UninstallTrayHostWatch();
  ui::SetTrayPeer(g_previousTray);
  g_trayPeer.reset();
}

}  // namespace ui::wx
