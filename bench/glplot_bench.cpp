// The 3D plot's frame while the camera turns: the program's look (the plot
// settings' cone symbols, a label beside every point) over 10,000 and
// 100,000 points, drawn off screen by Mesa's software renderer as a machine
// without a GPU draws it. BM_DragFrame: one step of a drag with the left
// button (the camera turns) and the paint it asks for; BM_TurnFrame: the
// camera turned a little without the mouse, and a full paint (the frame a
// drag ends with, a wheel step's). BM_TurnAndPickMemory: the resident size
// over rounds of turning and of picking. The 10,000 points are drawn with
// and without labels: the difference is the labels' cost.
//   build/bin/glplot_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/shared_ptr.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "glplot/camera/Camera.h"
#include "glplot/camera/ManipulatedFrame.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/styles/StyleToStyleMapper.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplotviews/view/GLPlot3DView.h"
#include "platform/window/headless/Driver.h"

using namespace OvPlot;

namespace {

void SoftwareOffScreen() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("EGL_PLATFORM", "surfaceless", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/usr/share/glvnd/egl_vendor.d/50_mesa.json", 0);
}

struct TurningPlot {
  ui::test::Driver driver;
  GLPlot3DView view;
  boost::shared_ptr<Series3DData> data;

  TurningPlot(unsigned n, bool labels) {
    SoftwareOffScreen();
    data.reset(new Series3DData);
    data->AddSeries("Points");
    data->BeginUpdate();
    data->SetNumPoints(0, n);
    // A cloud like a scores plot's: two lumps of pseudo-random points.
    unsigned seed = 12345;
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return float((seed >> 8) & 0xFFFF) / 65535.0f - 0.5f;
    };
    for (unsigned i = 0; i < n; ++i) {
      const float lump = (i % 3 == 0) ? -1.5f : 1.0f;
      data->SetValue(0, i, float(i), lump + next() * 2.0f, next() * 3.0f);
      if (labels) data->SetLabel(0, i, std::to_string(i + 1));
    }
    data->EndUpdate();
    data->GetStyleIndex(0)->SetScale(0.03f);
    boost::shared_ptr<SeriesToStyleMapper> mapper(new SeriesToStyleMapper);
    mapper->SetData(data);
    boost::shared_ptr<Plot3D> plot(new Plot3D(view.GetCamera()));
    plot->SetData(data);
    plot->SetStyles(data);
    if (labels) plot->SetLabels(data);
    plot->SetDataToStyleMapper(mapper);
    view.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 1036, 781), nullptr, 1);
    view.SendMessage(WM_PAINT);
    view.SetPlot(plot);
    Camera* camera = view.GetCamera();
    camera->SetSceneCenter(Vector3D(0, 0, 0));
    camera->SetSceneRadius(2.0f);
    camera->SetPosition(Vector3D(2.5f, 3.0f, 5.0f));
    camera->LookAt(Vector3D(0, 0, 0));
    camera->ShowEntireScene();
    view.SendMessage(WM_PAINT);
  }
  void Turn(float angle) {
    Camera* camera = view.GetCamera();
    const Vector3D p = camera->Position();
    const float c = std::cos(angle), s = std::sin(angle);
    camera->SetPosition(Vector3D(c * p.x + s * p.z, p.y, -s * p.x + c * p.z));
    camera->LookAt(Vector3D(0, 0, 0));
  }
};

void BM_TurnFrame(benchmark::State& state) {
  TurningPlot plot(unsigned(state.range(0)), state.range(1) != 0);
  if (!plot.view.IsUpdateGLOK()) {
    state.SkipWithError("no off-screen GL");
    return;
  }
  for (auto _ : state) {
    plot.Turn(0.02f);
    plot.view.SendMessage(WM_PAINT);
  }
  state.SetLabel(state.range(1) ? "with labels" : "without labels");
}

void BM_DragFrame(benchmark::State& state) {
  TurningPlot plot(unsigned(state.range(0)), state.range(1) != 0);
  if (!plot.view.IsUpdateGLOK()) {
    state.SkipWithError("no off-screen GL");
    return;
  }
  auto at = [](int x, int y) { return LPARAM((y << 16) | x); };
  int x = 500;
  plot.view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(x, 390));
  for (auto _ : state) {
    x = x >= 560 ? 440 : x + 4;
    plot.view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(x, 390));
    plot.view.SendMessage(WM_PAINT);
  }
  plot.view.SendMessage(WM_LBUTTONUP, 0, at(x, 390));
  state.SetLabel(state.range(1) ? "with labels" : "without labels");
}

// What the memory does: the resident size after rounds of a turn and its
// paint (mode 2), of a pick as a tool tip asks for one where the pointer
// rests (mode 1), and of both (mode 0), printed every fifth round. Picking
// runs Mesa's selection mode over every point; the resident size should not
// grow with the rounds.
void BM_TurnAndPickMemory(benchmark::State& state) {
  TurningPlot plot(unsigned(state.range(0)), false);
  if (!plot.view.IsUpdateGLOK()) {
    state.SkipWithError("no off-screen GL");
    return;
  }
  const auto residentMegabytes = [] {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
      std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
  };
  const int mode = int(state.range(1));
  std::fprintf(stderr, "%u points, mode %d\n", unsigned(state.range(0)), mode);
  int round = 0;
  for (auto _ : state) {
    if (mode != 1) {
      plot.Turn(0.05f);
      plot.view.SendMessage(WM_PAINT);
    }
    if (mode != 2) plot.view.Select(OvPointF(518.0f, 390.0f));
    if (++round % 5 == 0) std::fprintf(stderr, "  round %d: %.1f MB resident\n", round, residentMegabytes());
  }
}
BENCHMARK(BM_TurnAndPickMemory)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK(BM_DragFrame)->Args({10000, 0})->Args({10000, 1})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_TurnFrame)->Args({10000, 0})->Args({10000, 1})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK_MAIN();
