#pragma once
// The typewriter: reveals a text letter by letter (0.025 s a letter), pauses 0.6 s at each line
// break that has a listener, and shows a markup span (<b>word</b>) as one unit followed by a
// 0.4 s pause, so that a tag is never seen half typed.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace cv::ui {
class Text;
}

class TypeText : public cv::Component {
public:
    // The first one created; a later one removes itself.
    inline static TypeText* Instance = nullptr;

    static constexpr float LETTER_SECONDS = 0.025f;
    static constexpr float LINE_BREAK_SECONDS = 0.6f;
    static constexpr float TAG_SECONDS = 0.4f;

    // Types `sentence` into `typedText` after `delay` seconds; a typing still under way stops.
    void SetText(cv::ui::Text* typedText, std::string sentence, float delay = 0.0f,
                 std::function<void(int)> onLineBreak = {}, std::function<void()> onEnd = {});
    // Finishes at once: the whole text, every line-break call that was still to come counted from 0,
    // then the end action. Nothing when no typing is under way.
    void OnStop();

    [[nodiscard]] bool IsTyping() const;

protected:
    void awake() override;
    void on_destroy() override;

private:
    cv::Routine TypeSentence(float delay);
    void Append(const std::string& piece);

    float _duration = LETTER_SECONDS;
    float _lineBreakDuration = LINE_BREAK_SECONDS;
    float _hashtagDuration = TAG_SECONDS;
    cv::RoutineHandle _routine;
    std::string _description;
    std::string _shown;
    cv::ui::Text* _typedText = nullptr;
    std::function<void()> _onEnd;
    std::function<void(int)> _onLineBreak;
    int _skipCount = 0;
};
