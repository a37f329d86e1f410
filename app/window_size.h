#pragma once
// The window's size as given on the command line (`--window-size WIDTHxHEIGHT`). Apart from the
// window runner so that it builds without GL or SDL.
#include <glm/vec2.hpp>
#include <string_view>

#include "platform/core/result.h"

// "540x960": two whole numbers from 1 to 8192 joined by an x.
cv::Result<glm::ivec2> ParseWindowSize(std::string_view text);
