// The plot layer's shared helpers: its exceptions, the scaling links, the
// tolerant comparison and the named colours, checked against values worked
// out by Python (tests/reference/make_reference.py).
#include <gtest/gtest.h>

#include "plot/tests/PlotTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plot/plots/PlotExceptions.h"
#include "plot/plots/ScalingSubject.h"
#include "plot/views/CompareDoubles.h"
#include "plot/views/NamedColors.h"

using plottest::DataFile;

namespace {

// The fixtures write red in the highest byte, while a COLORREF keeps it in the lowest. 0x112233 is
// split into 0x11, 0x22 and 0x33 and comes back as 0x332211.
COLORREF FromRRGGBB(unsigned long rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Counts its updates. The links are kept on both sides, so the tests can look at them from the
// subject or from the listener.
class Follower : public ScalingListener {
public:
  void ScaleUpdated(ScalingSubject*) override { ++calls; }
  int calls = 0;
};

}  // namespace

TEST(PlotExceptions, MessagesClonesAndCatchers) {
  EXPECT_EQ(OutOfRange(0, 1, 5).Why(), "The value 0 is outside its valid range 1 < value < 5");
  PlotFailure failure("could not make the plot");
  // Cloned through the base interface, so the cast below fails if the copy is no longer a
  // PlotFailure. The caller owns the clone.
  std::unique_ptr<Exception> clone(failure.Clone());
  EXPECT_NE(dynamic_cast<PlotFailure*>(clone.get()), nullptr);
  EXPECT_EQ(clone->Why(), "could not make the plot");
  int caught = 0;
  // Throws a different class on each turn, with 3 taking the default branch. A class not derived
  // from Exception would slip past the handler and fail the test.
  for (int kind = 0; kind < 4; ++kind) {
    try {
      switch (kind) {
        case 0: throw RuntimeError("r");
        case 1: throw OutOfRange("o");
        case 2: throw LogicalError("l");
        default: throw PlotFailure("p");
      }
    } catch (const Exception&) {
      ++caught;
    }
  }
  EXPECT_EQ(caught, 4);
}

TEST(ScalingSubject, LinksOnBothSidesWhicheverGoesFirst) {
  Follower follower;
  {
    ScalingSubject subject;
    subject.AddListener(&follower);
    // Adding the same listener twice keeps one link on either side, so a single update gives 1
    // call and not 2.
    subject.AddListener(&follower);
    EXPECT_EQ(subject.GetListeners().size(), 1u);
    EXPECT_EQ(follower.GetSubjects().size(), 1u);
    subject.UpdateListeners();
    EXPECT_EQ(follower.calls, 1);
    // Was never added, so removing it must leave the follower's link in place.
    Follower stranger;
    subject.RemoveListener(&stranger);
    EXPECT_EQ(subject.GetListeners().size(), 1u);
  }
  // The subject has died first, and its end must have taken it out of the follower's list, which
  // would otherwise hold a dangling pointer.
  EXPECT_TRUE(follower.GetSubjects().empty());

  ScalingSubject subject;
  {
    Follower shortLived;
    subject.AddListener(&shortLived);
  }
  EXPECT_TRUE(subject.GetListeners().empty());
  // Now the listener has died first. The update must find nobody to call, as a link left behind
  // would lead to a destroyed object.
  subject.UpdateListeners();
}

TEST(CompareDoubles, AgreesWithTheFrexpLdexpRuleOfPython) {
  std::ifstream in(DataFile("compare_doubles.txt"));
  ASSERT_TRUE(in) << "fixture missing";
  std::string a, b, e;
  int expected = 0, rows = 0;
  // Numbers are read as text and converted by strtod, which takes spellings such as inf, nan and
  // hexadecimal floats that extraction into a double may refuse.
  while (in >> a >> b >> e >> expected) {
    const double x = std::strtod(a.c_str(), nullptr);
    const double y = std::strtod(b.c_str(), nullptr);
    const double eps = std::strtod(e.c_str(), nullptr);
    EXPECT_EQ(CompareDoubles(x, y, eps), expected) << a << " " << b << " " << e;
    // Swapping the two values must flip the sign: a 1 becomes -1, and a 0 for values within the
    // tolerance stays 0.
    EXPECT_EQ(CompareDoubles(y, x, eps), x == y ? 0 : -CompareDoubles(x, y, eps));
    ++rows;
  }
  // Extraction stops quietly at the first line it cannot read, so the row count guards against a
  // short or damaged fixture.
  EXPECT_GT(rows, 200);
}

TEST(NamedColors, PaletteEqualsTheX11TableButGray55) {
  std::ifstream in(DataFile("x11_colors.txt"));
  ASSERT_TRUE(in) << "fixture missing";
  std::map<std::string, unsigned long> x11;
  std::string name, hex;
  while (in >> name >> hex) x11[name] = std::stoul(hex, nullptr, 16);
  ASSERT_EQ(OvPlot::GetNumColor(), 146);
  for (int i = 0; i < OvPlot::GetNumColor(); ++i) {
    // The loop casts plain indices, which relies on the colours being numbered from 0 to 145
    // without gaps.
    const auto color = static_cast<OvPlot::Color>(i);
    std::string lower = OvPlot::GetColorName(color);
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Checked before the lookup below, because operator[] would insert a missing name with the
    // value 0 and compare against black.
    ASSERT_TRUE(x11.count(lower)) << lower;
    const COLORREF expected = lower == "gray55" ? FromRRGGBB(0x828282) : FromRRGGBB(x11[lower]);
    EXPECT_EQ(OvPlot::GetRGB(color), expected) << lower;
  }
}

TEST(NamedColors, Lookups) {
  EXPECT_STREQ(OvPlot::GetColorName(0x000000ul), "Black");
  EXPECT_EQ(OvPlot::GetColorName(0x010101ul), nullptr);
  EXPECT_STREQ(OvPlot::GetColorName(0xFFFFFFFFul), "(automatic)");
  // The top byte tells this value from 0x000000, which is Black: the lower three bytes are the
  // same.
  EXPECT_STREQ(OvPlot::GetColorName(0xFF000000ul), "(automatic)");
  EXPECT_EQ(OvPlot::GetColor("Gray"), OvPlot::Gray);
  EXPECT_EQ(OvPlot::GetColor("black"), OvPlot::Black);  // only because Black is the default
  EXPECT_EQ(OvPlot::GetColor("White"), OvPlot::White);
  EXPECT_EQ(OvPlot::GetColor(static_cast<unsigned long>(RGB(0x98, 0xFB, 0x98))), OvPlot::PaleGreen);
  EXPECT_EQ(OvPlot::GetRGB(OvPlot::Red), RGB(255, 0, 0));
}

TEST(InterpolateColors, RampsEqualColorsys) {
  std::ifstream in(DataFile("hsv_ramps.txt"));
  ASSERT_TRUE(in) << "fixture missing";
  std::string line;
  int ramps = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string begin, end;
    int count = 0;
    fields >> begin >> end >> count;
    // Prefilled with a marker, so that an entry the ramp skipped does not look like a computed
    // black.
    std::vector<unsigned long> out(static_cast<std::size_t>(count), 0xDEADu);
    OvPlot::InterpolateColors(FromRRGGBB(std::stoul(begin, nullptr, 16)), FromRRGGBB(std::stoul(end, nullptr, 16)),
                              out.data(), count);
    for (int i = 0; i < count; ++i) {
      std::string hex;
      fields >> hex;
      const COLORREF expected = FromRRGGBB(std::stoul(hex, nullptr, 16));
      const COLORREF got = static_cast<COLORREF>(out[static_cast<std::size_t>(i)]);
      // Hue in degrees here, in turns in colorsys: a channel that lands on a
      // whole number may floor one lower on one side.
      EXPECT_LE(std::abs(GetRValue(got) - GetRValue(expected)), 1) << line << " at " << i;
      // The channels are bytes that widen to int before the subtraction, so 0 against 1 gives a
      // distance of 1 and does not wrap to 255.
      EXPECT_LE(std::abs(GetGValue(got) - GetGValue(expected)), 1) << line << " at " << i;
      EXPECT_LE(std::abs(GetBValue(got) - GetBValue(expected)), 1) << line << " at " << i;
    }
    ++ramps;
  }
  EXPECT_EQ(ramps, 5);
}

TEST(InterpolateColors, RedToBlueMiddleIsColorsysHue120) {
  // colorsys.hsv_to_rgb(120 / 360, 1, 1) is (0, 1, 0).
  unsigned long out[3] = {0, 0, 0};
  // Red has hue 0 and blue 240, so the middle of three steps has hue 120.
  OvPlot::InterpolateColors(OvPlot::GetRGB(OvPlot::Red), OvPlot::GetRGB(OvPlot::Blue), out, 3);
  EXPECT_EQ(out[1], RGB(0, 255, 0));
}

TEST(InterpolateColors, EdgeCounts) {
  unsigned long out[4] = {7, 7, 7, 7};
  OvPlot::InterpolateColors(0xFFu, 0xFF0000u, out, 0);
  OvPlot::InterpolateColors(0xFFu, 0xFF0000u, out, -3);
  EXPECT_EQ(out[0], 7u);  // nothing filled
  // A single entry leaves no distance to divide, and the end colour wins over the start.
  OvPlot::InterpolateColors(0xFFu, 0xFF0000u, out, 1);
  EXPECT_EQ(out[0], 0xFF0000u);  // the end alone
  EXPECT_EQ(out[1], 7u);
  OvPlot::InterpolateColors(0xFFu, 0xFF0000u, out, 2);
  EXPECT_EQ(out[0], 0xFFu);
  EXPECT_EQ(out[1], 0xFF0000u);
}

TEST(InterpolateColors, AGreyEndTakesTheOtherEndsHue) {
  unsigned long out[3] = {0, 0, 0};
  // White to red: the middle is a pale red, not black from the "no hue" marker.
  OvPlot::InterpolateColors(RGB(255, 255, 255), RGB(255, 0, 0), out, 3);
  // Saturation runs from 0 to 1 and is 0.5 in the middle, with the value at full. Green and blue
  // become 255 * 0.5 = 127.5, cut to 127.
  EXPECT_EQ(out[1], RGB(255, 127, 127));
  // Red to black: hue 0 throughout, saturation and value halve.
  OvPlot::InterpolateColors(RGB(255, 0, 0), RGB(0, 0, 0), out, 3);
  // With saturation and value both at 0.5, red is 127.5, cut to 127. The other two are 255 * 0.5 *
  // 0.5 = 63.75, cut to 63.
  EXPECT_EQ(out[1], RGB(127, 63, 63));
  OvPlot::InterpolateColors(RGB(0, 0, 0), RGB(255, 255, 255), out, 3);
  // Neither end has a hue. Saturation stays 0, so the three channels share the halved value, 127.5
  // cut to 127.
  EXPECT_EQ(out[1], RGB(127, 127, 127));
}
