/*
 * Drives PowerPoint through dispatch ids to put a plot's picture on a new slide.
 * SendPictureToPowerPoint first has AddPowerPointSlide get the application from the replaceable
 * factory and add the slide; it then fills the title, lets the caller's callback write the picture
 * file and inserts that file below the title. Objects on the way are held in PowerPointRef, and a
 * step that fails gives an empty reference or false, which the next check turns into a false
 * result. The factory and the remembered registry answer are shared by the whole process without a
 * lock.
 */
#include "app/report/PresentationExport.h"

#include <vector>

#include "app/report/OzmiraReportHelper.h"
#include "platform/automation/ComTypes.h"
#include "platform/automation/Dispatch.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/window/CWinApp.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// Unknown means that the registry has not been asked yet, so a negative answer is remembered as
// well as a positive one.
enum class PowerPointAvailability { Unknown, Installed, NotInstalled };
PowerPointAvailability g_powerPointAvailability = PowerPointAvailability::Unknown;

// The factory is built on first use and starts empty; until SetPowerPointFactory fills it,
// AddPowerPointSlide ends with its message.
PowerPointFactory& PowerPointFactoryHolder() {
  static PowerPointFactory factory;
  return factory;
}

// Dispatch ids of the presentation program's object model.
constexpr DISPID kVisible = 2030, kPresentations = 2001, kCount = 11, kPresentationsAdd = 2003, kActivate = 2033,
                 kActivePresentation = 2005, kSlides = 2011, kSlidesAdd = 2004, kShapes = 2003, kItem = 0,
                 kTextFrame = 121, kTextRange = 2004, kText = 0, kTop = 123, kHeight = 109, kLeft = 111,
                 kWidth = 128, kAddPicture = 15;
constexpr int kLayoutTitleOnly = 11;

// A referenced dispatch object, released when it goes.
class PowerPointRef {
public:
  PowerPointRef() = default;
  explicit PowerPointRef(IDispatch* object) : m_object(object) {}
  // A copy would hold the same pointer without a reference of its own, and the second destructor
  // would release it once too often.
  PowerPointRef(const PowerPointRef&) = delete;
  PowerPointRef& operator=(const PowerPointRef&) = delete;
  // The reference changes hands without AddRef, so the source must become null to keep the
  // releases balanced.
  PowerPointRef(PowerPointRef&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
  PowerPointRef& operator=(PowerPointRef&& other) noexcept {
    if (this != &other) {
      if (m_object) m_object->Release();
      m_object = other.m_object;
      other.m_object = nullptr;
    }
    return *this;
  }
  ~PowerPointRef() {
    if (m_object) m_object->Release();
  }
  IDispatch* get() const { return m_object; }
  // Gives the reference away without releasing it; unlike the COM method Release, it leaves the
  // count as it is and the caller owes the release.
  IDispatch* release() {
    IDispatch* object = m_object;
    m_object = nullptr;
    return object;
  }
  explicit operator bool() const { return m_object != nullptr; }

private:
  IDispatch* m_object = nullptr;
};

VARIANT PowerPointLong(std::int32_t value) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT PowerPointFloat(float value) {
  VARIANT v;
  v.vt = VT_R4;
  v.fltVal = value;
  return v;
}

// An automation error of the program goes to the command as an exception
// of the dispatch layer; here it ends the slide.
bool PowerPointInvoke(IDispatch* object, DISPID id, std::uint16_t flags, std::vector<VARIANT> args,
                      VariantHolder* result) {
  // A null object counts as a failed call, which lets callers chain lookups and test only the last
  // result.
  if (!object) return false;
  VariantHolder scratch;
  const HRESULT hr = object->Invoke(id, flags, args.data(), static_cast<unsigned>(args.size()),
                                    result ? &result->value : &scratch.value);
  // The arguments are cleared once the call is made, whether it succeeded or not, so a BSTR placed
  // in args must not be freed by the caller as well.
  for (VARIANT& v : args) VariantClear(&v);
  return hr >= 0;
}

PowerPointRef PowerPointGetObject(IDispatch* object, DISPID id, std::uint16_t flags = DISPATCH_PROPERTYGET,
                                  std::vector<VARIANT> args = {}) {
  VariantHolder result;
  if (!PowerPointInvoke(object, id, flags, std::move(args), &result) || result.value.vt != VT_DISPATCH ||
      !result.value.pdispVal)
    return PowerPointRef();
  IDispatch* dispatch = result.value.pdispVal;
  // The extra reference belongs to the returned PowerPointRef, so the object stays valid after
  // result goes out of scope.
  dispatch->AddRef();
  return PowerPointRef(dispatch);
}

// Accepts a 32-bit or a 16-bit integer; for any other type, or a failed call, it returns false and
// leaves value untouched.
bool PowerPointGetLong(IDispatch* object, DISPID id, std::int32_t& value) {
  VariantHolder result;
  if (!PowerPointInvoke(object, id, DISPATCH_PROPERTYGET, {}, &result)) return false;
  if (result.value.vt == VT_I4) value = result.value.lVal;
  else if (result.value.vt == VT_I2) value = result.value.iVal;
  else return false;
  return true;
}

// Gives 0 when the call fails or the answer is not a real number, so a caller cannot tell a
// failure from a true 0.
float PowerPointGetFloat(IDispatch* object, DISPID id) {
  VariantHolder result;
  if (!PowerPointInvoke(object, id, DISPATCH_PROPERTYGET, {}, &result)) return 0.0f;
  if (result.value.vt == VT_R4) return result.value.fltVal;
  if (result.value.vt == VT_R8) return static_cast<float>(result.value.dblVal);
  return 0.0f;
}

}  // namespace

PowerPointOptions PowerPointOptions::Read() {
  PowerPointOptions options;
  if (CWinApp* app = AfxGetApp()) options.plotHeaderAsTitle = app->GetProfileInt("PowerPoint", "PlotHeaderAsTitle", 0) != 0;
  return options;
}

// The stored flag is read afresh before writing: 0 or a missing entry becomes 1, and any other
// value becomes 0.
void PowerPointOptions::ToggleHeaderAsTitle() {
  if (CWinApp* app = AfxGetApp())
    app->WriteProfileInt("PowerPoint", "PlotHeaderAsTitle", Read().plotHeaderAsTitle ? 0 : 1);
}

bool IsPowerPointInstalled() {
  if (g_powerPointAvailability == PowerPointAvailability::Unknown) {
    HKEY key = nullptr;
    const bool found = RegOpenKeyEx(HKEY_CLASSES_ROOT, "PowerPoint.Application", 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (found && key) RegCloseKey(key);
    g_powerPointAvailability = found ? PowerPointAvailability::Installed : PowerPointAvailability::NotInstalled;
  }
  return g_powerPointAvailability == PowerPointAvailability::Installed;
}

void ResetPowerPointAvailability() { g_powerPointAvailability = PowerPointAvailability::Unknown; }

PowerPointFactory SetPowerPointFactory(PowerPointFactory factory) {
  // The old factory is moved out before the new one goes in, and returning it lets the caller put
  // it back later.
  PowerPointFactory previous = std::move(PowerPointFactoryHolder());
  PowerPointFactoryHolder() = std::move(factory);
  return previous;
}

bool AddPowerPointSlide(IDispatch** slide) {
  if (slide) *slide = nullptr;
  // An empty std::function throws when called, hence the test first. The reference that comes with
  // the object passes to application.
  PowerPointRef application(PowerPointFactoryHolder() ? PowerPointFactoryHolder()() : nullptr);
  if (!application) {
    OvMessageBox(nullptr, "Could not get PowerPoint application.", OvSystemInfo::GetApplicationName(), MB_OK);
    return false;
  }
  PowerPointInvoke(application.get(), kVisible, DISPATCH_PROPERTYPUT, {PowerPointLong(1)}, nullptr);
  PowerPointRef presentations = PowerPointGetObject(application.get(), kPresentations);
  std::int32_t count = 0;
  if (!presentations || !PowerPointGetLong(presentations.get(), kCount, count)) return false;
  PowerPointRef presentation;
  // With nothing open, a presentation is added and the program activated; otherwise the slide goes
  // to the active presentation. If either lookup fails, presentation is empty and the slides
  // lookup below fails in turn.
  if (count == 0) {
    presentation = PowerPointGetObject(presentations.get(), kPresentationsAdd, DISPATCH_METHOD, {PowerPointLong(1)});
    PowerPointInvoke(application.get(), kActivate, DISPATCH_METHOD, {}, nullptr);
  } else {
    presentation = PowerPointGetObject(application.get(), kActivePresentation);
  }
  PowerPointRef slides = PowerPointGetObject(presentation.get(), kSlides);
  std::int32_t slideCount = 0;
  if (!slides || !PowerPointGetLong(slides.get(), kCount, slideCount)) return false;
  // Slide positions count from 1, so with 3 slides the new one goes to position 4, and in an empty
  // presentation to position 1.
  PowerPointRef added = PowerPointGetObject(slides.get(), kSlidesAdd, DISPATCH_METHOD,
                                            {PowerPointLong(slideCount + 1), PowerPointLong(kLayoutTitleOnly)});
  if (!added) return false;
  // The caller takes over the reference. When slide is null, added releases it on return and the
  // slide itself stays in the presentation.
  if (slide) *slide = added.release();
  return true;
}

bool SendPictureToPowerPoint(const PowerPointOptions& options, const PowerPointPicture& picture) {
  IDispatch* raw = nullptr;
  if (!AddPowerPointSlide(&raw)) return false;
  PowerPointRef slide(raw);
  PowerPointRef shapes = PowerPointGetObject(slide.get(), kShapes);
  // The first shape of the new slide is taken to be its title.
  VARIANT first;
  first.vt = VT_I2;
  first.iVal = 1;
  PowerPointRef title = PowerPointGetObject(shapes.get(), kItem, DISPATCH_METHOD, {first});
  if (!title) return false;
  const bool moveHeader = options.plotHeaderAsTitle;
  if (moveHeader) {
    // The header comes off the plot before the picture is saved, so that it does not appear both
    // in the picture and as the slide's title.
    if (picture.setHeader) picture.setHeader(CString());
    if (!picture.header.IsEmpty()) {
      PowerPointRef frame = PowerPointGetObject(title.get(), kTextFrame);
      PowerPointRef range = PowerPointGetObject(frame.get(), kTextRange);
      VARIANT text;
      text.vt = VT_BSTR;
      text.bstrVal = SysAllocString(picture.header);
      PowerPointInvoke(range.get(), kText, DISPATCH_PROPERTYPUT, {text}, nullptr);
    }
  }
  // The title's box is measured after its text is set. With top 30 and height 90, the picture's
  // upper edge goes to 120.
  const float top = PowerPointGetFloat(title.get(), kTop);
  const float height = PowerPointGetFloat(title.get(), kHeight);
  const float left = PowerPointGetFloat(title.get(), kLeft);
  const float width = PowerPointGetFloat(title.get(), kWidth);
  const CString path =
      picture.path.IsEmpty() ? OzmiraReportHelper::Instance()->GetImageFileName(picture.extension) : picture.path;
  // The helper gives an empty name without a project; the callback is then not called, and the
  // header is still put back before returning false.
  const bool saved = !path.IsEmpty() && picture.savePicture && picture.savePicture(path);
  // The plot gets its header back whatever the save did.
  if (moveHeader && picture.setHeader) picture.setHeader(picture.header);
  if (!saved) return false;
  // The argument list receives a plain copy of this variant and frees the string after the call,
  // so file is not cleared here.
  VARIANT file;
  file.vt = VT_BSTR;
  file.bstrVal = SysAllocString(path);
  // The 0 and 1 after the path ask for a picture that is not linked to the file but stored in the
  // presentation. The picture gets the title's left edge and width, and a fixed height.
  PowerPointRef shape = PowerPointGetObject(
      shapes.get(), kAddPicture, DISPATCH_METHOD,
      {file, PowerPointLong(0), PowerPointLong(1), PowerPointFloat(left), PowerPointFloat(top + height),
       PowerPointFloat(width), PowerPointFloat(400.0f)});
  return static_cast<bool>(shape);
}
