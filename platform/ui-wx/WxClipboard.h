#pragma once
// The system clipboard behind ui::Clipboard: "Text" is plain text, "HTML
// Format" the HTML flavour; any other format is kept under its own name.
// Private to the backend.
#include <string>

#include "platform/window/UiContext.h"

namespace ui::wx {

class WxClipboard : public Clipboard {
public:
  void Clear() override;
  void SetData(const std::string& format, const std::string& data) override;
  bool GetData(const std::string& format, std::string& data) const override;
};

}  // namespace ui::wx
