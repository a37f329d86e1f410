#pragma once
// A material as the content files write it: a name and a base colour of four channels from 0 to 1.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/material.h"
#include "platform/json/reader.h"

// Fails the member unless it holds four channels from 0 to 1.
inline void CheckColor(cv::json::Reader& r, std::string_view name, const std::vector<float>& color) {
    if (color.size() != 4) return r.fail(name, "must hold four numbers (red, green, blue, alpha)");
    for (const float c : color) {
        if (!(c >= 0.0f && c <= 1.0f)) return r.fail(name, "every channel must be from 0 to 1");
    }
}

// Only for a colour that passed CheckColor.
inline glm::vec4 Vec4(const std::vector<float>& c) {
    return {c[0], c[1], c[2], c[3]};
}

struct MaterialRecord {
    std::string name;
    std::vector<float> color{1.0f, 1.0f, 1.0f, 1.0f};

    void read(cv::json::Reader& r) {
        r.member("name", name);
        r.member("color", color);
        if (!r.ok()) return;
        if (name.empty()) return r.fail("name", "must name the material");
        CheckColor(r, "color", color);
    }

    std::shared_ptr<cv::Material> Create() const {
        auto material = cv::Material::create(name);
        material->set_color("_BaseColor", Vec4(color));
        return material;
    }
};
