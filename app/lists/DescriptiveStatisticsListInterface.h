#pragma once
// Average, standard deviation and number of values of every variable of
// the active model, and for a discriminant model the p-values of up to four
// chosen classes: four statistics requests laid out by the general list.
// The class choice is kept by name, so that it survives a change of model.
#include <vector>

#include "app/lists/OzmiraGeneralListInterface.h"

class DescriptiveStatisticsListInterface : public OzmiraGeneralListInterface {
public:
  DescriptiveStatisticsListInterface();

  // Chooses the classes and computes the list.
  void Build();
  void SetClasses(const std::vector<int>& classes);
  const std::vector<int>& GetClasses() const { return m_chosenClasses; }
  void ShowStatisticsColumn(const char* name, bool show);
  bool IsStatisticShown(const char* name) const;

  CString GetCaption() const override { return "Descriptive Statistics"; }
  CString GetListType() const override { return "UnivariateList"; }
  CString GetListTitle() const override { return m_title; }
  void SetListTitle(const char* title) override { m_title = title != nullptr ? title : ""; }
  void Refill() override;
  void ReadSettings(ConfigurationSection& section) override;

private:
  void Compute();

  std::vector<int> m_chosenClasses;
  std::vector<CString> m_chosenClassNames;
  CString m_title;
  int m_modelNumber = 0;
  bool m_readingSettings = false;
};
