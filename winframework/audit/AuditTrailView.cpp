/*
 * Shows an audit trail by turning its XML file into HTML with libxslt and loading the result into
 * the browser control. The constructor subscribes to the trail broadcasts, and CDMessage sorts
 * what arrives to the OnBC handlers. A change broadcast makes the sender the current trail and
 * runs Init, which puts a style sheet beside the trail file and remembers the path. Update then
 * chooses between the default page, the logging-off page and the trail itself, which ShowTrailFile
 * saves, transforms and loads. m_navigated records that the trail has been shown since it last
 * changed or began a session; until then Update asks BeforeNavigate first.
 */
#include "winframework/audit/AuditTrailView.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/html/HtmlDocument.h"
#include "platform/win/HtmlResources.h"
#include "platform/window/CWnd.h"
#include "platform/window/WinDefs.h"
#include "utilities/audit/AuditTrail.h"
#include "utilities/files/OvPath.h"
#include "utilities/log/Log.h"
#include "winframework/app/OvApp.h"
#include "winframework/audit/AuditTrailPages.h"
#include "winframework/audit/AuditTrailSettingsUI.h"
#include "winframework/dialogs/MessageBoxes.h"

namespace {

// The message map and the fallback context menu share these command ids. Menu and accelerator
// resources have to send the same ids to reach the handlers.
constexpr unsigned kCopy = 57634;
constexpr unsigned kSelectAll = 57642;
constexpr unsigned kSaveAs = 57604;
constexpr unsigned kPrint = 57607;
constexpr unsigned kNothing = 13358;
constexpr unsigned kContextMenu = 13352;
constexpr unsigned kAcceleratorTable = 21514;
constexpr unsigned kBrowserCopy = 15;
constexpr UINT kVkF5 = 0x74;

// The largest trail or style sheet the view renders.
constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

// A null text matches nothing, and a text that ends before the prefix does is no match. The casts
// to unsigned char are needed because tolower is undefined for negative char values.
bool StartsNoCase(const char* text, const char* prefix) {
  if (text == nullptr) return false;
  for (; *prefix != '\0'; ++prefix, ++text)
    if (*text == '\0' || std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}

// Reads the whole file into bytes. On false, error holds a sentence that ShowTrailFile writes to
// the log.
bool ReadFileBounded(const char* path, std::string& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("The file ") + path + " cannot be read.";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, so the sign is tested before the cast, which would turn it into a
  // huge size. A file of exactly 67108864 bytes (64 << 20) still passes.
  if (size < 0 || static_cast<std::size_t>(size) > kMaxFileBytes) {
    error = std::string("The file ") + path + " is too large to be shown.";
    return false;
  }
  in.seekg(0);
  bytes.assign(static_cast<std::size_t>(size), '\0');
  // An empty file counts as read; TransformTrail then refuses it as not well-formed.
  if (size > 0 && !in.read(&bytes[0], size)) {
    error = std::string("The file ") + path + " cannot be read.";
    return false;
  }
  return true;
}

bool IsReadable(const CString& path) {
  std::ifstream in(path.GetString(), std::ios::binary);
  return static_cast<bool>(in);
}

// Truncates an existing file as it opens it, so the old content is gone even when the write fails.
bool WriteText(const CString& path, const void* data, std::size_t size) {
  std::ofstream out(path.GetString(), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// These deleters let TransformTrail return at any step and still free what it has built up to
// there.
struct XmlDocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct StyleFree {
  void operator()(xsltStylesheet* s) const { xsltFreeStylesheet(s); }
};
struct PrefsFree {
  void operator()(xsltSecurityPrefs* p) const { xsltFreeSecurityPrefs(p); }
};
struct ContextFree {
  void operator()(xsltTransformContext* c) const { xsltFreeTransformContext(c); }
};

// Parses without fetching anything and without substituting entities.
xmlDoc* ParseXml(const std::string& bytes, const char* url) {
  // The cast to int loses nothing because ReadFileBounded caps the size. The caller owns the
  // document; null means it could not be parsed. libxml2 is kept from printing its own messages,
  // so the caller words the error.
  return xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), url, nullptr,
                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

// Imports and includes would read other files while the sheet is compiled,
// before a transformation's security settings apply: such sheets are refused.
bool PullsInOtherSheets(const xmlNode* node) {
  // Walks the siblings and descends into their children, so a nested import or include is found
  // too.
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    // The namespace decides, not the prefix: an import written with another prefix bound to the
    // XSLT namespace is caught, while an element named import from a different namespace is let
    // through.
    if (node->ns != nullptr && xmlStrEqual(node->ns->href, XSLT_NAMESPACE) &&
        (xmlStrEqual(node->name, BAD_CAST "import") || xmlStrEqual(node->name, BAD_CAST "include")))
      return true;
    if (PullsInOtherSheets(node->children)) return true;
  }
  return false;
}

// libxslt calls this with the string that was registered beside it, possibly several times for one
// error, so the pieces are appended.
void CollectTransformError(void* context, const char* format, ...) {
  auto* text = static_cast<std::string*>(context);
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // Each piece is cut to 511 characters, and nothing is added once the text has 4096. It can
  // therefore reach at most 4095 + 511 = 4606 characters, however many errors a sheet produces.
  if (text->size() < 4096) *text += buffer;
}

}  // namespace

IMPLEMENT_DYNCREATE(AuditTrailView, CView)

BEGIN_MESSAGE_MAP(AuditTrailView, CView)
ON_WM_CONTEXTMENU()
ON_COMMAND(kSaveAs, &AuditTrailView::OnFileSaveAs)
ON_COMMAND(kSelectAll, &AuditTrailView::OnEditSelectAll)
ON_COMMAND(kCopy, &CHtmlView::OnEditCopy)
ON_COMMAND(kPrint, &AuditTrailView::OnTrailPrint)
ON_COMMAND(kNothing, &AuditTrailView::OnNoCommand)
ON_UPDATE_COMMAND_UI(kSaveAs, &AuditTrailView::OnUpdateNeedsTrail)
ON_UPDATE_COMMAND_UI(kPrint, &AuditTrailView::OnUpdateNeedsTrail)
END_MESSAGE_MAP()

AuditTrailView::AuditTrailView() {
  AuditTrailPages::Register();
  // One registration per message. CDMessage has a case for each of these, so a new message needs
  // an entry in both places. The casts give the list a single element type, since two of the
  // values are not AuditTrail::Message enumerators.
  for (std::uint32_t mask : {AuditTrail::MessageSessionBegun, AuditTrail::MessageEventAdded,
                             AuditTrail::MessageProjectChanged, AuditTrail::MessageSessionEnded,
                             static_cast<AuditTrail::Message>(MessageDestroyed), AuditTrail::MessageChanged,
                             static_cast<AuditTrail::Message>(MessageUpdateView)})
    IWantToKnow(AuditTrail::GetClassID(), this, mask);
}

// The table is loaded in OnInitialUpdate, so it is still null in a view that never got that far.
AuditTrailView::~AuditTrailView() {
  if (m_accelerators != nullptr) DestroyAcceleratorTable(m_accelerators);
}

// The page is remembered for later calls of Update. With show it replaces whatever is on display
// at once, a rendered trail included.
void AuditTrailView::SetDefaultResourceID(unsigned id, bool show) {
  m_defaultPage = id;
  if (show) ShowPage(m_defaultPage);
}

// Without a window the request is dropped; OnInitialUpdate shows the default page once the window
// exists.
void AuditTrailView::ShowPage(unsigned resourceId) {
  if (GetSafeHwnd() != nullptr) LoadFromResource(resourceId);
}

// Places the sheet before the path is stored and shown, because ShowTrailFile looks for it in the
// trail's folder. Without show, the new path takes effect at the next Update.
void AuditTrailView::Init(const char* path, bool show) {
  if (path == nullptr) {
    m_filePath.Empty();
    Update();
    return;
  }
  const CString styleSheet = OvPathAppend(OvGetDirectory(path), GetXSLFileName());
  bool placed = false;
  if (OvApp* app = OvGetApp()) {
    // A user's own style sheet wins over the built-in one.
    const CString own = OvPathAppend(app->GetAppDataDirectory(), GetXSLFileName());
    // When the trail lies in the application data folder, both paths are the same file and no copy
    // is made. A failed copy falls through to the built-in sheet.
    if (IsReadable(own))
      placed = OvComparePaths(own, styleSheet) || OvCopyFile(own, styleSheet, false);
  }
  // Without a sheet of the user's own, the copy beside the trail is overwritten at each Init with
  // a path. Edits belong in the application data folder, not in that copy.
  if (!placed) {
    const void* data = nullptr;
    std::size_t size = 0;
    // A failure is not reported: the page then shows what it can.
    if (OvFindHtmlResource(AuditTrailPages::kStyleSheet, data, size)) WriteText(styleSheet, data, size);
  }
  m_filePath = path;
  if (show) Update();
}

// Picks the page from the present state. A call made while the browser is busy is dropped, not
// queued. The trail is tested before its settings and the path, so later steps can rely on it
// being there.
void AuditTrailView::Update() {
  if (GetSafeHwnd() == nullptr || GetBusy()) return;
  if (m_trail == nullptr) {
    ShowPage(m_defaultPage);
    return;
  }
  if (!m_trail->GetAuditTrailSettings().GetLogEvents()) {
    ShowPage(m_loggingOffPage);
    return;
  }
  if (m_filePath.IsEmpty()) {
    ShowPage(m_defaultPage);
    return;
  }
  // A trail that has not been written yet has no file: saving it should create one, and the second
  // test catches a save that did not.
  if (!IsReadable(m_filePath)) {
    m_trail->Save();
    if (!IsReadable(m_filePath)) {
      ShowPage(m_defaultPage);
      return;
    }
  }
  if (!m_navigated) {
    // A navigation passes the same veto as a link, which saves a changed
    // trail first.
    if (!BeforeNavigate(("file://" + m_filePath.str()).c_str())) return;
    // After a failure the flag stays false, so the next Update goes through BeforeNavigate again.
    if (ShowTrailFile()) m_navigated = true;
  } else {
    ShowTrailFile();
  }
}

// Returns false when the transformation fails; the reason is then logged as a warning and the
// default page takes the trail's place.
bool AuditTrailView::ShowTrailFile() {
  // The page shows the trail as it is in memory.
  if (m_trail != nullptr && m_trail->IsModified()) m_trail->Save();
  const CString styleSheet = OvPathAppend(OvGetDirectory(m_filePath), GetXSLFileName());
  std::string html, error;
  if (!TransformTrail(m_filePath, styleSheet, html, error)) {
    Log::WriteMessage("AuditTrailView", "Update", error.c_str(), Log::Warning);
    ShowPage(m_defaultPage);
    return false;
  }
  return LoadHTML(html, ("file://" + m_filePath.str()).c_str());
}

// Uses no view state. The steps are read, parse, refuse sheets that pull in others, compile,
// forbid outside access, apply and serialise; each failure sets error and leaves html empty.
bool AuditTrailView::TransformTrail(const char* xmlPath, const char* xslPath, std::string& html, std::string& error) {
  html.clear();
  std::string xmlBytes, xslBytes;
  if (!ReadFileBounded(xmlPath, xmlBytes, error) || !ReadFileBounded(xslPath, xslBytes, error)) return false;
  xmlInitParser();
  std::unique_ptr<xmlDoc, XmlDocFree> xml(ParseXml(xmlBytes, xmlPath));
  if (!xml) {
    error = std::string("The audit trail ") + xmlPath + " is not well-formed XML.";
    return false;
  }
  std::unique_ptr<xmlDoc, XmlDocFree> xslDoc(ParseXml(xslBytes, xslPath));
  if (!xslDoc) {
    error = std::string("The style sheet ") + xslPath + " is not well-formed XML.";
    return false;
  }
  // This has to come before xsltParseStylesheetDoc, which would already load the other sheets.
  if (PullsInOtherSheets(xmlDocGetRootElement(xslDoc.get()))) {
    error = std::string("The style sheet ") + xslPath + " may not import or include other files.";
    return false;
  }
  std::unique_ptr<xsltStylesheet, StyleFree> style(xsltParseStylesheetDoc(xslDoc.get()));
  if (!style) {
    error = std::string("The style sheet ") + xslPath + " is not a valid XSLT style sheet.";
    return false;
  }
  // Only a successful compile takes over the document. Releasing it earlier would leak it on
  // failure, and keeping it here would free it twice.
  xslDoc.release();  // the style sheet owns it now

  std::unique_ptr<xsltSecurityPrefs, PrefsFree> prefs(xsltNewSecurityPrefs());
  // Declared after the sheet, the trail document and the preferences it refers to, so it is
  // destroyed before them.
  std::unique_ptr<xsltTransformContext, ContextFree> context(xsltNewTransformContext(style.get(), xml.get()));
  if (!prefs || !context) {
    error = "The audit trail cannot be transformed.";
    return false;
  }
  for (xsltSecurityOption option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                    XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
    xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
  // The limits must be attached before the sheet is applied; if that fails, nothing is run.
  if (xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0) {
    error = "The audit trail cannot be transformed safely.";
    return false;
  }
  std::string messages;
  xsltSetTransformErrorFunc(context.get(), &messages, &CollectTransformError);
  std::unique_ptr<xmlDoc, XmlDocFree> result(
      xsltApplyStylesheetUser(style.get(), xml.get(), nullptr, nullptr, nullptr, context.get()));
  // A result document can exist although the transformation stopped or reported an error, so the
  // state is tested as well.
  if (!result || context->state != XSLT_STATE_OK) {
    error = "The audit trail could not be transformed." + (messages.empty() ? std::string() : " " + messages);
    return false;
  }
  xmlChar* text = nullptr;
  int length = 0;
  if (xsltSaveResultToString(&text, &length, result.get(), style.get()) != 0) {
    error = "The transformed audit trail could not be written.";
    return false;
  }
  // An empty result may come back as a null text. That is still a success, with html left empty.
  if (text != nullptr) {
    html.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    xmlFree(text);
  }
  return true;
}

// Copy is the one command mapped, without a handler, so the browser's own command does the work.
// For other commands hasHandler and options are left untouched.
unsigned AuditTrailView::GetDHtmlCommandMapping(unsigned command, int& hasHandler, unsigned& options) const {
  if (command != kCopy) return 0xFFFFFFFFu;
  hasHandler = 0;
  options = 0;
  return kBrowserCopy;
}

int AuditTrailView::ExecHandler(unsigned) {
  // The one entry has no handler of its own.
  return 0;
}

void AuditTrailView::OnInitialUpdate() {
  m_accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(kAcceleratorTable));
  CHtmlView::OnInitialUpdate();
  ShowPage(m_defaultPage);
}

// The accelerators come first, so a key they translate does not reach the browser control.
BOOL AuditTrailView::PreTranslateMessage(void* message) {
  MSG* msg = static_cast<MSG*>(message);
  if (msg == nullptr) return FALSE;
  if (GetSafeHwnd() != nullptr && m_accelerators != nullptr &&
      TranslateAccelerator(GetSafeHwnd(), m_accelerators, msg))
    return TRUE;
  const bool inBrowser = msg->hwnd != nullptr && msg->hwnd == GetSafeHwnd();
  if (msg->message == WM_RBUTTONUP && inBrowser) {
    // Returning TRUE afterwards keeps the browser's own menu from appearing. msg->pt is in screen
    // coordinates, which TrackPopupMenu expects.
    OnContextMenu(this, CPoint(msg->pt));
    return TRUE;
  }
  if (msg->message == WM_KEYDOWN && msg->wParam == kVkF5 && inBrowser) {
    if (m_trail != nullptr && m_trail->IsModified()) m_trail->Save();
    // The page was loaded from a string, so F5 renders the file again instead of letting the
    // browser refresh. Before the first display, the key goes on to the base class.
    if (m_navigated) {
      ShowTrailFile();
      return TRUE;
    }
  }
  return CHtmlView::PreTranslateMessage(msg);
}

void AuditTrailView::OnBeforeNavigate2(LPCTSTR url, DWORD, LPCTSTR, CByteArray&, LPCTSTR, BOOL* cancel) {
  // An "app:" address is a command, not a page, so the navigation is cancelled. Skipping four
  // characters turns "app:Print" into "Print".
  if (StartsNoCase(url, "app:")) {
    if (cancel != nullptr) *cancel = TRUE;
    OnAppCmd(url + 4);
  }
  if (m_trail != nullptr && m_trail->IsModified()) m_trail->Save();
}

void AuditTrailView::OnAppCmd(const char* name) {
  if (m_cmdMap == nullptr || name == nullptr) return;
  CWnd* main = AfxGetMainWnd();
  for (const AUDITTRAILCMDMAP* entry = m_cmdMap; entry->name != nullptr; ++entry) {
    // The search goes on after a match, so a name listed twice posts both commands. They are
    // posted, not sent, and so run after the navigation callback has returned.
    if (CString(entry->name).CompareNoCase(name) != 0) continue;
    if (main != nullptr) main->PostMessage(WM_COMMAND, entry->command, 0);
  }
}

// ---- broadcasts ------------------------------------------------------------

bool AuditTrailView::IsOwnTrail(const ConstructDestructMessage* sender) const {
  // Only addresses are compared and the sender is not used as a trail, so this also works for an
  // object being destroyed.
  return m_trail != nullptr && sender == static_cast<const ConstructDestructMessage*>(m_trail);
}

// Broadcasts from other classes go to the base. Handlers that take own get null for a trail the
// view does not hold, and ignore it.
void AuditTrailView::CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) {
  ConstructDestructMessage* sender = wrapper != nullptr ? wrapper->sender : nullptr;
  if (senderClass != AuditTrail::GetClassID() || sender == nullptr) {
    ConstructDestructMessage::CDMessage(message, senderClass, wrapper);
    return;
  }
  // Only a trail the view already holds is treated as one before message 64:
  // the sender of message 2 is no longer a whole trail.
  AuditTrail* own = IsOwnTrail(sender) ? m_trail : nullptr;
  switch (message) {
    case AuditTrail::MessageSessionBegun: OnBCBeginSession(own); break;
    case AuditTrail::MessageEventAdded: OnBCEventAdded(own); break;
    case AuditTrail::MessageProjectChanged: break;
    case AuditTrail::MessageSessionEnded: OnBCEndSession(own); break;
    case MessageDestroyed: OnBCAuditTrailDestroyed(sender); break;
    // The sender may be a trail the view has not met yet, so its type is checked here instead of
    // comparing it with m_trail.
    case AuditTrail::MessageChanged: OnBCAuditTrailChanged(dynamic_cast<AuditTrail*>(sender)); break;
    case MessageUpdateView: OnBCAuditTrailUpdateView(own); break;
    default: ConstructDestructMessage::CDMessage(message, senderClass, wrapper); break;
  }
}

void AuditTrailView::OnBCBeginSession(AuditTrail* sender) {
  if (sender == nullptr || sender != m_trail) return;
  m_navigated = false;
  Update();
}

void AuditTrailView::OnBCEndSession(AuditTrail* sender) {
  if (sender == nullptr || sender != m_trail) return;
  // With logging still on, the page stays as it is; otherwise Update switches to the logging-off
  // page.
  if (!m_trail->GetAuditTrailSettings().GetLogEvents()) Update();
}

// The page is not rendered again for each event; new entries appear at the next Update or F5.
void AuditTrailView::OnBCEventAdded(AuditTrail*) {}

void AuditTrailView::OnBCAuditTrailChanged(AuditTrail* sender) {
  if (sender == nullptr) return;
  // The view follows whichever trail last reported a change, even if it held another one.
  m_trail = sender;
  m_navigated = false;
  Init(m_trail->GetFileName(), true);
}

void AuditTrailView::OnBCAuditTrailDestroyed(ConstructDestructMessage* sender) {
  if (!IsOwnTrail(sender)) return;
  // Cleared before Update, which then shows the default page without touching the dying trail.
  m_trail = nullptr;
  Update();
}

void AuditTrailView::OnBCAuditTrailUpdateView(AuditTrail* sender) {
  if (sender == nullptr || sender != m_trail) return;
  Update();
}

// ---- menu and commands -------------------------------------------------------

void AuditTrailView::OnContextMenu(CWnd*, CPoint point) {
  if (point.x == -1 && point.y == -1) {
    // Asked for from the keyboard: beside the window's corner.
    CRect r;
    GetWindowRect(&r);
    point = CPoint(r.left + 5, r.top + 5);
  }
  CMenu resource;
  CMenu own;
  CMenu* popup = nullptr;
  // The submenu belongs to resource, which must therefore live until the menu has been tracked.
  if (resource.LoadMenu(kContextMenu)) popup = resource.GetSubMenu(0);
  if (popup == nullptr) {
    // The program has no menu of its own: the same items.
    own.CreatePopupMenu();
    own.AppendMenu(MF_STRING, kCopy, "Copy\tCtrl+C");
    own.AppendMenu(MF_STRING, kSelectAll, "Select &All\tCtrl+A");
    own.AppendMenu(MF_STRING, kSaveAs, "Save As...");
    own.AppendMenu(MF_STRING, kPrint, "Print\tCtrl+P");
    popup = &own;
  }
  // Copy and Select All work on any page; printing and saving need a trail.
  if (m_trail == nullptr) {
    popup->EnableMenuItem(kPrint, MF_BYCOMMAND | MF_GRAYED);
    popup->EnableMenuItem(kSaveAs, MF_BYCOMMAND | MF_GRAYED);
  }
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void AuditTrailView::OnUpdateNeedsTrail(CCmdUI* cmdUI) {
  if (cmdUI != nullptr) cmdUI->Enable(m_trail != nullptr);
}

void AuditTrailView::OnEditSelectAll() {
  if (HtmlDocument* document = GetHtmlDocument()) document->ExecCommand(L"SelectAll");
}

void AuditTrailView::OnTrailPrint() {
  // The command can also arrive by key or "app:" link, past the greyed menu item, so the trail is
  // tested again.
  if (m_trail != nullptr) OnFilePrint();
}

void AuditTrailView::OnFileSaveAs() { AuditTrailSettingsUI::AuditTrailViewSaveAsDialog(m_trail); }
