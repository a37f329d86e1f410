#pragma once
// Templates are named builders: spawning a copy runs the builder on a fresh object under a parent.
// Nothing in the copy wakes until the builder has returned, so components may refer to siblings
// and children freely while it builds.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace cv {

class SceneObject;

struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// The templates content registers by name, for data assets that name them.
class TemplateLibrary {
public:
    void add(Template t);
    const Template* find(std::string_view name) const;
    void clear() { templates_.clear(); }

private:
    std::map<std::string, Template, std::less<>> templates_;
};

TemplateLibrary& templates();

}  // namespace cv
