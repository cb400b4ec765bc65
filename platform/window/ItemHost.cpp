#include "platform/window/ItemHost.h"

namespace ui {

ItemHost::~ItemHost() = default;

}  // namespace ui
