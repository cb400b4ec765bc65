#pragma once
// The 3D scatter plot: the one object a 3D view owns and draws. It composes
// the cube, the axes, the data, the symbol styles, the mapper that says how
// each point looks, point labels, regions, legend, header and footer.

#include "glplot/base/Vector3D.h"
#include "glplot/plots/PlotPartEnum.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/signals2/trackable.hpp>

#include <string>
#include <vector>

namespace OvPlot {

class Axis;
class Camera;
class ConfigNode;
class ConfigObj;
class Cube3D;
class DataToStyleMapper;
class GLAxis3D;
class GLContext;
class GLCube3D;
class OvLegend;
class OvMultiLineLabel;
struct OvPoint;
class OvRectF;
class Plot3DData;
class Plot3DLabels;
class Plot3DRegion;
class Plot3DStyles;

class Plot3D : public boost::signals2::trackable {
public:
  explicit Plot3D(Camera* camera);
  Plot3D(const Plot3D&) = delete;
  Plot3D& operator=(const Plot3D&) = delete;
  ~Plot3D();

  void SetData(const boost::shared_ptr<Plot3DData>& data);
  void SetStyles(const boost::shared_ptr<Plot3DStyles>& styles);
  void SetDataToStyleMapper(const boost::shared_ptr<DataToStyleMapper>& mapper);
  void SetLabels(const boost::shared_ptr<Plot3DLabels>& labels);
  void SetRegions(const boost::shared_ptr<Plot3DRegion>& regions);
  void SetRegionStyles(const boost::shared_ptr<Plot3DStyles>& styles);
  void SetCamera(Camera* camera);
  void SetFontScale(float scale);

  Cube3D& GetPlotCube();
  const Cube3D& GetPlotCube() const;
  boost::shared_ptr<Axis> GetAxis() const;
  boost::shared_ptr<Plot3DData> GetData() const { return data_; }
  boost::shared_ptr<Plot3DStyles> GetStyles() const { return styles_; }
  boost::shared_ptr<Plot3DLabels> GetLabels() const { return labels_; }
  boost::shared_ptr<Plot3DRegion> GetRegions() const { return regions_; }
  boost::shared_ptr<Plot3DStyles> GetRegionStyles() const { return regionStyles_; }
  boost::shared_ptr<DataToStyleMapper> GetDataToStyleMapper() const { return mapper_; }
  boost::shared_ptr<OvLegend> GetLegend() const { return legend_; }
  boost::shared_ptr<OvMultiLineLabel> GetHeaderLabel() const { return header_; }
  boost::shared_ptr<OvMultiLineLabel> GetFooterLabel() const { return footer_; }
  const Camera* GetCamera() const { return camera_; }
  float GetFontScale() const { return fontScale_; }

  std::string GetHeader() const;
  void SetHeader(const std::string& text);
  std::string GetFooter() const;
  void SetFooter(const std::string& text);
  std::string GetAxisTitle(int dimension) const;

  // False, changing nothing, for a document without a plot element.
  bool SetConfig(const boost::shared_ptr<ConfigObj>& document);
  void InitFromConfig(const ConfigNode& node);
  void SaveToConfig(ConfigNode& node) const;

  void Init() const;
  void InitGLContext(GLContext& context) const;
  void Draw() const;
  // The frame drawn while the camera turns or moves under the mouse: the
  // whole plot, except that above kFastDrawPoints points the data are drawn
  // as dots of their colour and the point labels are left out, so that the
  // picture follows the mouse; the next full frame draws them again.
  void FastDraw() const;
  static constexpr unsigned kFastDrawPoints = 10000;
  void DrawToGLContext(GLContext& context) const;
  // The window area the legend is placed in: the whole window, or the part
  // below the header where the legend's box would lie over the header's
  // (a long title in a narrow window); the context form in its pixels.
  OvRectF LegendArea(const OvRectF& window) const;
  OvRectF LegendArea(GLContext& context, const OvRectF& window) const;
  // Pick passes: a point's name is its index; labels from firstName on.
  void DrawDataWithNames() const;
  unsigned DrawLabelsWithNames(unsigned firstName) const;
  unsigned DrawRegionsWithNames(unsigned firstName) const;
  // Window point (y down) to data coordinates on the near plane; true when
  // it lies inside the cube on every axis.
  bool GetCoord(const OvPoint& point, float& x, float& y, float& z, bool clampToRange) const;
  PlotPartEnum::Part GetArea(const OvPoint& point) const;

  boost::signals2::signal<void(boost::shared_ptr<DataToStyleMapper>)> StyleMapperChanged;
  mutable boost::signals2::signal<void()> Drawn;

private:
  void HeaderTitleChanged() { headerSet_ = true; }
  void FooterTitleChanged() { footerSet_ = true; }
  void UpdateTitles();
  void HandConfigNodes();

  void DrawData() const;
  void DrawDataAsDots() const;
  void DrawOverlays() const;
  void DrawDataToGLContext(GLContext& context) const;
  void DrawLabels() const;
  void DrawLabelsToGLContext(GLContext& context) const;
  void DrawRegions() const;
  void DrawRegionsToGLContext(GLContext& context) const;
  void DrawDropLines(float x, float y, float z, const std::vector<int>& sides) const;
  void DrawDropLinesToGLContext(GLContext& context, float x, float y, float z, const std::vector<int>& sides) const;

  Camera* camera_ = nullptr;
  boost::shared_ptr<GLCube3D> cube_;
  boost::shared_ptr<Plot3DData> data_;
  boost::shared_ptr<Plot3DStyles> styles_;
  boost::shared_ptr<GLAxis3D> axes_;
  boost::shared_ptr<Plot3DLabels> labels_;
  float fontScale_ = 1.0f;
  boost::shared_ptr<DataToStyleMapper> mapper_;
  bool headerSet_ = false;
  bool footerSet_ = false;
  boost::shared_ptr<OvMultiLineLabel> header_;
  boost::shared_ptr<OvMultiLineLabel> footer_;
  boost::shared_ptr<OvLegend> legend_;
  boost::signals2::scoped_connection dataRange_;
  boost::signals2::scoped_connection regionsRange_;
  boost::signals2::scoped_connection titlesChanged_;
  boost::signals2::scoped_connection titlesReplaced_;
  boost::shared_ptr<ConfigObj> config_;
  boost::shared_ptr<Plot3DRegion> regions_;
  boost::shared_ptr<Plot3DStyles> regionStyles_;
  // The dots of the frames drawn while the camera turns, gathered by the
  // first of them and drawn again by the next: the points, their places in
  // the cube and their colours stay while only the camera moves (each
  // point's style and value asked again is most of such a frame on
  // 100,000 points). A full frame, new data, styles or mapper, and a data
  // range change drop them.
  struct Dots {
    bool kept = false;
    std::vector<float> vertices;
    std::vector<unsigned char> colours;
  };
  mutable Dots dots_;
  boost::signals2::scoped_connection dotsRange_;
  void DropDots() const { dots_.kept = false; }
};

}  // namespace OvPlot
