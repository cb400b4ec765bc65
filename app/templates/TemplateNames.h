#pragma once
// Templates are told apart by their names: a file title may end in an
// objective marker ("_pls_", "_oplsda_", "_batch" ...), the default template
// of an objective has a fixed name in the templates folder, and the program
// carries one built-in template page per objective as an HTML resource.
#include "platform/classlib/CString.h"

// Model type codes of template objectives.
enum TemplateModelType : int {
  kTemplatePCA = 17,
  kTemplatePLS = 2,
  kTemplateOPLS = 8,
  kTemplatePLSDA = 82,
  kTemplateOPLSDA = 88,
  kTemplateAnyObjective = 255,
};

struct BuiltInTemplate {
  int resourceId;
  const char* objective;
  const char* fileName;
};

// The built-in templates, in the order the report helper registers them.
const BuiltInTemplate* GetBuiltInTemplates(int& count);

CString BuildDefaultTemplateBaseName(const char* prefix, int modelType, bool batch, bool upperLevel);
CString GetDefaultTemplateFilePath(const char* prefix, int modelType, bool batch, bool upperLevel);
// Where the user's own default template of an objective is saved: the file
// name (without any folder it came with) in folder, or, for a template of
// an application, in folder's sub-folder of that name, made when missing
// (folder itself when it cannot be made). "" without a folder or a name.
CString GetCustomDefaultTemplatePath(const char* folder, const char* fileName, const char* application = "");
// The file title with every objective marker removed: the display form.
CString StripTemplateObjectiveSuffix(const char* pathOrName);
// "PCA", "PLS", "OPLS", "PLS-DA", "OPLS-DA", "Batch" or "".
CString GetTemplateObjectiveLabel(const char* pathOrName);
bool GetModelTypeFromTemplateName(const char* pathOrName, bool& batch, int& modelType);
int GetModelTypeFromResourceId(int resourceId, bool& batch);
int GetDefaultTemplateResourceId(bool batch, int modelType);
bool IsDefaultTemplateOfType(const char* path, int modelType);
bool GetDefaultTemplatePath(int resourceId, CString& path);
bool HasDefaultTemplateFiles();
CString GetDefaultTemplateObjective(int resourceId);
// Whether a template of that name or path is the default template of an
// objective for models of observations (PCA, PLS, OPLS and their
// discriminant forms): built in, or the user's copy of one.
bool IsObservationDefaultTemplate(const char* name, const char* path);
// An existing file as given, else the name in the templates folder (with
// ".oztemplate" added when missing) when that exists, else "".
CString ResolveTemplatePath(const char* nameOrPath);
