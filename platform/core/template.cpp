/*
 * Keeps templates by name in one process-wide library; adding under a name already taken replaces
 * the earlier template.
 */
#include "platform/core/template.h"

namespace cv {

void TemplateLibrary::add(Template t) {
    // The key is copied out first because t itself is moved into the map.
    std::string key = t.name;
    templates_.insert_or_assign(std::move(key), std::move(t));
}

const Template* TemplateLibrary::find(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

TemplateLibrary& templates() {
    static TemplateLibrary library;
    return library;
}

}  // namespace cv
