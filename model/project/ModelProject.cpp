#include "model/project/ModelProject.h"

#include <string>

#include "model/info/ModelInfo.h"
#include "utilities/strings/LanguageString.h"

ModelProject::~ModelProject() = default;

void ModelProject::GetHierarchicalVarNameFormatString(const ModelInfo& info, CString& format, bool shortForm) {
  if (!shortForm) {
    const CString description = info.GetDescription();
    if (description != CString(LanguageString::Get(10040))) {
      // The description is text from outside: it goes in as an argument,
      // with its "%" doubled so that the later formatting step gives it back.
      std::string escaped;
      for (const char* c = description.GetString(); *c != '\0'; ++c) {
        escaped += *c;
        if (*c == '%') escaped += '%';
      }
      format.Format("$M%i.%%s(%s)", static_cast<int>(info.modelNumber), escaped.c_str());
      return;
    }
  }
  format.Format("$M%i.%%s", static_cast<int>(info.modelNumber));
}
