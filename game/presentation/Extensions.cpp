/*
 * Stateless helpers that act on the object passed in: they swap a renderer's materials, list
 * children, copy a placement into a DataHolder, write grouped integers and count a text up or
 * down. The number format is built in one place and read by the integer formatter, while the
 * counting text takes its digits from ReadableNumbers instead.
 */
#include "game/presentation/Extensions.h"

#include <cstdlib>
#include <utility>

#include "game/game_flow/DataHolder.h"
#include "game/presentation/ReadableNumbers.h"
#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/renderer.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void Extensions::SetInteractable(cv::ui::Button& button, bool enable) {
    button.set_interactable(enable);
}

void Extensions::SetMaterialInMaterials(cv::Renderer& renderer, int index,
                                        const std::shared_ptr<cv::Material>& targetMaterial) {
    std::vector<std::shared_ptr<cv::Material>> materials = renderer.materials();
    if (index < 0 || static_cast<std::size_t>(index) >= materials.size()) {
        cv::log::error(
            "SetMaterialInMaterials on '{}': no material slot {} (it has {}); materials left as they were",
            renderer.object().name(), index, materials.size());
        return;
    }
    materials[static_cast<std::size_t>(index)] = targetMaterial;
    renderer.set_materials(std::move(materials));
}

void Extensions::SetMaterial(cv::Renderer& renderer, const std::shared_ptr<cv::Material>& targetMaterial) {
    // The renderer gets its own clone, so later changes to its material do not reach
    // targetMaterial; null is passed on as null, since there is nothing to clone.
    renderer.set_shared_material(targetMaterial ? targetMaterial->clone() : nullptr);
}

std::vector<cv::Transform*> Extensions::GetChildren(const cv::Transform& transform) {
    std::vector<cv::Transform*> children;
    const cv::SceneObject& o = transform.object();
    children.reserve(o.child_count());
    // Direct children only, in the object's own order; grandchildren are not visited.
    for (std::size_t i = 0; i < o.child_count(); ++i) children.push_back(&o.child(i).transform());
    return children;
}

void Extensions::ReadFromTransform(DataHolder& dataHolder, const cv::Transform& transform, bool isLocal) {
    dataHolder.position = isLocal ? transform.local_position() : transform.position();
    dataHolder.euler = isLocal ? transform.local_euler_angles() : transform.euler_angles();
    dataHolder.scale = transform.local_scale();
}

NumberFormatInfo Extensions::GetNumberFormatInfo() {
    NumberFormatInfo info;
    info.NumberDecimalSeparator = ",";
    info.NumberGroupSeparator = ".";
    return info;
}

std::string Extensions::ConvertIntToFormattedString(int number) {
    const NumberFormatInfo info = GetNumberFormatInfo();
    // Widened so that the lowest int has a magnitude.
    const long long value = number;
    // The sign is kept apart from the digits, so it never counts towards a group: -123456 gives
    // "-" and then 123.456.
    const std::string digits = std::to_string(std::llabs(value));
    std::string out = value < 0 ? "-" : "";
    const std::size_t size = static_cast<std::size_t>(info.NumberGroupSize);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits still to come fill whole groups. For 1234567 that
        // is at i = 1 (6 left) and i = 4 (3 left), giving 1.234.567; i > 0 keeps 123456 from
        // starting with one.
        if (i > 0 && (digits.size() - i) % size == 0) out += info.NumberGroupSeparator;
        out.push_back(digits[i]);
    }
    return out;
}

cv::Tween Extensions::SetTextWithTween(cv::ui::Text* text, int startValue, int endValue, float duration,
                                       std::string textStartW, std::string textEndW) {
    if (!text) return {};
    const cv::Lifetime life = text->lifetime();
    // The setter holds a raw pointer, so it tests the text's lifetime before each write, and the
    // link ties the tween to that same lifetime.
    return cv::tween::value_float(
               static_cast<float>(startValue), static_cast<float>(endValue), duration,
               [text, life, start = std::move(textStartW), end = std::move(textEndW)](float v) {
                   if (!life.expired()) text->set_text(start + ReadableNumbers::PlainText(v) + end);
               })
        .set_ease(cv::Ease::OutSine)
        .set_link(life);
}
