/*
 * Answers a client's calls on the application object and carries them to the main window, the
 * documents and the task pane. A process-wide pointer names the object built last, and Framed lets
 * only that one work. New objects go out through a pointer that is cleared first and filled only
 * on success. CreateProject turns an import into a sheet, closes the open documents and has the
 * project created; OpenProject closes them and loads an existing file. Client actions live in a
 * second process-wide state, mirrored in the task pane, whose clicks return through FireClicked as
 * an event.
 */
#include "app/automation/OzmiraObject.h"

#include <algorithm>
#include <filesystem>

#include "app/taskpane/CustomActions.h"

#include "app/automation/AutomationTypes.h"
#include "app/automation/ImportObjects.h"
#include "app/automation/ProjectObject.h"
#include "app/automation/Vectors.h"
#include "app/core/CurrentDocument.h"
#include "app/shell/CommandLineProjects.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/shell/OzmiraApp.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "utilities/Exception.h"

namespace OzCOM {

namespace {

// Belongs to the process, not to one Ozmira: building or destroying an application object leaves
// it as it is, and ResetActions empties it.
struct ActionState {
  std::vector<PlotListAction> actions;
  std::string groupName;
};

ActionState& ActionStateOf() {
  static ActionState state;
  return state;
}

// Returned by reference so that the constructor and destructor can change the pointer. It owns
// nothing, and the destructor clears it so that it does not outlast the object it names.
Ozmira*& CurrentOzmiraObject() {
  static Ozmira* current = nullptr;
  return current;
}

// Closes every document without asking to save changes.
void CloseDocumentsUnasked() {
  if (CWinApp* app = AfxGetApp()) app->CloseAllDocuments(TRUE);
}

// A project path as a client may give it: absolute ("\\" counts as "/"),
// as the server's working folder is nothing a client can know.
std::string AbsoluteProjectPath(BSTR path) {
  std::string text = path != nullptr ? path : "";
  std::replace(text.begin(), text.end(), '\\', '/');
  // Empty means refused, and both callers answer it with E_NO_FILE. "\data\a.otp" becomes
  // "/data/a.otp", while "a.otp", a null path and one that starts with a drive letter come back
  // empty.
  return !text.empty() && text.front() == '/' ? text : std::string();
}

// Why a project path names no file the creation could write, or "": a
// path that ends in a separator or names a folder would become a hidden
// ".otp" inside that folder.
CString FolderPathProblem(const std::string& path) {
  // With an error code is_directory does not throw; a path that does not exist yet, the normal
  // case for a new project, just gives false.
  std::error_code error;
  // Takes what follows the last slash: "b" for "/a/b", and nothing for "/a/b/". Without a slash
  // npos + 1 wraps to 0 and the whole text is taken.
  const std::string file = path.substr(path.find_last_of('/') + 1);
  if (file.empty() || file == "." || file == ".." || std::filesystem::is_directory(path, error)) {
    CString text;
    text.Format("The project path '%s' names a folder, not a project file: give the file's name too.",
                path.c_str());
    return text;
  }
  return CString();
}

// Runs the initialisation of a new object and hands it out only when it
// succeeded.
template <class T, class Init> HRESULT CreateInitialised(IDispatch** out, Init init) {
  if (out == nullptr) return E_NULL_POINTER;
  *out = nullptr;
  T* object = new T();
  const HRESULT hr = init(*object);
  // The object is reference counted, so a failed one is given up with Release, not delete, and out
  // stays null.
  if (FAILED(hr)) {
    object->Release();
    return hr;
  }
  *out = object;
  return S_OK;
}

}  // namespace

Ozmira::Ozmira() : AutomationObject(OzmiraType(), kKind) { CurrentOzmiraObject() = this; }

Ozmira::~Ozmira() {
  // Only the current object hands the window back: a superseded one going
  // away must not close the project that the current client works on.
  if (CurrentOzmiraObject() != this) return;
  // Cleared before the documents close, so that code running during the closing finds no current
  // object; FireClicked then returns E_FAIL instead of using one that is being destroyed.
  CurrentOzmiraObject() = nullptr;
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr) main->ShowWindow(SW_HIDE);
  CloseDocumentsUnasked();
}

Ozmira* Ozmira::Current() { return CurrentOzmiraObject(); }

HRESULT Ozmira::Framed(const std::function<HRESULT()>& work) {
  // The check is made when the work starts, inside the frame, so a superseded object's refusal
  // passes through RunFramed like any other result.
  return RunFramed([&]() -> HRESULT { return Current() == this ? work() : E_INVALID_OBJECT_USED; });
}

// Not framed, so a superseded object can still call it. Any nonzero value means silent, and the
// last error is cleared either way, so a client has to read it before switching.
HRESULT Ozmira::SetSilentMode(long silent) {
  SetSilent(silent != 0);
  ClearLastError();
  return S_OK;
}

// The text is a fresh allocation: a direct caller has to free it, while InvokeMember passes it on
// in the result.
HRESULT Ozmira::GetLastError(BSTR* error) {
  if (error == nullptr) return E_NULL_POINTER;
  *error = SysAllocString(LastErrorMessage());
  return S_OK;
}

HRESULT Ozmira::GetErrorDescription(long code, BSTR* text) {
  if (text == nullptr) return E_NULL_POINTER;
  *text = SysAllocString(ErrorCodeText(HRESULT(code)));
  return S_OK;
}

HRESULT Ozmira::ShowWindow(long show) {
  return Framed([&]() -> HRESULT {
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || main->m_hWnd == nullptr) return E_FAIL;
    main->ShowWindow(int(show));
    if (show != 0) {
      // Without a current document the window would come up with nothing to work on, so one is
      // requested and the welcome page shown. A document that is already there stays as it is, and
      // hiding the window (0) skips this step.
      if (GetCurrentDocument(false) == nullptr) {
        GetCurrentDocument(true);
        ShowWelcomePage();
      }
      main->UpdateWindow();
    }
    return S_OK;
  });
}

// The size is passed on unchecked; the code Init returns decides whether the client gets an
// object. The other vector and matrix methods work the same way.
HRESULT Ozmira::CreateStringVector(long size, IDispatch** out) {
  return Framed([&] { return CreateInitialised<StringVector>(out, [&](StringVector& v) { return v.Init(size); }); });
}

HRESULT Ozmira::CreateFloatVector(long size, IDispatch** out) {
  return Framed([&] { return CreateInitialised<FloatVector>(out, [&](FloatVector& v) { return v.Init(size); }); });
}

HRESULT Ozmira::CreateIntegerVector(long size, IDispatch** out) {
  return Framed([&] { return CreateInitialised<IntVector>(out, [&](IntVector& v) { return v.Init(size); }); });
}

HRESULT Ozmira::CreateStringMatrix(long rows, long columns, IDispatch** out) {
  return Framed([&] {
    return CreateInitialised<StringMatrix>(out, [&](StringMatrix& m) { return m.Init(rows, columns); });
  });
}

HRESULT Ozmira::GetTemplatesFolder(BSTR* folder) {
  return Framed([&]() -> HRESULT {
    if (folder == nullptr) return E_NULL_POINTER;
    OzmiraApp* app = GetOzmiraApp();
    // Without an application object the path is empty, which ends in E_FAIL. The string is
    // allocated even then, so the caller has to free it after that failure too.
    const CString path = app != nullptr ? app->GetTemplatesFolder() : CString();
    *folder = SysAllocString(path);
    return path.IsEmpty() ? E_FAIL : S_OK;
  });
}

HRESULT Ozmira::CreateImport(BSTR name, IDispatch** out) {
  return Framed([&] {
    return CreateInitialised<Import>(out, [&](Import& import) {
      import.SetName(name ? name : "");
      return S_OK;
    });
  });
}

HRESULT Ozmira::CreateTemplateSettings(IDispatch** out) {
  return Framed([&] { return CreateInitialised<TemplateSettings>(out, [](TemplateSettings&) { return S_OK; }); });
}

HRESULT Ozmira::CreateProject(BSTR projectPath, BSTR templatePath, IDispatch* importObject, IDispatch* settingsObject,
                              IDispatch** out) {
  return Framed([&]() -> HRESULT {
    if (importObject == nullptr || out == nullptr) return E_NULL_POINTER;
    *out = nullptr;
    Import* import = Lookup<Import>(importObject);
    TemplateSettings* settings = settingsObject != nullptr ? Lookup<TemplateSettings>(settingsObject) : nullptr;
    // Settings are optional, so a null pointer is accepted, but an object that is not a
    // TemplateSettings is refused rather than ignored.
    if (import == nullptr || (settingsObject != nullptr && settings == nullptr)) return E_INVALID_OBJECT_USED;
    // No project without a place of its own the client chose: an empty
    // path would leave it in the temporary folder only.
    const std::string path = AbsoluteProjectPath(projectPath);
    if (path.empty()) return E_NO_FILE;
    if (const CString problem = FolderPathProblem(path); !problem.IsEmpty()) {
      // E_NO_FILE alone would not tell a folder from a missing path, so the explanation is
      // recorded first.
      RecordAutomationError(Exception(problem));
      return E_NO_FILE;
    }
    // BuildImportSpreadsheet repeats this check but turns each mismatch into one general
    // exception; testing here gives the client the precise code. An import without data passes and
    // is refused there with "No dataset.".
    if (const HRESULT shape = import->CheckShape(); FAILED(shape)) return shape;
    auto* project = new Project();
    try {
      // Built before the documents are closed, so an import that cannot be laid out throws while
      // the client's open work is still there.
      std::unique_ptr<OzmiraSpreadSheet> sheet = BuildImportSpreadsheet(*import, settings);
      CloseDocumentsUnasked();
      AutomationTemplateSettings creation;
      // Has to follow the building of the sheet, which brings the type list to the number of data
      // columns.
      if (settings != nullptr) creation = settings->ToCreationSettings();
      // A silent client is asked nothing: an existing project is replaced.
      const HRESULT hr = CreateProjectFromData(GetOzmiraApp(), path.c_str(), ArgText(templatePath), sheet.get(),
                                               settings != nullptr ? &creation : nullptr, IsSilent());
      // Returning inside the try does not enter the catch below, so the project is released once
      // on either way out.
      if (FAILED(hr)) {
        project->Release();
        return hr;
      }
    } catch (...) {
      project->Release();
      throw;
    }
    // Reached only after the creation succeeded, so a failed attempt does not make its project
    // object current.
    project->MakeCurrent();
    *out = project;
    return S_OK;
  });
}

HRESULT Ozmira::OpenProject(BSTR projectPath, BSTR templatePath, IDispatch** out) {
  return Framed([&]() -> HRESULT {
    if (out == nullptr) return E_NULL_POINTER;
    *out = nullptr;
    auto* project = new Project();
    try {
      CloseDocumentsUnasked();
      // A folder or a relative path names no project file the client knows.
      const std::string path = AbsoluteProjectPath(projectPath);
      std::error_code ec;
      // The error code overload reports a missing or unreadable path as false instead of throwing.
      if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        project->Release();
        return E_NO_FILE;
      }
      // Takes the template before the project path, the reverse of CreateProjectFromData.
      const HRESULT hr = OpenProjectForAutomation(GetOzmiraApp(), ArgText(templatePath), path.c_str());
      if (FAILED(hr)) {
        project->Release();
        return hr;
      }
    } catch (...) {
      project->Release();
      throw;
    }
    project->MakeCurrent();
    *out = project;
    return S_OK;
  });
}

HRESULT Ozmira::AddPlotListAction(BSTR caption, long messageId, long context) {
  return Framed([&]() -> HRESULT {
    if (messageId < 0) return E_INDEX_OUT_OF_BOUNDS;
    // Repeated ids are not looked for: adding the same action twice lists it twice here.
    ActionStateOf().actions.push_back({messageId, caption ? caption : "", context});
    // The plot task pane lists them for the active plot's kind; a click
    // there fires Clicked(id) to the current client.
    CustomActionRegistry& pane = CustomActionRegistry::Instance();
    // Any context other than AC_LOADINGS goes to the scores plot in the pane, while
    // GetPlotListActions matches the exact context number.
    pane.AddAction(context == AC_LOADINGS ? "LoadingsPlot" : "ScoresPlot", int(messageId), caption ? caption : "");
    // The callback captures no object and FireClicked looks up the current one at each click, so
    // it stays usable after a newer Ozmira takes over, and setting it again with each action
    // changes nothing.
    pane.SetClickCallback([](int id) { FireClicked(id); });
    return S_OK;
  });
}

HRESULT Ozmira::SetActionGroupName(BSTR group) {
  return Framed([&]() -> HRESULT {
    ActionStateOf().groupName = group ? group : "";
    // Read back through GetActionGroupName, so that a null or empty name shows as "Custom Actions"
    // in the pane too.
    CustomActionRegistry::Instance().SetGroupName(GetActionGroupName());
    return S_OK;
  });
}

// Returns copies in the order they were added, so the caller may keep them after the state
// changes.
std::vector<PlotListAction> Ozmira::GetPlotListActions(long context) {
  std::vector<PlotListAction> matching;
  for (const PlotListAction& action : ActionStateOf().actions)
    if (action.context == context) matching.push_back(action);
  return matching;
}

std::string Ozmira::GetActionGroupName() {
  const std::string& name = ActionStateOf().groupName;
  return name.empty() ? std::string("Custom Actions") : name;
}

HRESULT Ozmira::FireClicked(long messageId) {
  Ozmira* current = Current();
  if (current == nullptr) return E_FAIL;
  VARIANT argument;
  argument.vt = VT_I4;
  argument.lVal = std::int32_t(messageId);
  const int reached = current->m_events.Fire(ozmira::Clicked, &argument, 1);
  // Each connected sink has to be reached: 2 of 3 gives E_FAIL. With no sink connected 0 equals 0,
  // and the result is S_OK.
  return reached == int(current->m_events.Count()) ? S_OK : E_FAIL;
}

void Ozmira::ResetActions() {
  // Emptied before the pane is updated, because the caption set below is read from this state and
  // must fall back to the default.
  ActionStateOf() = ActionState();
  CustomActionRegistry& pane = CustomActionRegistry::Instance();
  pane.Clear();
  pane.SetGroupName(GetActionGroupName());
}

// Members without a return value leave the switch directly; the others fill text or object and go
// on to the shared end. For those, result must not be null.
HRESULT Ozmira::InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) {
  BSTR text = nullptr;
  IDispatch* object = nullptr;
  HRESULT hr = DISP_E_MEMBERNOTFOUND;
  bool textResult = false;
  switch (member.dispid) {
    case ozmira::SetSilentMode: return SetSilentMode(args[0].lVal);
    case ozmira::GetLastError: hr = GetLastError(&text), textResult = true; break;
    case ozmira::GetErrorDescription: hr = GetErrorDescription(args[0].lVal, &text), textResult = true; break;
    case ozmira::ShowWindow: return ShowWindow(args[0].lVal);
    case ozmira::CreateStringVector: hr = CreateStringVector(args[0].lVal, &object); break;
    case ozmira::CreateFloatVector: hr = CreateFloatVector(args[0].lVal, &object); break;
    case ozmira::CreateIntegerVector: hr = CreateIntegerVector(args[0].lVal, &object); break;
    case ozmira::CreateStringMatrix: hr = CreateStringMatrix(args[0].lVal, args[1].lVal, &object); break;
    case ozmira::GetTemplatesFolder:
      hr = GetTemplatesFolder(&text), textResult = true;
      // This getter can fail and still have allocated its text, and the early return below would
      // lose it.
      if (FAILED(hr)) SysFreeString(text);
      break;
    case ozmira::CreateImport: hr = CreateImport(args[0].bstrVal, &object); break;
    case ozmira::CreateTemplateSettings: hr = CreateTemplateSettings(&object); break;
    case ozmira::CreateProject:
      hr = CreateProject(args[0].bstrVal, args[1].bstrVal, args[2].pdispVal, args[3].pdispVal, &object);
      break;
    case ozmira::OpenProject: hr = OpenProject(args[0].bstrVal, args[1].bstrVal, &object); break;
    case ozmira::AddPlotListAction: return AddPlotListAction(args[0].bstrVal, args[1].lVal, args[2].lVal);
    case ozmira::SetActionGroupName: return SetActionGroupName(args[0].bstrVal);
    default: return hr;
  }
  // On failure result is left untouched. On success it takes over the string or the object
  // reference, with textResult choosing which.
  if (FAILED(hr)) return hr;
  if (textResult)
    result->vt = VT_BSTR, result->bstrVal = text;
  else
    result->vt = VT_DISPATCH, result->pdispVal = object;
  return hr;
}

}  // namespace OzCOM
