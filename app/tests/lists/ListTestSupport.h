#pragma once
// Requests and helpers of the list tests. "TestGaps" gives observations
// 1 .. 6 of the primary dataset one row "Gaps" of fixed values, one of them
// missing; the values need seven digits to be told apart from their
// six-digit forms.
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "dataset/dataset/NCDataSet.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"

namespace listtest {

inline const std::vector<float>& GapValues() {
  static const std::vector<float> values{1.23456789f, -99.0f, 3.0f, 1e-8f, 123456789.0f, 0.1f};
  return values;
}

class GapsRequest : public OzProjectData {
public:
  CString GetName() const override { return "TestGaps"; }
  OzProjectData* Clone() const override { return new GapsRequest(*this); }
  std::unique_ptr<ProjectData> GetData() override {
    NCProject* project = nullptr;
    int model = 0;
    if (!GetProject(project, model)) return nullptr;
    NCDataSet* dataSet = project->GetDataSet(1);
    const NCIntegralVector<unsigned long, 0> all = *dataSet->GetObsIDs();
    dataSet->DecrementUseCount();
    ColumnIDs::Numbers numbers;
    const std::vector<float>& values = GapValues();
    for (std::size_t i = 1; i <= values.size(); ++i) numbers.push_back(all[static_cast<int>(i)]);
    NCDataMatrix<float> matrix(1, numbers.Size(), 0.0f);
    for (int j = 1; j <= numbers.Size(); ++j) matrix(1, j, values[static_cast<std::size_t>(j - 1)]);
    return std::make_unique<ProjectData>(RowIDs("Gaps", project), ColumnIDs(ColumnIDs::ObsDSSource, numbers, project, 0),
                                         matrix);
  }
};

inline OzProjectData* Gaps() {
  static const bool registered = [] {
    static GapsRequest prototype;
    prototype.miKind = 1;
    prototype.meVectorType = VECT_X_OBS;
    OzProjectDataRegistry::Instance().Register(&prototype);
    return true;
  }();
  (void)registered;
  return OzProjectDataRegistry::Instance().Create("TestGaps");
}

// The cell texts of every table row of an HTML text, row by row.
inline std::vector<std::vector<std::string>> TableCells(const std::string& html) {
  std::vector<std::vector<std::string>> rows;
  htmlDocPtr document = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (document == nullptr) return rows;
  std::vector<xmlNode*> pending{xmlDocGetRootElement(document)};
  // Depth first, in document order.
  auto walk = [&rows](auto&& self, xmlNode* node) -> void {
    for (xmlNode* n = node; n != nullptr; n = n->next) {
      if (n->type != XML_ELEMENT_NODE) continue;
      if (xmlStrcasecmp(n->name, BAD_CAST "tr") == 0) {
        rows.emplace_back();
        for (xmlNode* cell = n->children; cell != nullptr; cell = cell->next) {
          if (cell->type != XML_ELEMENT_NODE || xmlStrcasecmp(cell->name, BAD_CAST "td") != 0) continue;
          xmlChar* content = xmlNodeGetContent(cell);
          std::string text(reinterpret_cast<const char*>(content));
          xmlFree(content);
          // "&nbsp;" marks an empty cell.
          if (text == "\xC2\xA0") text.clear();
          rows.back().push_back(text);
        }
        continue;
      }
      self(self, n->children);
    }
  };
  walk(walk, pending.front());
  xmlFreeDoc(document);
  return rows;
}

// The model's scores t1 and t2 in one group.
inline OzDataSeries* ScoresSeries() {
  auto* series = new OzDataSeries(OzDataSeries::List, nullptr);
  series->AddSeries(dataseriestest::Vector("t", 1), 0);
  series->AddSeries(dataseriestest::Vector("t", 2), 0);
  return series;
}

inline std::string SevenDigits(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

}  // namespace listtest
