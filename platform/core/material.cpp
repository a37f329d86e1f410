/*
 * Stores shader properties in three lists, one per value type, and searches them from front to
 * back by id. The overloads taking a name hash it with name_id and then work by id as the others
 * do. Writes go through put, which overwrites or appends, and reads through find, whose null
 * result becomes a zero value or an empty string.
 */
#include "platform/core/material.h"

#include <utility>

namespace cv {
namespace {

// The pointer refers into the list, so it must not be kept past a put that appends to that list.
template <typename T>
const Material::Property<T>* find(const std::vector<Material::Property<T>>& list, NameId id) {
    for (const auto& p : list) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

template <typename T>
void put(std::vector<Material::Property<T>>& list, NameId id, std::string_view name, T value) {
    for (auto& p : list) {
        if (p.id == id) {
            p.value = std::move(value);
            // A property first set by id gains its name the first time it is set by name.
            if (p.name.empty() && !name.empty()) p.name = std::string(name);
            return;
        }
    }
    list.push_back(Material::Property<T>{id, std::string(name), std::move(value)});
}

}  // namespace

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::create(std::string name, std::string shader) {
    return std::make_shared<Material>(std::move(name), std::move(shader));
}

std::shared_ptr<Material> Material::clone() const {
    // The copy constructor duplicates the lists and strings, so later changes to either material
    // leave the other alone.
    return std::make_shared<Material>(*this);
}

void Material::set_color(std::string_view name, const glm::vec4& value) {
    put(colors_, name_id(name), name, value);
}
void Material::set_color(NameId id, const glm::vec4& value) {
    put(colors_, id, {}, value);
}
glm::vec4 Material::get_color(std::string_view name) const {
    return get_color(name_id(name));
}
glm::vec4 Material::get_color(NameId id) const {
    const auto* p = find(colors_, id);
    // Zero includes alpha, so a missing colour reads as fully transparent black.
    return p ? p->value : glm::vec4(0.0f);
}
bool Material::has_color(std::string_view name) const {
    return has_color(name_id(name));
}
bool Material::has_color(NameId id) const {
    return find(colors_, id) != nullptr;
}

void Material::set_float(std::string_view name, float value) {
    put(floats_, name_id(name), name, value);
}
void Material::set_float(NameId id, float value) {
    put(floats_, id, {}, value);
}
float Material::get_float(std::string_view name) const {
    return get_float(name_id(name));
}
float Material::get_float(NameId id) const {
    const auto* p = find(floats_, id);
    return p ? p->value : 0.0f;
}
bool Material::has_float(std::string_view name) const {
    return has_float(name_id(name));
}
bool Material::has_float(NameId id) const {
    return find(floats_, id) != nullptr;
}

void Material::set_texture(std::string_view name, std::string texture) {
    put(textures_, name_id(name), name, std::move(texture));
}
const std::string& Material::get_texture(std::string_view name) const {
    // Returned by reference, so the empty fallback must outlive the call.
    static const std::string kNone;
    const auto* p = find(textures_, name_id(name));
    return p ? p->value : kNone;
}
bool Material::has_texture(std::string_view name) const {
    return find(textures_, name_id(name)) != nullptr;
}

}  // namespace cv
