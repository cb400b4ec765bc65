// The slide-building sequence against a recording stand-in of the
// presentation program's automation object: the dispatch ids in order for
// two plots (the first makes the presentation), the header as title, and
// the availability test that hides the commands where the class is not
// registered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/report/PresentationExport.h"
#include "platform/automation/ComTypes.h"
#include "platform/automation/Dispatch.h"
#include "platform/win/MessageBox.h"
#include "platform/window/headless/Driver.h"

namespace {

// One world is shared by every object made from a test's "app" objects, so counts and the log
// carry over from one export to the next. It is held by shared_ptr, so an object still referenced
// can count itself off in Release.
struct SlideWorld {
  std::vector<std::string> calls;
  int presentations = 0;
  int slides = 0;
  std::vector<std::string> titles;
  std::vector<std::string> pictures;
  int live = 0;  // objects not yet released
};

// One object of the presentation program's model, by kind.
class RecordingDispatch : public IDispatch {
public:
  // A new object starts with one reference (m_refs is 1), which belongs to whoever receives the
  // pointer. That receiver must call Release once, or live stays above zero.
  RecordingDispatch(std::string kind, std::shared_ptr<SlideWorld> world) : m_kind(std::move(kind)), m_world(world) {
    ++m_world->live;
  }
  HRESULT QueryInterface(const GUID&, void**) override { return E_FAIL; }
  std::uint32_t AddRef() override { return ++m_refs; }
  std::uint32_t Release() override {
    // The count is copied to a local because delete this ends the life of m_refs, and the return
    // below still needs the value. For the same reason live goes down before the delete, while
    // m_world can still be reached.
    const std::uint32_t left = --m_refs;
    if (left == 0) {
      --m_world->live;
      delete this;
    }
    return left;
  }
  const AutomationInterface& GetTypeInfo() const override {
    static const AutomationInterface type{"RecordingSlides", GUID{}, {}};
    return type;
  }
  // Names cannot be resolved here and QueryInterface fails too, so the code under test gets
  // through with numeric dispatch ids alone.
  HRESULT GetIDsOfNames(const char*, DISPID*) override { return E_FAIL; }
  // Logs the call as text first, then answers by kind and id. The kind has to be checked with the
  // id, as numbers repeat: 2003 on "presentations" adds one, on "slide" it gives the shapes.
  HRESULT Invoke(DISPID id, std::uint16_t flags, const VARIANT* args, unsigned count, VARIANT* result) override {
    std::string call = m_kind + "." + std::to_string(id) +
                       (flags == DISPATCH_PROPERTYGET ? " get" : flags == DISPATCH_PROPERTYPUT ? " put" : " call");
    // Arguments are written in array order, args[0] first. A float is cut to its whole part and a
    // string becomes just "str", so the expected sequences need no file names; those are kept in
    // pictures and titles. A type outside these four leaves no trace in the line.
    for (unsigned i = 0; i < count; ++i) {
      const VARIANT& a = args[i];
      if (a.vt == VT_I4) call += " i4:" + std::to_string(a.lVal);
      else if (a.vt == VT_I2) call += " i2:" + std::to_string(a.iVal);
      else if (a.vt == VT_R4) call += " r4:" + std::to_string(static_cast<int>(a.fltVal));
      else if (a.vt == VT_BSTR) call += " str";
    }
    m_world->calls.push_back(call);
    // The new object joins the same world, and its first reference passes to the caller through
    // result.
    auto object = [&](const char* kind) {
      result->vt = VT_DISPATCH;
      result->pdispVal = new RecordingDispatch(kind, m_world);
      return S_OK;
    };
    auto number = [&](std::int32_t n) {
      result->vt = VT_I4;
      result->lVal = n;
      return S_OK;
    };
    auto real = [&](float f) {
      result->vt = VT_R4;
      result->fltVal = f;
      return S_OK;
    };
    if (m_kind == "app") {
      if (id == 2001) return object("presentations");
      if (id == 2005) return object("presentation");
      return S_OK;
    }
    if (m_kind == "presentations") {
      // This answer steers the exporter: at 0 it goes on to call 2003 and make a presentation, at
      // 1 it takes the existing one through app.2005.
      if (id == 11) return number(m_world->presentations);
      if (id == 2003) {
        ++m_world->presentations;
        return object("presentation");
      }
    }
    if (m_kind == "presentation" && id == 2011) return object("slides");
    if (m_kind == "slides") {
      if (id == 11) return number(m_world->slides);
      if (id == 2004) {
        ++m_world->slides;
        // An empty title is added with each slide, so titles has one entry per slide even when no
        // text is put, and back() below has an entry to write to.
        m_world->titles.emplace_back();
        return object("slide");
      }
    }
    if (m_kind == "slide" && id == 2003) return object("shapes");
    if (m_kind == "shapes") {
      if (id == 0) return object("title");
      if (id == 15) {
        m_world->pictures.push_back(args[0].bstrVal ? args[0].bstrVal : "");
        return object("picture");
      }
    }
    // Four distinct sizes, so a mix-up shows in the picture's arguments: 30 and 600 come back
    // unchanged in the expected call, and 70 is the sum of 20 and 50.
    if (m_kind == "title") {
      if (id == 121) return object("frame");
      if (id == 123) return real(20);
      if (id == 109) return real(50);
      if (id == 111) return real(30);
      if (id == 128) return real(600);
    }
    if (m_kind == "frame" && id == 2004) return object("range");
    // The text goes to the slide added last, which holds as long as a slide's title is set before
    // the next slide is made.
    if (m_kind == "range" && id == 0 && count == 1 && args[0].vt == VT_BSTR) m_world->titles.back() = args[0].bstrVal;
    // Whatever is not answered above succeeds with result untouched, as app.2030 and app.2033 do.
    return S_OK;
  }

private:
  std::string m_kind;
  std::shared_ptr<SlideWorld> m_world;
  std::uint32_t m_refs = 1;
};

class PresentationExportTest : public testing::Test {
protected:
  void SetUp() override {
    // Each call of the factory gives a new "app" on the same world. The lambda holds this, so
    // TearDown has to put the previous factory back before the fixture goes.
    previous = SetPowerPointFactory([this]() -> IDispatch* { return new RecordingDispatch("app", world); });
  }
  void TearDown() override { SetPowerPointFactory(previous); }

  PowerPointPicture Picture(const char* header, std::vector<std::string>* headers) {
    PowerPointPicture picture;
    picture.header = header;
    picture.extension = "emf";
    picture.path = (std::string("/tmp/plot") + std::to_string(++saved) + ".emf").c_str();
    // Reports success without writing a file; the path is just passed on and recorded. The headers
    // vector is held by pointer and must outlive the picture.
    picture.savePicture = [](const CString&) { return true; };
    picture.setHeader = [headers](const CString& h) { headers->push_back(h.GetString()); };
    return picture;
  }

  ui::test::Driver driver;
  std::shared_ptr<SlideWorld> world = std::make_shared<SlideWorld>();
  PowerPointFactory previous;
  int saved = 0;
};

TEST_F(PresentationExportTest, TwoPlotsMakeAPresentationThenAddSlidesInTheCallOrder) {
  std::vector<std::string> headers;
  PowerPointOptions options;
  ASSERT_TRUE(SendPictureToPowerPoint(options, Picture("Scores", &headers)));
  ASSERT_TRUE(SendPictureToPowerPoint(options, Picture("Loadings", &headers)));
  const std::vector<std::string> first = {
      "app.2030 put i4:1", "app.2001 get", "presentations.11 get", "presentations.2003 call i4:1", "app.2033 call",
      "presentation.2011 get", "slides.11 get", "slides.2004 call i4:1 i4:11", "slide.2003 get",
      "shapes.0 call i2:1", "title.123 get", "title.109 get", "title.111 get", "title.128 get",
      "shapes.15 call str i4:0 i4:1 r4:30 r4:70 r4:600 r4:400"};
  // Differs from the first run in two places: app.2005 replaces presentations.2003 and app.2033,
  // and the slide index is 2, one past the count of 1 that slides.11 returned.
  const std::vector<std::string> second = {
      "app.2030 put i4:1", "app.2001 get", "presentations.11 get", "app.2005 get", "presentation.2011 get",
      "slides.11 get", "slides.2004 call i4:2 i4:11", "slide.2003 get", "shapes.0 call i2:1", "title.123 get",
      "title.109 get", "title.111 get", "title.128 get", "shapes.15 call str i4:0 i4:1 r4:30 r4:70 r4:600 r4:400"};
  std::vector<std::string> expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(world->calls, expected);
  // The second slide goes into the presentation the first one made; the
  // pictures are the saved files; nothing stays referenced.
  EXPECT_EQ(world->presentations, 1);
  EXPECT_EQ(world->slides, 2);
  EXPECT_EQ(world->pictures, (std::vector<std::string>{"/tmp/plot1.emf", "/tmp/plot2.emf"}));
  // Covers the "app" objects as well as the objects reached from them: one missed Release leaves
  // this above zero.
  EXPECT_EQ(world->live, 0);
  EXPECT_TRUE(headers.empty()) << "without the option the plot keeps its header";
}

TEST_F(PresentationExportTest, TheHeaderBecomesTheTitleAndComesBackToThePlot) {
  PowerPointOptions options;
  options.plotHeaderAsTitle = true;
  std::vector<std::string> headers;
  ASSERT_TRUE(SendPictureToPowerPoint(options, Picture("Scores t1/t2", &headers)));
  std::vector<std::string> emptyHeaders;
  ASSERT_TRUE(SendPictureToPowerPoint(options, Picture("", &emptyHeaders)));
  // The second entry is the empty one made with the slide, since no text was put for it.
  EXPECT_EQ(world->titles, (std::vector<std::string>{"Scores t1/t2", ""}));
  EXPECT_EQ(headers, (std::vector<std::string>{"", "Scores t1/t2"})) << "off for the picture, then back";
  EXPECT_EQ(emptyHeaders, (std::vector<std::string>{"", ""}));
  int textPuts = 0;
  // rfind with position 0 matches at the start alone, so this tests for a prefix; the bool adds 0
  // or 1 to the count.
  for (const std::string& call : world->calls) textPuts += call.rfind("range.0 put", 0) == 0;
  EXPECT_EQ(textPuts, 1) << "an empty header leaves the title placeholder alone";
}

TEST_F(PresentationExportTest, WithoutTheProgramNothingIsSentAndTheCommandsStayHidden) {
  // Takes the place of the factory set in SetUp. TearDown still restores the one from before the
  // test, as previous is not touched here.
  SetPowerPointFactory(nullptr);
  std::vector<std::string> headers;
  EXPECT_FALSE(SendPictureToPowerPoint(PowerPointOptions(), Picture("Scores", &headers)));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Could not get PowerPoint application.");
  ResetPowerPointAvailability();
  EXPECT_FALSE(IsPowerPointInstalled()) << "no class is registered here";
}

}  // namespace
