#pragma once
// Material: a named set of shader properties (colours, floats, texture names) that renderers
// share. Materials are passed as std::shared_ptr<Material>: every renderer holding the same handle
// sees a change at once, the way a shared material asset behaves. To change the look of one
// renderer only, clone() the material and put the copy in that renderer's slot.
//
// Properties are found by name or by a NameId computed once ("_BaseColor"). Setting a property
// the material does not have adds it; reading one it does not have gives zero (has_* tells).
// Setting an existing property allocates nothing.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/name_id.h"

namespace cv {

class Material {
public:
    template <typename T>
    struct Property {
        NameId id;
        std::string name;  // empty when the property was first set by id alone
        T value{};
    };

    explicit Material(std::string name = {}, std::string shader = "lit");
    static std::shared_ptr<Material> create(std::string name = {}, std::string shader = "lit");
    // A new material with the same name, shader and properties.
    [[nodiscard]] std::shared_ptr<Material> clone() const;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    // Which shader of the renderer draws it ("lit", "unlit", "particle", ...).
    const std::string& shader() const { return shader_; }
    void set_shader(std::string shader) { shader_ = std::move(shader); }

    void set_color(std::string_view name, const glm::vec4& value);
    void set_color(NameId id, const glm::vec4& value);
    glm::vec4 get_color(std::string_view name) const;
    glm::vec4 get_color(NameId id) const;
    bool has_color(std::string_view name) const;
    bool has_color(NameId id) const;

    void set_float(std::string_view name, float value);
    void set_float(NameId id, float value);
    float get_float(std::string_view name) const;
    float get_float(NameId id) const;
    bool has_float(std::string_view name) const;
    bool has_float(NameId id) const;

    // Texture properties hold the texture's asset name; the renderer resolves it.
    void set_texture(std::string_view name, std::string texture);
    const std::string& get_texture(std::string_view name) const;
    bool has_texture(std::string_view name) const;

    const std::vector<Property<glm::vec4>>& colors() const { return colors_; }
    const std::vector<Property<float>>& floats() const { return floats_; }
    const std::vector<Property<std::string>>& textures() const { return textures_; }

private:
    std::string name_;
    std::string shader_;
    std::vector<Property<glm::vec4>> colors_;
    std::vector<Property<float>> floats_;
    std::vector<Property<std::string>> textures_;
};

}  // namespace cv
