#pragma once
// Reading the coach schedule text: groups of basket counts joined by ',' and separated by ';'
// ("30,80,20,5;40,90,25,6"), one group per loop through the zones. Pure text handling, so the
// zone manager and the fuzz target share it.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace coach_schedule {

std::string_view Trim(std::string_view text);

// The pieces between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator);

// The groups that hold anything: a stray ';' makes no schedule of nothing.
std::vector<std::string_view> Groups(std::string_view text);

// A whole decimal number, optionally signed, with blanks around it; nothing for anything else.
std::optional<int> ParseInt(std::string_view text);

// How much loop `loop` scales its group by: 1 while the groups last (loop + 1 <= groupCount),
// multiplier^loop after that.
double LoopFactor(int loop, std::size_t groupCount, float multiplier);

// value * factor truncated toward zero, kept within int.
int Scaled(int value, double factor);

}  // namespace coach_schedule
