#include "reportgen/editor/ReportDesktop.h"

#include <gio/gio.h>

#include <string>

namespace {

// The applications for "text/html": the desktop's associations, then every
// application whose entry names the type itself (the associations can be
// empty where the desktop's MIME database is missing).
GList* HtmlApplications() {
  GList* found = g_app_info_get_all_for_type("text/html");
  GList* all = g_app_info_get_all();
  for (GList* i = all; i; i = i->next) {
    GAppInfo* info = G_APP_INFO(i->data);
    const char** types = g_app_info_get_supported_types(info);
    bool html = false;
    for (; types && *types && !html; ++types) html = g_strcmp0(*types, "text/html") == 0;
    bool listed = false;
    for (GList* f = found; f && !listed; f = f->next) listed = g_app_info_equal(G_APP_INFO(f->data), info);
    if (html && !listed) found = g_list_append(found, g_object_ref(info));
  }
  g_list_free_full(all, g_object_unref);
  return found;
}

}  // namespace

namespace ReportDesktop {

std::vector<HtmlEditor> GetHtmlEditors() {
  std::vector<HtmlEditor> editors;
  GList* all = HtmlApplications();
  for (GList* i = all; i; i = i->next) {
    GAppInfo* info = G_APP_INFO(i->data);
    const char* name = g_app_info_get_display_name(info);
    const char* id = g_app_info_get_id(info);
    if (!name || !id) continue;
    bool listed = false;
    for (const HtmlEditor& e : editors) listed = listed || e.name == CString(name);
    if (!listed) editors.push_back({CString(name), CString(id)});
  }
  g_list_free_full(all, g_object_unref);
  return editors;
}

bool LaunchEditor(const CString& id, const CString& path) {
  // The entry is looked up among the editors again, so that only a program
  // registered for HTML is ever started.
  GAppInfo* info = nullptr;
  GList* all = HtmlApplications();
  for (GList* i = all; i && !info; i = i->next)
    if (const char* entry = g_app_info_get_id(G_APP_INFO(i->data)); entry && id == CString(entry))
      info = G_APP_INFO(g_object_ref(i->data));
  g_list_free_full(all, g_object_unref);
  if (!info) return false;
  GFile* file = g_file_new_for_path(path.GetString());
  GList* files = g_list_append(nullptr, file);
  GError* error = nullptr;
  const gboolean started = g_app_info_launch(info, files, nullptr, &error);
  if (error) g_error_free(error);
  g_list_free(files);
  g_object_unref(file);
  g_object_unref(info);
  return started != FALSE;
}

}  // namespace ReportDesktop
