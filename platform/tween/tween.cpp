// Tween and Sequence handles: each call finds the record through the generation it carries and
// does nothing when the tween is gone (or its manager is).
#include "platform/tween/tween.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_record.h"

namespace cv {

bool Tween::is_active() const {
    TweenManager* m = live_manager();
    return m && m->find(index_, generation_);
}

bool Tween::is_playing() const {
    TweenManager* m = live_manager();
    const TweenRecord* r = m ? m->find(index_, generation_) : nullptr;
    // Only the two flags count, so a delay that is still running does not by itself make this
    // false.
    return r && r->playing && !r->complete;
}

bool Tween::is_complete() const {
    TweenManager* m = live_manager();
    const TweenRecord* r = m ? m->find(index_, generation_) : nullptr;
    return r && r->complete;
}

float Tween::duration(bool include_loops) const {
    TweenManager* m = live_manager();
    const TweenRecord* r = m ? m->find(index_, generation_) : nullptr;
    // A stale handle reports 0, the same as a tween of zero length; is_active() tells them apart.
    if (!r) return 0.0f;
    if (!include_loops) return static_cast<float>(r->duration);
    return r->loops < 0 ? -1.0f : static_cast<float>(r->duration * r->loops);
}

float Tween::elapsed() const {
    TweenManager* m = live_manager();
    const TweenRecord* r = m ? m->find(index_, generation_) : nullptr;
    return r ? static_cast<float>(r->pos) : 0.0f;
}

int Tween::completed_loops() const {
    TweenManager* m = live_manager();
    const TweenRecord* r = m ? m->find(index_, generation_) : nullptr;
    if (!r) return 0;
    // Avoids dividing by a zero duration. at_end decides instead, and max turns the -1 of endless
    // loops into one finished loop.
    if (r->duration <= 0.0) return r->at_end ? std::max(1, r->loops) : 0;
    // The small addition absorbs rounding just below a whole number: 0.3 / 0.1 comes out slightly
    // under 3 in doubles, and floor alone would report 2 loops.
    const auto done = static_cast<int>(std::floor(r->pos / r->duration + 1e-9));
    return r->loops > 0 ? std::min(done, r->loops) : done;
}

// The setters look the record up anew on each call and return unchanged when it is null, so a
// chain on a stale handle runs through without effect.
TweenRecord* Tween::record() const {
    TweenManager* m = live_manager();
    return m ? m->find(index_, generation_) : nullptr;
}

Tween& Tween::set_ease(Ease e) {
    // Also puts overshoot and period back to their defaults, so values given to an earlier
    // set_ease() are lost.
    return set_ease(e, kDefaultOvershoot, kDefaultPeriod);
}

Tween& Tween::set_ease(Ease e, float overshoot_or_amplitude, float period) {
    TweenRecord* r = record();
    if (!r) return *this;
    r->ease = e == Ease::Unset ? kDefaultEase : e;
    r->overshoot = overshoot_or_amplitude;
    r->period = period;
    // Drops a curve set earlier, so the named easing replaces it. set_ease_curve() does not do the
    // reverse: it leaves ease, overshoot and period as they are.
    r->curve = nullptr;
    return *this;
}

Tween& Tween::set_ease_curve(EaseCurve curve) {
    TweenRecord* r = record();
    if (!r) return *this;
    r->curve = std::move(curve);
    return *this;
}

Tween& Tween::set_loops(int loops, LoopType type) {
    TweenRecord* r = record();
    if (!r) return *this;
    if (r->parent != kNoRecord || r->begun) {
        log::warn("tween: loops set on a piece of a sequence or a started tween; ignored");
        return *this;
    }
    // After these two lines loops is either -1 or at least 1. duration() and completed_loops()
    // rely on that when they test the sign.
    if (loops == 0) loops = 1;
    if (loops < -1) loops = -1;
    // Incremental continues from a previous end value, so other kinds, such as sequences, fall
    // back to Restart.
    if (type == LoopType::Incremental && r->kind != TweenKind::Tweener) type = LoopType::Restart;
    r->loops = loops;
    r->loop_type = type;
    return *this;
}

Tween& Tween::set_delay(float seconds) {
    TweenRecord* r = record();
    if (!r) return *this;
    if (r->parent != kNoRecord || r->begun) {
        log::warn("tween: delay set on a piece of a sequence or a started tween; ignored");
        return *this;
    }
    if (std::isnan(seconds)) seconds = 0.0f;
    // Negative and NaN delays both end up as 0.
    r->delay = std::max(0.0f, seconds);
    // The countdown is set to the full delay again, so a second set_delay() replaces the first and
    // does not add to it.
    r->delay_left = r->delay;
    return *this;
}

Tween& Tween::set_update(UpdateType type) {
    TweenRecord* r = record();
    if (!r) return *this;
    if (r->parent != kNoRecord) {
        log::warn("tween: a piece of a sequence runs on its sequence's update; ignored");
        return *this;
    }
    r->update = type;
    return *this;
}

Tween& Tween::set_relative(bool relative) {
    TweenRecord* r = record();
    if (!r) return *this;
    // Tests captured and not begun, because relative matters at the moment the start value is
    // read.
    if (r->captured) {
        log::warn("tween: relative set after the tween read its start; ignored");
        return *this;
    }
    r->relative = relative;
    return *this;
}

Tween& Tween::from() {
    TweenRecord* r = record();
    if (!r) return *this;
    if (r->captured || r->kind != TweenKind::Tweener || r->property == Property::PathOffset) {
        log::warn("tween: from() on a started tween, a sequence or a punch / shake; ignored");
        return *this;
    }
    TweenManager::Guard guard(*manager_);
    // Marked before capture() and write(), so both work on a record that already counts as a from
    // tween. The start is read here and not on the first update, so set_relative() belongs before
    // from() in a chain.
    r->is_from = true;
    manager_->capture(*r);
    manager_->write(index_);
    return *this;
}

Tween& Tween::set_target(const void* target) {
    TweenRecord* r = record();
    if (!r) return *this;
    // There is one target per tween: on a transform tween this replaces the transform, and a
    // lookup by that transform no longer finds it.
    r->target = target;
    return *this;
}

Tween& Tween::set_link(Lifetime lifetime) {
    TweenRecord* r = record();
    if (!r) return *this;
    // Replaces any earlier link, including the one a transform tween has to its object, so the
    // tween then follows only the new lifetime.
    r->link = std::move(lifetime);
    r->linked = true;
    return *this;
}

Tween& Tween::set_auto_kill(bool auto_kill) {
    TweenRecord* r = record();
    if (!r) return *this;
    r->auto_kill = auto_kill;
    return *this;
}

Tween& Tween::on_start(TweenCallback fn) {
    TweenRecord* r = record();
    if (!r) return *this;
    r->on_start = std::move(fn);
    return *this;
}

Tween& Tween::on_update(TweenCallback fn) {
    TweenRecord* r = record();
    if (!r) return *this;
    r->on_update = std::move(fn);
    return *this;
}

Tween& Tween::on_step_complete(TweenCallback fn) {
    TweenRecord* r = record();
    if (!r) return *this;
    r->on_step_complete = std::move(fn);
    return *this;
}

Tween& Tween::on_complete(TweenCallback fn) {
    TweenRecord* r = record();
    if (!r) return *this;
    r->on_complete = std::move(fn);
    return *this;
}

Tween& Tween::add_on_complete(TweenCallback fn) {
    TweenRecord* r = record();
    if (!r) return *this;
    // An empty function must not enter the chain: calling it from the lambda below would throw.
    if (!fn) return *this;
    if (!r->on_complete) {
        r->on_complete = std::move(fn);
    } else {
        // The old callback is moved into the lambda before the slot is overwritten. Further calls
        // nest, so callbacks run in the order they were added, while a later on_complete() drops
        // the whole chain.
        r->on_complete = [first = std::move(r->on_complete), then = std::move(fn)] {
            first();
            then();
        };
    }
    return *this;
}

Tween& Tween::on_kill(TweenCallback fn) {
    TweenRecord* r = record();
    if (!r) return *this;
    r->on_kill = std::move(fn);
    return *this;
}

void Tween::kill(bool complete_first) {
    TweenManager* m = live_manager();
    if (!m || !m->find(index_, generation_)) return;
    TweenManager::Guard guard(*m);
    // A piece of a sequence is not completed first, as its time belongs to the sequence; it is
    // only killed.
    if (complete_first && m->rec(index_).parent == kNoRecord) m->complete_record(index_, true);
    // Looks the tween up again because completing can run callbacks or auto-kill it. Without the
    // check, kill_record could hit a record that is already gone.
    if (m->find(index_, generation_)) m->kill_record(index_, true);
}

void Tween::complete(bool with_callbacks) {
    TweenManager* m = live_manager();
    if (!m || !m->find(index_, generation_)) return;
    TweenManager::Guard guard(*m);
    m->complete_record(index_, with_callbacks);
}

void Tween::pause() {
    TweenManager* m = live_manager();
    TweenRecord* r = m ? m->find(index_, generation_) : nullptr;
    if (!r) return;
    if (r->parent != kNoRecord) {
        log::warn("tween: a piece of a sequence pauses with its sequence; pause the sequence");
        return;
    }
    // Only the flag changes and the position stays, so play() goes on from the same point.
    r->playing = false;
}

void Tween::play() {
    TweenManager* m = live_manager();
    TweenRecord* r = m ? m->find(index_, generation_) : nullptr;
    if (!r) return;
    if (r->parent != kNoRecord) {
        log::warn("tween: a piece of a sequence plays with its sequence; play the sequence");
        return;
    }
    // Does not clear complete: a finished tween kept by auto-kill off still reports is_playing()
    // as false and needs restart() to run again.
    r->playing = true;
}

void Tween::restart(bool include_delay) {
    TweenManager* m = live_manager();
    if (!m || !m->find(index_, generation_)) return;
    TweenManager::Guard guard(*m);
    m->restart_record(index_, include_delay);
}

// --- Sequence

Sequence& Sequence::append(Tween piece) {
    TweenManager* m = live_manager();
    if (TweenRecord* s = m ? m->find(index_, generation_) : nullptr) {
        // The start is the sequence's length so far: after 1.5 s of pieces the new one begins at
        // 1.5. If the sequence is gone, the piece is left as it was.
        m->add_piece(index_, piece, s->duration, true, false);
    }
    return *this;
}

Sequence& Sequence::join(Tween piece) {
    TweenManager* m = live_manager();
    if (TweenRecord* s = m ? m->find(index_, generation_) : nullptr) {
        // Starts where the last placed piece starts, not where it ends: after appending 1 s and
        // then 2 s, a joined piece begins at 1.
        m->add_piece(index_, piece, s->last_start, true, false);
    }
    return *this;
}

Sequence& Sequence::insert(float seconds, Tween piece) {
    TweenManager* m = live_manager();
    if (m && m->find(index_, generation_))
        m->add_piece(index_, piece, std::isnan(seconds) ? 0.0 : seconds, true, false);
    return *this;
}

Sequence& Sequence::prepend(Tween piece) {
    TweenManager* m = live_manager();
    // Each call goes in front of the earlier ones, so prepending A and then B plays B first.
    if (m && m->find(index_, generation_)) m->add_piece(index_, piece, 0.0, false, true);
    return *this;
}

Sequence& Sequence::append_interval(float seconds) {
    TweenManager* m = live_manager();
    // The last argument picks the end: false adds the pause after everything, true puts it in
    // front.
    if (m && m->find(index_, generation_)) m->add_interval(index_, seconds, false);
    return *this;
}

Sequence& Sequence::prepend_interval(float seconds) {
    TweenManager* m = live_manager();
    if (m && m->find(index_, generation_)) m->add_interval(index_, seconds, true);
    return *this;
}

Sequence& Sequence::append_callback(TweenCallback fn) {
    TweenManager* m = live_manager();
    if (TweenRecord* s = m ? m->find(index_, generation_) : nullptr) {
        // The time is fixed by the length at this call, so pieces appended later do not move the
        // callback.
        m->add_callback(index_, std::move(fn), s->duration, false);
    }
    return *this;
}

Sequence& Sequence::insert_callback(float seconds, TweenCallback fn) {
    TweenManager* m = live_manager();
    if (m && m->find(index_, generation_)) {
        // A NaN time counts as 0, the start of the sequence, as in insert().
        m->add_callback(index_, std::move(fn), std::isnan(seconds) ? 0.0 : seconds, false);
    }
    return *this;
}

Sequence& Sequence::prepend_callback(TweenCallback fn) {
    TweenManager* m = live_manager();
    // Differs from insert_callback() at 0 only in the last flag, which asks for a place at the
    // front.
    if (m && m->find(index_, generation_)) m->add_callback(index_, std::move(fn), 0.0, true);
    return *this;
}

}  // namespace cv
