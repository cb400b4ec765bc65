/* A plug-in library the loader tests load from a temporary plug-in folder. */
int OvTestPluginAnswer(void) { return 42; }
