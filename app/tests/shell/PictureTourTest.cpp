// The 3D plots' pictures by the real program, on a virtual X server with a
// window manager (openbox), in a fresh home folder and with Mesa's software
// renderer as CI has it (LIBGL_ALWAYS_SOFTWARE=1). One program start: the
// example project's 3D scores plot, then its 3D loadings plot, each saved
// as PNG, JPEG, BMP, SVG, SVGZ and EPS through Save Plot As (the GTK file
// chooser, the path typed), copied in each format of the Copy dialog
// (Bitmap read back from the clipboard, the others as the file the
// clipboard's file list names) and printed to a PDF file through the GTK
// print dialog, within the page's margins. After each the program is alive and its window is back; a
// bitmap is of the size asked and not of one colour; a vector picture
// holds the plot's walls and marks as one shape each and its header and
// axis numbers as text, in a file that can be mailed. Commands reach
// the program through its test channel. CTest runs the tour as
// app_tests.xvfb_pictures; without a display or the desktop tools it skips.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "app/tests/shell/ProgramTourFixture.h"
#include "app/tests/shell/ScreenTestSupport.h"

namespace {

namespace fs = std::filesystem;
using screentest::AskUntil;
using screentest::CommandOutput;

// Command identifiers of the main window and the plot views.
constexpr int kScores3D = 32889, kLoadings3D = 32882, kSavePlotAs = 33064, kEditCopy = 57634, kFilePrint = 57607;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A picture's width, height and number of colours, as ImageMagick reads it.
struct PictureFacts {
  int width = 0, height = 0, colours = 0;
};

PictureFacts FactsOf(const fs::path& path) {
  PictureFacts facts;
  std::istringstream words(CommandOutput("identify -format '%w %h %k' " + Quoted(path.string()) + " 2>/dev/null"));
  words >> facts.width >> facts.height >> facts.colours;
  return facts;
}

// The box of what is drawn on a page's picture: its pixels that are not
// (nearly) white, inclusive; the picture's size too (0 when unreadable).
struct InkBox {
  int width = 0, height = 0, left = 0, top = 0, right = -1, bottom = -1;
};

InkBox InkOf(const std::string& png) {
  InkBox box;
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    box.width = cairo_image_surface_get_width(picture);
    box.height = cairo_image_surface_get_height(picture);
    box.left = box.width;
    box.top = box.height;
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    for (int y = 0; y < box.height; ++y)
      for (int x = 0; x < box.width; ++x) {
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
        if (((p >> 16) & 0xFF) > 240 && ((p >> 8) & 0xFF) > 240 && (p & 0xFF) > 240) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  }
  cairo_surface_destroy(picture);
  return box;
}

class OzmiraPictureTour : public ProgramTour {
protected:
  void SetUp() override {
    if (const std::string why = screentest::WhyNoDesktop({"openbox", "xdotool", "xclip", "identify", "pdftoppm", "gzip"});
        !why.empty())
      GTEST_SKIP() << why;
    ASSERT_NO_FATAL_FAILURE(MakeHome("ozpictures",
                                     {"/home", "/config", "/data", "/cache", "/tmp", "/work", "/channel", "/pictures"},
                                     true, "picture-tour", true));
  }
  bool OnlyTheMainWindow() { return TopLevels() == std::vector<std::string>{"Ozmira - iris"}; }
  void Keys(const std::string& keys) {
    ASSERT_EQ(0, std::system(("xdotool key --clearmodifiers " + keys).c_str())) << keys;
  }
  // The dialog the program shows beside its main window (the program's
  // other top-level window), made the window the keys go to: the program
  // tells of a dialog once it has shown it, and on a busy machine the
  // window manager may give it the focus only later, so that keys typed at
  // once went to the main window and the dialog never heard of them.
  void FocusTheDialog() {
    std::string title;
    ASSERT_TRUE(AskUntil([&] {
      const std::vector<std::string> titles = TopLevels();
      for (const std::string& t : titles)
        if (t != "Ozmira - iris") title = t;
      return titles.size() == 2 && !title.empty();
    })) << "no dialog beside the main window";
    const std::string id = screentest::VisibleWindowNamed("^" + title + "$", program, 120);
    ASSERT_FALSE(id.empty()) << "the dialog \"" << title << "\" did not show";
    ASSERT_EQ(0, std::system(("xdotool windowactivate --sync " + id).c_str())) << title;
  }
  // A file there and not empty. The program tells when its pictures are
  // whole: a save's dialog goes and the program answers again only after
  // the save, a copy names its file on the clipboard once written. A PDF
  // the print system writes on its own is whole when it ends in its
  // end-of-file mark.
  static bool Written(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size == 0) return false;
    if (path.extension() != ".pdf") return true;
    std::string bytes = ReadBytes(path);
    while (!bytes.empty() && std::isspace(static_cast<unsigned char>(bytes.back()))) bytes.pop_back();
    return bytes.size() >= 5 && bytes.compare(bytes.size() - 5, 5, "%%EOF") == 0;
  }
  // The window with this title, once it shows.
  static bool Shows(const std::string& title) {
    return !CommandOutput("xdotool search --onlyvisible --name " + Quoted("^" + title + "$") + " 2>/dev/null").empty();
  }

  void StartTheProgram() {
    const std::string ozmira = OZ_OZMIRA_PROGRAM;
    const std::string project = MakeIrisProject("picture");
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(TakeTheScreen());
    std::vector<std::string> env = environment;
    env.push_back("OZMIRA_TEST_CHANNEL=" + root + "/channel");
    err = artefacts + "/ozmira-stderr.txt";
    // Printed files land in the program's folder.
    program = screentest::Spawn({ozmira, project}, env, root + "/pictures", err);
    std::string window;
    ASSERT_TRUE(AskUntil([&] {
      window = CommandOutput("xdotool search --onlyvisible --name '^Ozmira - iris$' 2>/dev/null | head -1");
      return !window.empty() || !Alive();
    }));
    ASSERT_TRUE(Alive()) << screentest::ReadFile(err);
    ASSERT_EQ(0, std::system(("xdotool windowmove --sync " + window + " 0 0 windowsize --sync " + window + " 1280 960").c_str()));
    mainWindow = window;
  }

  // The plot opened by its command, drawn on the screen.
  void OpenPlot(int command, const std::string& name) {
    ASSERT_EQ("done", Ask("command " + std::to_string(command))) << name;
    // The view takes its commands once it is the active view: Save Plot As
    // brings up its dialog then, which is cancelled here.
    ASSERT_TRUE(AskUntil([&] {
      if (Ask("command " + std::to_string(kSavePlotAs)) != "dialog") return false;
      EXPECT_NO_FATAL_FAILURE(FocusTheDialog());
      Keys("Escape");
      EXPECT_TRUE(AskUntil([&] { return OnlyTheMainWindow(); }));
      return true;
    })) << name << ": the plot takes no commands";
    ASSERT_EQ(0, std::system(("import -window root " + Quoted(artefacts + "/" + name + "-screen.png")).c_str()));
  }

  void SaveAs(const std::string& name, const std::string& extension) {
    const fs::path path = fs::path(root) / "pictures" / (name + "." + extension);
    ASSERT_EQ("dialog", Ask("command " + std::to_string(kSavePlotAs))) << path;
    ASSERT_NO_FATAL_FAILURE(FocusTheDialog()) << path;
    // The chooser's name field has the focus; the path replaces its text.
    Keys("ctrl+a");
    ASSERT_EQ(0, std::system(("xdotool type --delay 5 " + Quoted(path.string())).c_str()));
    Keys("Return");
    ASSERT_TRUE(AskUntil([&] { return !Alive() || (Written(path) && OnlyTheMainWindow()); }))
        << path << (Written(path) ? " written, but the dialog stayed" : " not written");
    ASSERT_TRUE(Alive()) << "the program ended " << ended << " saving " << path << "\n" << screentest::ReadFile(err);
    fs::copy_file(path, artefacts + "/" + path.filename().string(), fs::copy_options::overwrite_existing);
  }

  void ExpectPicture(const fs::path& path, int width, int height, const std::string& what) {
    const PictureFacts facts = FactsOf(path);
    EXPECT_EQ(facts.width, width) << what;
    EXPECT_EQ(facts.height, height) << what;
    EXPECT_GT(facts.colours, 50) << what << ": a picture of " << facts.colours << " colours";
  }
  // An SVG picture's text: the plot's walls, arrows and marks as one shape
  // each (at least one a point), its header and axis numbers as text; a
  // file of a size that can be mailed (the marks' thousands of triangles
  // made 19 MB of the example's 150 points).
  void ExpectSvg(const std::string& svg, const std::string& header, std::size_t points, const std::string& what) {
    EXPECT_NE(svg.find("<svg"), std::string::npos) << what;
    EXPECT_GE(Count(svg, "<polygon") + Count(svg, "<circle"), points + 3) << what;
    EXPECT_NE(svg.find(">" + header + "</text>"), std::string::npos) << what << ": no header text";
    EXPECT_GT(Count(svg, "<text"), 10u) << what;
    EXPECT_LT(svg.size(), 2000000u) << what;
  }
  // An EPS picture: its header shown as PostScript text, and its filled
  // shapes.
  void ExpectEps(const std::string& eps, const std::string& header, std::size_t points, const std::string& what) {
    EXPECT_EQ(eps.rfind("%!PS-Adobe", 0), 0u) << what;
    EXPECT_NE(eps.find("(" + header + ") show"), std::string::npos) << what << ": no header text";
    EXPECT_GE(Count(eps, "closepath fill"), points + 3) << what;
    EXPECT_NE(eps.find("%%EOF"), std::string::npos) << what;
    EXPECT_LT(eps.size(), 2000000u) << what;
  }

  // The plot's client size, as the Copy dialog's original size shows it.
  struct CopyDialog {
    std::string format, size, ok;
    int okX = 0, okY = 0, width = 0, height = 0;
  };
  // The copy dialog's lists, width, height and OK button as it shows them.
  CopyDialog ReadCopyDialog() {
    CopyDialog d;
    std::istringstream lines(Ask("dialogs"));
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> f;
      std::istringstream fields(line);
      for (std::string w; std::getline(fields, w, '\t');) f.push_back(w);
      if (f.size() < 13 || f[0] != "win") continue;
      if (f[3] == "15124") d.format = f[2];
      if (f[3] == "15126") d.size = f[2];
      if (f[3] == "15127") d.width = std::atoi(f[12].c_str());
      if (f[3] == "15128") d.height = std::atoi(f[12].c_str());
      if (f[3] == "1") {
        d.okX = std::atoi(f[7].c_str()) + std::atoi(f[9].c_str()) / 2;
        d.okY = std::atoi(f[8].c_str()) + std::atoi(f[10].c_str()) / 2;
      }
    }
    return d;
  }
  CopyDialog OpenCopyDialog() {
    CopyDialog d;
    EXPECT_EQ("dialog", Ask("command " + std::to_string(kEditCopy)));
    EXPECT_TRUE(AskUntil([&] {
      d = ReadCopyDialog();
      return !d.format.empty() && !d.size.empty() && d.okX > 0;
    })) << "no copy dialog";
    return d;
  }
  // The dialog's format entry chosen, its size entry too (-1: as it is),
  // and OK pressed; the clipboard's answer once the program has written it.
  void Copy(int format, int size, CopyDialog& d) {
    ASSERT_EQ("picked", Ask("pick " + d.format + " " + std::to_string(format)));
    if (size >= 0) {
      ASSERT_EQ("picked", Ask("pick " + d.size + " " + std::to_string(size)));
    }
    ASSERT_EQ(0, std::system(("xdotool mousemove --sync " + std::to_string(d.okX) + " " + std::to_string(d.okY) +
                              " click 1").c_str()));
    ASSERT_TRUE(AskUntil([&] { return !Alive() || OnlyTheMainWindow(); }));
    ASSERT_TRUE(Alive()) << "the program ended " << ended << " copying\n" << screentest::ReadFile(err);
  }
  std::string ClipboardTargets() { return CommandOutput("xclip -selection clipboard -t TARGETS -o 2>/dev/null"); }
  // The file the clipboard's file list names.
  fs::path ClipboardFile() {
    const std::string uri = CommandOutput("xclip -selection clipboard -t text/uri-list -o 2>/dev/null");
    const std::size_t at = uri.find("file://");
    if (at == std::string::npos) return fs::path();
    std::string path = uri.substr(at + 7);
    while (!path.empty() && (path.back() == '\r' || path.back() == '\n' || path.back() == ' ')) path.pop_back();
    return path;
  }

  void Tour(int command, const std::string& name, const std::string& header, std::size_t points) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(OpenPlot(command, name));
    for (const char* extension : {"png", "jpg", "bmp", "svg", "svgz", "eps"}) {
      ASSERT_NO_FATAL_FAILURE(SaveAs(name, extension));
    }
    const fs::path folder = fs::path(root) / "pictures";
    // The plot's size: the copy dialog's original size (the bitmap's width
    // rounded down to whole four pixels). The dialog keeps the size last
    // chosen, for every 3D plot.
    CopyDialog d = OpenCopyDialog();
    EXPECT_EQ("picked", Ask("pick " + d.size + " 4"));
    d = ReadCopyDialog();
    const int width = d.width & ~3, height = d.height;
    ASSERT_GT(width, 300);
    ASSERT_GT(height, 300);
    for (const char* extension : {"png", "jpg", "bmp"})
      ExpectPicture(folder / (name + "." + extension), width, height, name + "." + extension);
    ExpectSvg(ReadBytes(folder / (name + ".svg")), header, points, name + ".svg");
    ASSERT_EQ(0, std::system(("gzip -dc " + Quoted((folder / (name + ".svgz")).string()) + " > " +
                              Quoted((folder / (name + "-unpacked.svg")).string())).c_str()));
    ExpectSvg(ReadBytes(folder / (name + "-unpacked.svg")), header, points, name + ".svgz");
    ExpectEps(ReadBytes(folder / (name + ".eps")), header, points, name + ".eps");

    // Copy as a bitmap at 640 x 480: the clipboard's bitmap of that size.
    ASSERT_NO_FATAL_FAILURE(Copy(0, 1, d));
    ASSERT_TRUE(AskUntil([&] { return ClipboardTargets().find("DIB") != std::string::npos; }));
    const fs::path dib = folder / (name + "-copy.dib"), bmp = folder / (name + "-copy.bmp");
    ASSERT_EQ(0, std::system(("xclip -selection clipboard -t DIB -o > " + Quoted(dib.string())).c_str()));
    {
      // A packed bitmap with a file header before it is a BMP file.
      const std::string packed = ReadBytes(dib);
      ASSERT_GT(packed.size(), 40u);
      std::uint32_t headerSize = 0;
      std::memcpy(&headerSize, packed.data(), 4);
      const std::uint32_t fileSize = std::uint32_t(14 + packed.size()), offset = 14 + headerSize, reserved = 0;
      std::ofstream out(bmp, std::ios::binary);
      out.write("BM", 2);
      out.write(reinterpret_cast<const char*>(&fileSize), 4);
      out.write(reinterpret_cast<const char*>(&reserved), 4);
      out.write(reinterpret_cast<const char*>(&offset), 4);
      out.write(packed.data(), std::streamsize(packed.size()));
    }
    ExpectPicture(bmp, 640, 480, name + " copied as a bitmap");
    fs::copy_file(bmp, artefacts + "/" + bmp.filename().string(), fs::copy_options::overwrite_existing);
    // Programs of the desktop take no DIB: the bitmap is there as a BMP and
    // a PNG file too.
    const std::string targets = ClipboardTargets();
    for (const char* target : {"image/bmp", "image/png"}) {
      EXPECT_NE(targets.find(target), std::string::npos) << name << ": the bitmap copy offers " << targets;
      const fs::path offered = folder / (name + "-copy-" + fs::path(target).filename().string());
      ASSERT_EQ(0, std::system(("xclip -selection clipboard -t " + std::string(target) + " -o > " +
                                Quoted(offered.string())).c_str()));
      ExpectPicture(offered, 640, 480, name + " copied as a bitmap, pasted as " + target);
    }
    // JPEG and PNG (640 x 480, the size kept) and EPS copies: picture files
    // the clipboard's file list names.
    const struct {
      int entry;
      const char* extension;
      int width, height;
    } copies[] = {{1, "jpg", 640, 480}, {2, "png", 640, 480}, {3, "eps", 0, 0}};
    for (const auto& c : copies) {
      d = OpenCopyDialog();
      ASSERT_NO_FATAL_FAILURE(Copy(c.entry, -1, d));
      fs::path file;
      ASSERT_TRUE(AskUntil([&] {
        file = ClipboardFile();
        return file.extension() == std::string(".") + c.extension && Written(file);
      })) << c.extension;
      const std::string what = name + " copied as " + c.extension;
      fs::copy_file(file, artefacts + "/" + name + "-copy." + c.extension, fs::copy_options::overwrite_existing);
      // In the program's own folder of copies.
      EXPECT_EQ(file.parent_path().parent_path(), fs::path(root) / "run") << file;
      if (c.width > 0)
        ExpectPicture(file, c.width, c.height, what);
      else
        ExpectEps(ReadBytes(file), header, points, what);
      // Each copy writes its file anew.
      fs::remove(file);
    }

    // Print to File: the print dialog's only printer chosen with the
    // keyboard; its file is a PDF in the program's folder, named in the
    // language of the user's locale ("output.pdf", "ausgabe.pdf", ...).
    std::set<fs::path> before;
    for (const auto& entry : fs::directory_iterator(folder)) before.insert(entry.path());
    const auto printedFile = [&folder, &before] {
      for (const auto& entry : fs::directory_iterator(folder))
        if (!before.count(entry.path()) && entry.path().extension() == ".pdf" && Written(entry.path()))
          return entry.path();
      return fs::path();
    };
    ASSERT_EQ("dialog", Ask("command " + std::to_string(kFilePrint)));
    ASSERT_TRUE(AskUntil([&] { return Shows("Print"); })) << "no print dialog";
    ASSERT_NO_FATAL_FAILURE(FocusTheDialog());
    Keys("Down");
    Keys("Return");
    fs::path pdf;
    ASSERT_TRUE(AskUntil([&] {
      if (!Alive()) return true;
      pdf = printedFile();
      return !pdf.empty() && OnlyTheMainWindow();
    })) << "nothing printed";
    ASSERT_TRUE(Alive()) << "the program ended " << ended << " printing\n" << screentest::ReadFile(err);
    const fs::path page = folder / (name + "-page");
    ASSERT_EQ(0, std::system(("pdftoppm -r 30 -png -singlefile " + Quoted(pdf.string()) + " " + Quoted(page.string()))
                                 .c_str()));
    const PictureFacts printed = FactsOf(page.string() + ".png");
    EXPECT_GT(printed.colours, 50) << name << ": the printed page has " << printed.colours << " colours";
    // The picture keeps the page's margins (the toolkit's page for a file:
    // a quarter of an inch, 7.5 pixels at 30 dpi) and fills the page up to
    // them: what is drawn lies within the margins, and from the left one.
    const InkBox ink = InkOf(page.string() + ".png");
    const std::string drawn = std::to_string(ink.left) + "," + std::to_string(ink.top) + " to " +
                              std::to_string(ink.right) + "," + std::to_string(ink.bottom) + " on a page of " +
                              std::to_string(ink.width) + " x " + std::to_string(ink.height);
    ASSERT_GT(ink.width, 0) << name;
    std::cout << name << " printed: drawn " << drawn << "\n";
    EXPECT_GE(ink.left, 6) << name << ": drawn " << drawn;
    EXPECT_GE(ink.top, 6) << name << ": drawn " << drawn;
    EXPECT_LT(ink.right, ink.width - 6) << name << ": drawn " << drawn;
    EXPECT_LT(ink.bottom, ink.height - 6) << name << ": drawn " << drawn;
    EXPECT_LE(ink.left, 20) << name << ": drawn " << drawn;
    fs::copy_file(page.string() + ".png", artefacts + "/" + name + "-printed.png", fs::copy_options::overwrite_existing);
    fs::rename(pdf, folder / (name + ".pdf"));
  }

};

}  // namespace

TEST_F(OzmiraPictureTour, ThreeDimensionalPlotsGiveEveryPictureTheyOffer) {
  ASSERT_NO_FATAL_FAILURE(StartTheProgram());
  // The example's 150 rows; its loadings plot has one point a variable.
  ASSERT_NO_FATAL_FAILURE(Tour(kScores3D, "scores3d", "Scores Num vs. Comp[1] vs. Comp[2]", 150));
  ASSERT_NO_FATAL_FAILURE(Tour(kLoadings3D, "loadings3d", "Loadings Num vs. Comp[1] vs. Comp[2]", 1));
  ASSERT_EQ(0, std::system(("xdotool windowactivate --sync " + mainWindow + " key --clearmodifiers alt+F4").c_str()));
  EXPECT_EQ(0, screentest::ExitStatus(program));
  program = -1;
  // The copies' files went with the program.
  for (const char* where : {"/run", "/tmp"})
    for (const auto& entry : fs::directory_iterator(root + where))
      EXPECT_NE(entry.path().filename().string().rfind("ozmira-copy", 0), 0u) << "left behind: " << entry.path();
  std::istringstream lines(screentest::ReadFile(err));
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(std::string::npos, line.find("Gtk-CRITICAL")) << line;
    EXPECT_EQ(std::string::npos, line.find("Gtk-WARNING")) << line;
  }
}
