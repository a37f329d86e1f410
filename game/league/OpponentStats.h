#pragma once
// An opponent's shot accuracy and stamina for its matches, as the league data gives them.
#include "platform/json/forward.h"

struct OpponentStats {
    int accuracy = 0;
    int stamina = 0;

    void read(cv::json::Reader& r);
    void write(cv::json::Writer& w) const;
    bool operator==(const OpponentStats&) const = default;
};
