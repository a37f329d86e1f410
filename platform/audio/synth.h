#pragma once
// cv::synth: the game's sounds, made by the program at load time.
//
// Every clip is mono float PCM at 44.1 kHz, its peak within [-1, 1], and deterministic: the same
// seed gives the same samples, byte for byte (the noise comes from our own seeded generator, never
// from std:: distributions, whose output differs between libraries). One-shots start and end at
// silence, so cutting or restarting them never clicks. The ambience beds are made to loop: the
// tail is cross-faded into the head, so the last sample runs straight on into the first.
//
// Cost: a one-shot takes well under a millisecond, an 8 s ambience bed a few milliseconds.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/result.h"

namespace cv::synth {

inline constexpr std::uint32_t DEFAULT_SEED = 1;
// Ambience beds: default length, and the range a requested length is clamped to (seconds).
inline constexpr float AMBIENCE_SECONDS = 8.0f;
inline constexpr float MIN_AMBIENCE_SECONDS = 1.0f;
inline constexpr float MAX_AMBIENCE_SECONDS = 60.0f;

using ClipPtr = std::shared_ptr<const AudioClip>;

// Ball through the net: a filtered noise burst with a soft decay (0.55 s).
ClipPtr swish(std::uint32_t seed = DEFAULT_SEED);
// Ball on the floor: a low thump whose pitch drops. weight 0 is a soft bounce, 1 a heavy one
// (lower, longer, louder); clamped to [0, 1]. About 0.2 to 0.3 s.
ClipPtr bounce(float weight = 0.5f, std::uint32_t seed = DEFAULT_SEED);
// Ball on the backboard: a sharper, hollow knock (0.3 s).
ClipPtr backboard(std::uint32_t seed = DEFAULT_SEED);
// End of the match clock: a square-ish tone (0.9 s).
ClipPtr buzzer();
// A purchase: a bright two-note chime (0.7 s).
ClipPtr buy_chime();
// Outdoor court: a soft wind bed with now and then a bird. Loops without a click.
ClipPtr park_ambience(float seconds = AMBIENCE_SECONDS, std::uint32_t seed = DEFAULT_SEED);
// Arena: a crowd murmur of filtered noise voices. Loops without a click.
ClipPtr arena_ambience(float seconds = AMBIENCE_SECONDS, std::uint32_t seed = DEFAULT_SEED);

// The charge meter's click, repeated at a rising pitch while a shot is held.
ClipPtr tick();
// The cue of a missed shot: two short falling notes.
ClipPtr miss_thud();

// The clips by the names that sound data uses: "swish", "bounce_soft", "bounce_mid",
// "bounce_heavy", "backboard", "buzzer", "buy", "park_ambience", "arena_ambience", "tick", "miss".
// An unknown name is an error that lists the known ones.
[[nodiscard]] Result<ClipPtr> make(std::string_view name, std::uint32_t seed = DEFAULT_SEED);
std::span<const std::string_view> names();

}  // namespace cv::synth
