#pragma once
// The engine the game runs on, built one way for the app, the tests and the benchmarks, and the
// one reset of the statics the game keeps between runs in one process.
#include <cstdint>
#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"

// The modules MakeGameEngine adds, in this order. The defaults are the game's own; the outside
// services (web requests, the simulated ad network) come only when asked for, as most tests leave
// them out. The app asks for everything.
struct GameEngineOptions {
    std::uint64_t seed = cv::EngineConfig{}.seed;
    bool pointer = true;  // pointer input on the headless screen; the caller adds its sources
    bool tweens = true;
    bool physics = true;
    bool audio = true;
    cv::AudioMode audio_mode = cv::AudioMode::Silent;
    bool http = false;
    bool ad_network = false;  // the simulated ad network, pumped every frame
};

[[nodiscard]] std::unique_ptr<cv::Engine> MakeGameEngine(const GameEngineOptions& options = {});

// Every static of game/ that holds per-run state back to what a fresh process holds: instances,
// static events (their subscribers dropped), flags, counters and kept assets. Call it before a
// run and after one, once its engine and content are gone. The services of platform/sdk have
// their own reset (cv::sdk::services().reset()).
void ResetGameStatics();
