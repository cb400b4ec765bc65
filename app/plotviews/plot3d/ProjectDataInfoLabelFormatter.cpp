// Tooltips of the 3D plot window's points.
#include "app/plotviews/plot3d/ProjectDataInfoLabelFormatter.h"

#include "app/core/CurrentObjects.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/styles/ColorByDataStyleMapper.h"
#include "project/seriestables/ProjectData.h"

void ProjectDataInfoLabelFormatter::AddInfoLabelData(const OvPlot::Plot3D& plot, unsigned point, bool header,
                                                     bool coloring) {
  const int k = table_ != nullptr ? table_->SizeColumns() : 0;
  if (k > 0) {
    const int b = static_cast<int>(point % k) + 1;
    CString className;
    OzmiraProject* project = GetCurrentProject();
    std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
    if (model && series_ != nullptr && series_->HasSeriesOfKind(1)) {
      const int type = model->GetModelType(false);
      const CString variable = model->GetDAVariableName();
      if (type >= 80 && type <= 95 && !variable.IsEmpty()) {
        // The model's observation classes are read at the point number:
        // the first Z series of the model's own observations lists them in
        // model order.
        const std::vector<int>& classes = model->GetObservationClasses();
        if (point < classes.size()) {
          const std::vector<CString> names = model->GetClasses(true);
          const int c = classes[point];
          if (c >= 1 && c <= static_cast<int>(names.size())) {
            className = names[c - 1];
            CString line;
            line.Format("%s : %s", variable.GetString(), className.GetString());
            GetInfoLabelData()->AddData(line.GetString(), header);
          }
        }
      }
    }
    for (int j = 1; j <= table_->SizeColumnAliases(); ++j) {
      const CString name = table_->GetColumnIDName(j, false);
      if (!className.IsEmpty() && className.CompareNoCase(name) == 0) continue;
      CString value = table_->GetColumnName(b, j);
      if (series_ != nullptr) value = series_->GetColumnDisplayName(value);
      CString line;
      line.Format("%s : %s", name.GetString(), value.GetString());
      GetInfoLabelData()->AddData(line.GetString(), header);
    }
  }
  OvPlot::InfoLabelFormatter::AddInfoLabelData(plot, point, header, coloring);
  // A plot coloured along a ramp names the colouring variable and the
  // point's value of it; the mapper is asked each time, so the line follows
  // a colour-by chosen after the formatter was made.
  const auto ramp = boost::dynamic_pointer_cast<OvPlot::ColorByDataStyleMapper>(plot.GetDataToStyleMapper());
  if (ramp && ramp->GetColorData()) GetInfoLabelData()->AddData(OvPlot::ColoringInfoLine(*ramp->GetColorData(), point), header);
}
