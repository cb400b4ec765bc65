#pragma once
// OpenGL selection passes: the pickable objects are drawn again with names
// in a small pick region around a window point and the hit records read.
// GLPlotObjectSelector reports the data points hit, nearest first;
// GLAreaSelector names labels, regions and axes for Plot3D::GetArea.

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <vector>

namespace OvPlot {

class Camera;
class GLAxis3D;
class OvRectF;
class Plot3D;
class PlotTitles;

class GLSelector {
public:
  explicit GLSelector(Camera* camera);
  GLSelector(const GLSelector&) = delete;
  GLSelector& operator=(const GLSelector&) = delete;
  virtual ~GLSelector();

  virtual void BeginSelection(float x, float y);
  virtual void EndSelection(float x, float y);
  virtual void ProcessHits(int hits);
  virtual void DrawObjects() {}

  // A buffer too small for all hits is doubled and the pass drawn again.
  void Select(float x, float y);
  void SelectArea(const OvRectF& rect);

  int GetSelectedName() const { return selected_; }
  float GetPickWidth() const { return pickWidth_; }
  float GetPickHeight() const { return pickHeight_; }
  int GetBufferSize() const { return int(buffer_.size()); }

protected:
  const unsigned* Buffer() const { return buffer_.data(); }
  Camera* GetCameraPointer() const { return camera_; }

private:
  float pickWidth_ = 3.0f;
  float pickHeight_ = 3.0f;
  std::vector<unsigned> buffer_;
  int selected_ = -1;
  Camera* camera_;
  int hits_ = 0;
};

class GLPlotObjectSelector : public GLSelector {
public:
  GLPlotObjectSelector(Camera* camera, const boost::shared_ptr<Plot3D>& plot);
  void ProcessHits(int hits) override;
  void DrawObjects() override;

  boost::signals2::signal<void(const std::vector<unsigned>&)> ObjectsPicked;

private:
  boost::shared_ptr<Plot3D> plot_;
};

class GLAreaSelector : public GLSelector {
public:
  GLAreaSelector(Camera* camera, const Plot3D* plot, const boost::shared_ptr<GLAxis3D>& axes, PlotTitles* titles);
  void DrawObjects() override;
  unsigned GetFirstAxesName() const { return firstAxesName_; }
  unsigned GetFirstRegionName() const { return firstRegionName_; }

private:
  const Plot3D* plot_;
  boost::shared_ptr<GLAxis3D> axes_;
  PlotTitles* titles_;
  unsigned firstAxesName_ = 0;
  unsigned firstRegionName_ = 0;
};

}  // namespace OvPlot
