/*
 * Merges the events of several pointer sources into one frame of down, held, up and position. Each
 * poll clears the two edge flags, accounts for sources removed since the last poll, then applies
 * every source's events in turn and settles held at the end. At most one source owns the pointer;
 * the others still have their own pressed state and position tracked, so that one of them can take
 * over when the owner lets go. The free functions read the current PointerInput, or fixed defaults
 * if there is none.
 */
#include "platform/input/pointer_input.h"

#include <cmath>

#include "platform/core/log.h"

namespace cv {
namespace {
PointerInput* g_current = nullptr;
const PointerFrame g_idle{};
}  // namespace

PointerInput::PointerInput(const Clock& clock) : clock_(&clock), previous_(g_current) {
    // The input that was current is remembered in previous_, so the destructor can restore it.
    g_current = this;
}

PointerInput::~PointerInput() {
    // Inputs normally live and die with their engine, one at a time; fall back to the one that
    // was current before this one if it is being dropped first.
    if (g_current == this) g_current = previous_;
}

PointerInput* PointerInput::current() {
    return g_current;
}

PointerSource& PointerInput::add_source(std::unique_ptr<PointerSource> source) {
    // Taken before the pointer is moved away. It stays valid when the vector grows, because only
    // the owning pointer moves, not the source.
    PointerSource& ref = *source;
    sources_.push_back(Entry{std::move(source)});
    return ref;
}

void PointerInput::remove_source(const PointerSource& source) {
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (sources_[i].source.get() != &source) continue;
        if (sources_[i].held) release(i);  // the frame under way keeps what it reported
        sources_.erase(sources_.begin() + static_cast<std::ptrdiff_t>(i));
        // Indices above the erased one shift down. If source 0 of three held the pointer and
        // source 2 takes over, release sets owner_ to 2 and the erase makes it 1.
        if (owner_ != NONE && owner_ > i) --owner_;
        return;
    }
}

bool PointerInput::set_screen_size(glm::vec2 size) {
    const bool usable = std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f;
    if (!usable) {
        log::warn("screen size {} x {} is not usable: keeping {} x {}", size.x, size.y, screen_size_.x,
                  screen_size_.y);
        return false;
    }
    screen_size_ = size;
    return true;
}

void PointerInput::poll_input() {
    const bool held_before = frame_.held;
    frame_.down = false;
    frame_.up = false;
    // A source removed since the last poll may have let go of the pointer or handed it over.
    if (held_before && owner_ == NONE) frame_.up = true;
    // After a removal the owner may be a different source, whose position has to show even if it
    // reports nothing this frame.
    if (owner_ != NONE) frame_.position = sources_[owner_].position;

    const double time = clock_->time;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        // Sources append to the buffer, so leftovers would be applied again under the next
        // source's index.
        scratch_.clear();
        sources_[i].source->poll(time, scratch_);
        for (const PointerEvent& e : scratch_) apply(i, e);
    }
    frame_.held = owner_ != NONE;
}

void PointerInput::apply(std::size_t index, const PointerEvent& event) {
    Entry& s = sources_[index];
    const bool free_or_mine = owner_ == NONE || owner_ == index;
    switch (event.kind) {
        case PointerEvent::Kind::Down:
            // Stored even when another source owns the pointer, so a later takeover starts from
            // the right place.
            s.position = event.position;
            if (free_or_mine) frame_.position = event.position;
            if (s.held) break;  // a second press of the same source is only a move
            s.held = true;
            if (owner_ == NONE) {
                owner_ = index;
                frame_.down = true;
            }
            break;
        case PointerEvent::Kind::Move:
            s.position = event.position;
            if (free_or_mine) frame_.position = event.position;
            break;
        case PointerEvent::Kind::Up:
            s.position = event.position;
            if (free_or_mine) frame_.position = event.position;
            if (s.held) {
                const bool was_owner = owner_ == index;
                release(index);
                // Letting go of a press that did not own the pointer changes nothing in the frame.
                if (!was_owner) break;
                if (owner_ == NONE) {
                    frame_.up = true;
                } else {
                    frame_.position = sources_[owner_].position;
                }
            }
            break;
    }
}

void PointerInput::release(std::size_t index) {
    sources_[index].held = false;
    if (owner_ != index) return;
    owner_ = NONE;
    // The first holder in the order the sources were added wins, not the one that pressed first.
    for (std::size_t j = 0; j < sources_.size(); ++j) {
        if (sources_[j].held) {
            owner_ = j;
            return;
        }
    }
}

const PointerFrame& pointer() {
    return g_current ? g_current->frame() : g_idle;
}

glm::vec2 screen_size() {
    return g_current ? g_current->screen_size() : glm::vec2{HEADLESS_SCREEN_WIDTH, HEADLESS_SCREEN_HEIGHT};
}

}  // namespace cv
