/*
 * Runs the typewriter as a routine. SetText stores the text and callbacks and starts TypeSentence,
 * which waits between pieces and passes each to Append; OnStop cuts the routine short and writes
 * out the rest at once. Both paths build the visible text in _shown and finish with the end
 * action.
 */
#include "game/presentation/TypeText.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace {

// Bytes of the UTF-8 character that starts at `lead`, so a letter is never split.
std::size_t CharLength(const std::string& text, std::size_t at) {
    // Unsigned, since a signed char would make bytes from 0x80 up negative and every comparison
    // below would fail.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t n = 1;
    if (lead >= 0xF0)
        n = 4;
    else if (lead >= 0xE0)
        n = 3;
    else if (lead >= 0xC0)
        n = 2;
    // Text cut off in mid-character gives only the bytes left: lead 0xE2 asks for 3, but with 2
    // remaining the result is 2.
    return std::min(n, text.size() - at);
}

}  // namespace

void TypeText::awake() {
    if (Instance && Instance != this) {
        scene().destroy(*this);
        return;
    }
    Instance = this;
}

void TypeText::on_destroy() {
    // A duplicate that awake removed must not clear the reference to the first one.
    if (Instance == this) Instance = nullptr;
}

bool TypeText::IsTyping() const {
    return _routine.valid() && scene().engine().routines().running(_routine);
}

void TypeText::SetText(cv::ui::Text* typedText, std::string sentence, float delay,
                       std::function<void(int)> onLineBreak, std::function<void()> onEnd) {
    // Stopped before the fields change, so two routines never write to the same label and the old
    // end action is not called.
    stop_routine(_routine);
    _typedText = typedText;
    _description = std::move(sentence);
    _onLineBreak = std::move(onLineBreak);
    _onEnd = std::move(onEnd);
    _routine = start_routine(TypeSentence(delay));
}

void TypeText::Append(const std::string& piece) {
    _shown += piece;
    if (_typedText) _typedText->set_text(_shown);
}

cv::Routine TypeText::TypeSentence(float delay) {
    co_await cv::WaitForSeconds{delay};
    // Cleared only after the delay, so the label keeps its previous text until typing begins.
    _shown.clear();
    if (_typedText) _typedText->set_text("");
    int lineBreaks = 0;
    bool insideTag = false;
    std::string tag;
    int closings = 0;
    // A copy: an action may start another typing, which replaces _description.
    const std::string sentence = _description;
    for (std::size_t i = 0; i < sentence.size();) {
        const std::size_t n = CharLength(sentence, i);
        const std::string c = sentence.substr(i, n);
        i += n;
        // Without a listener a line break is typed like an ordinary letter, with the short pause.
        if (c == "\n" && _onLineBreak) {
            co_await cv::WaitForSeconds{_lineBreakDuration};
            _onLineBreak(lineBreaks++);
            Append(c);
            co_await cv::WaitForSeconds{_duration};
        } else if (c == "<") {
            insideTag = true;
            tag += c;
        } else if (insideTag) {
            tag += c;
            // In <b>word</b> the first > brings closings to 1 and the second to 2, which releases
            // the whole span.
            if (c == ">" && ++closings == 2) {
                // The opening tag, its content and the closing tag appear together.
                Append(tag);
                tag.clear();
                insideTag = false;
                closings = 0;
                co_await cv::WaitForSeconds{_hashtagDuration};
            }
        } else {
            Append(c);
            co_await cv::WaitForSeconds{_duration};
        }
    }
    // A tag left open would otherwise never show.
    if (!tag.empty()) Append(tag);
    if (_onEnd) _onEnd();
}

void TypeText::OnStop() {
    if (!IsTyping()) return;
    stop_routine(_routine);
    // Reset before the callbacks below, so a listener that calls OnStop again returns at the
    // IsTyping check.
    _routine = {};
    _shown.clear();
    if (_typedText) _typedText->set_text("");
    int index = 0;
    for (const char c : _description) {
        if (c == '\n' && _onLineBreak) {
            // The listener runs with the text before its line break already on screen.
            if (_typedText) _typedText->set_text(_shown);
            _onLineBreak(index++);
        }
        _shown.push_back(c);
    }
    if (_typedText) _typedText->set_text(_shown);
    if (_onEnd) _onEnd();
}
