#pragma once
// Small helpers shared by the screens and level pieces: buttons, materials, children, placements,
// and the integer formats of the money and card figures.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/tween.h"

struct DataHolder;
namespace cv {
class Material;
class Renderer;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace cv

// The separators a number is written with.
struct NumberFormatInfo {
    std::string NumberDecimalSeparator = ".";
    std::string NumberGroupSeparator = ",";
    int NumberGroupSize = 3;
};

class Extensions {
public:
    static void SetInteractable(cv::ui::Button& button, bool enable);

    // Puts `targetMaterial` into slot `index` of a copy of the renderer's material list and assigns
    // the copy back; other renderers sharing the old list keep it. An index outside the list is an
    // authoring fault: an error line, and the list stays as it was.
    static void SetMaterialInMaterials(cv::Renderer& renderer, int index,
                                       const std::shared_ptr<cv::Material>& targetMaterial);
    // A copy of `targetMaterial` becomes the renderer's first material.
    static void SetMaterial(cv::Renderer& renderer, const std::shared_ptr<cv::Material>& targetMaterial);

    [[nodiscard]] static std::vector<cv::Transform*> GetChildren(const cv::Transform& transform);

    // Position and Euler rotation, world or local by isLocal; scale always local.
    static void ReadFromTransform(DataHolder& dataHolder, const cv::Transform& transform, bool isLocal);

    // "#,###,##0" with "." between groups: 1234567 reads 1.234.567, 0 reads 0.
    [[nodiscard]] static std::string ConvertIntToFormattedString(int number);
    // The en-US number format with the separators swapped: "," for decimals, "." between groups.
    [[nodiscard]] static NumberFormatInfo GetNumberFormatInfo();

    // Counts the text from startValue to endValue over `duration` seconds (OutSine), writing
    // textStartW + value + textEndW at each update; the value is written as a plain float
    // ("12.5"). No text: nothing happens and the handle is empty.
    static cv::Tween SetTextWithTween(cv::ui::Text* text, int startValue, int endValue, float duration,
                                      std::string textStartW, std::string textEndW);
};
