#pragma once
// A labelled figure: one text label that shows a value, set at once or counted up.
#include <memory>
#include <string_view>

#include "platform/core/component.h"

class IntIncreaser;
namespace cv::ui {
class Text;
}

class PropHolder : public cv::Component {
public:
    static constexpr float INCREASE_SECONDS = 1.0f;

    // Scene value: the label.
    cv::ui::Text* m_propText = nullptr;

    void SetPropText(std::string_view text);
    // Plain decimal digits.
    void SetPropText(int number);
    [[nodiscard]] cv::ui::Text* GetPropTMP() const { return m_propText; }
    // Counts the label from startNumber to targetNumber in INCREASE_SECONDS; a step of at most 1
    // is written at once.
    void SetPropTextWithIncreaser(int startNumber, int targetNumber);

protected:
    void on_disable() override;

private:
    std::shared_ptr<IntIncreaser> _increaser;
};
