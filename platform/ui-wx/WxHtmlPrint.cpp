// The web engine's print of a page: the engine prints the page as it shows
// it (styles, pictures, its print style sheet and page breaks) into a PDF
// file of its own, and its pages are then drawn, still as text and
// pictures, onto whatever the window layer's printing cycle prints on: the
// chosen printer's PDF, a print queue's job or the preview's images.
#include <cairo.h>
#include <dlfcn.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <poppler.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/html/HtmlPrintPages.h"
#include "platform/html/HtmlView.h"
#include "platform/ui-wx/WxHtmlEngine.h"

namespace ui::wx {

namespace {

// Caps that only end a run whose engine never answers.
constexpr int kEnginePrintCapMs = 60000;

// Turns the GLib loop until done() or the cap.
bool EnginePrintSpin(const std::function<bool()>& done, int capMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(capMs);
  const guint wake = g_timeout_add(50, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(wake);
  return done();
}

// The PDF reader, loaded when first needed with its own symbols first: it
// has classes of the same names as the program's file readers (a stream
// base class among them), which the dynamic linker would otherwise bind
// to the program's.
struct EnginePdfReader {
  PopplerDocument* (*open)(const char*, const char*, GError**) = nullptr;
  int (*pages)(PopplerDocument*) = nullptr;
  PopplerPage* (*page)(PopplerDocument*, int) = nullptr;
  void (*size)(PopplerPage*, double*, double*) = nullptr;
  void (*render)(PopplerPage*, cairo_t*) = nullptr;
  bool loaded = false;
};

const EnginePdfReader& EnginePdf() {
  static const EnginePdfReader reader = [] {
    EnginePdfReader r;
    void* library = ::dlopen("libpoppler-glib.so.8", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (library == nullptr) return r;
    r.open = reinterpret_cast<decltype(r.open)>(::dlsym(library, "poppler_document_new_from_file"));
    r.pages = reinterpret_cast<decltype(r.pages)>(::dlsym(library, "poppler_document_get_n_pages"));
    r.page = reinterpret_cast<decltype(r.page)>(::dlsym(library, "poppler_document_get_page"));
    r.size = reinterpret_cast<decltype(r.size)>(::dlsym(library, "poppler_page_get_size"));
    r.render = reinterpret_cast<decltype(r.render)>(::dlsym(library, "poppler_page_render_for_printing"));
    r.loaded = r.open && r.pages && r.page && r.size && r.render;
    return r;
  }();
  return reader;
}

std::string EnginePrintTempFile() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ozmira-page-XXXXXX.pdf";
  const int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) return std::string();
  ::close(fd);
  return pattern;
}

class EnginePdfPages : public HtmlPrintedPages {
public:
  EnginePdfPages(PopplerDocument* document, std::string path) : m_document(document), m_path(std::move(path)) {}
  ~EnginePdfPages() override {
    g_object_unref(m_document);
    g_remove(m_path.c_str());
  }
  int PageCount() const override { return EnginePdf().pages(m_document); }
  bool DrawPage(cairo_t* cr, int index, double left, double top, double width, double height) override {
    if (cr == nullptr || index < 0 || index >= PageCount() || width <= 0 || height <= 0) return false;
    PopplerPage* page = EnginePdf().page(m_document, index);
    if (page == nullptr) return false;
    double w = 0, h = 0;
    EnginePdf().size(page, &w, &h);
    if (w > 0 && h > 0) {
      // The engine's paper is the printable area: one scale fits both ways.
      const double scale = std::min(width / w, height / h);
      cairo_save(cr);
      cairo_translate(cr, left, top);
      cairo_scale(cr, scale, scale);
      EnginePdf().render(page, cr);
      cairo_restore(cr);
    }
    g_object_unref(page);
    return w > 0 && h > 0;
  }

private:
  PopplerDocument* m_document;
  std::string m_path;
};

struct EnginePrintOutcome {
  bool finished = false;
  std::string error;
};

std::unique_ptr<HtmlPrintedPages> PrintWithEngine(HtmlView& view, const HtmlPrintPaper& paper, std::string& error) {
  WebKitWebView* web = EngineViewOf(view);
  if (web == nullptr) {
    error = "the page is not shown by the web engine";
    return nullptr;
  }
  if (!EnginePdf().loaded) {
    error = "the PDF reader could not be loaded";
    return nullptr;
  }
  // The engine prints what it shows: edits of the document still on their
  // way to the page come first.
  EnginePrintSpin([&view] { return !view.GetBusy(); }, kEnginePrintCapMs);
  const std::string path = EnginePrintTempFile();
  if (path.empty()) {
    error = "no temporary file for the printed page";
    return nullptr;
  }
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  GtkPaperSize* size = gtk_paper_size_new_custom("ozmira-page", "Page", paper.widthMm, paper.heightMm, GTK_UNIT_MM);
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_paper_size(setup, size);
  gtk_page_setup_set_top_margin(setup, paper.marginMm, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup, paper.marginMm, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup, paper.marginMm, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup, paper.marginMm, GTK_UNIT_MM);
  gtk_print_settings_set_paper_size(settings, size);

  WebKitPrintOperation* operation = webkit_print_operation_new(web);
  webkit_print_operation_set_print_settings(operation, settings);
  webkit_print_operation_set_page_setup(operation, setup);
  auto outcome = std::make_shared<EnginePrintOutcome>();
  auto* holder = new std::shared_ptr<EnginePrintOutcome>(outcome);
  g_signal_connect_data(
      operation, "finished",
      G_CALLBACK(+[](WebKitPrintOperation*, gpointer data) {
        (*static_cast<std::shared_ptr<EnginePrintOutcome>*>(data))->finished = true;
      }),
      holder, nullptr, GConnectFlags(0));
  g_signal_connect_data(
      operation, "failed",
      G_CALLBACK(+[](WebKitPrintOperation*, GError* e, gpointer data) {
        (*static_cast<std::shared_ptr<EnginePrintOutcome>*>(data))->error = e ? e->message : "failed";
      }),
      holder, [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<EnginePrintOutcome>*>(data); },
      GConnectFlags(0));
  webkit_print_operation_print(operation);
  const bool finished = EnginePrintSpin([outcome] { return outcome->finished; }, kEnginePrintCapMs);
  g_signal_handlers_disconnect_by_data(operation, holder);
  g_object_unref(operation);
  g_object_unref(setup);
  gtk_paper_size_free(size);
  g_object_unref(settings);

  PopplerDocument* document = nullptr;
  if (finished && outcome->error.empty()) {
    // The engine may report the job done before its file is complete: the
    // file is taken once it reads as a whole PDF.
    EnginePrintSpin(
        [&] {
          document = EnginePdf().open(uri, nullptr, nullptr);
          return document != nullptr;
        },
        kEnginePrintCapMs);
  }
  g_free(uri);
  if (document == nullptr) {
    error = !outcome->error.empty() ? "the web engine could not print the page: " + outcome->error
            : finished                ? "the web engine's printed page could not be read"
                                      : "the web engine did not print the page in time";
    g_remove(path.c_str());
    return nullptr;
  }
  return std::make_unique<EnginePdfPages>(document, path);
}

}  // namespace

void InstallHtmlPagePrinter() { SetHtmlPagePrinter(&PrintWithEngine); }
void UninstallHtmlPagePrinter() { SetHtmlPagePrinter(nullptr); }

}  // namespace ui::wx
