#pragma once
// The dialog templates and texts of this library, registered by number; a
// program's own registration of a template number made first wins.

// Registers the templates that no one has registered yet; cheap after the first call.
void OvRegisterGuiResources();
