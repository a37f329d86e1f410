#include "game/services/PlayerAction.h"

#include <utility>

PlayerAction::PlayerAction() {
    ++_depth;
    _together.emplace(cv::Store::current());
}

bool PlayerAction::Commit() {
    if (!_together) return true;
    const bool ok = _together->commit();
    _together.reset();
    if (--_depth > 0) return ok;
    // A report may itself run an action; it then queues on a fresh list.
    std::vector<std::function<void()>> reports = std::exchange(_reports, {});
    for (const std::function<void()>& report : reports) report();
    return ok;
}

void PlayerAction::AfterCommit(std::function<void()> report) {
    if (!report) return;
    if (_depth == 0) {
        report();
        return;
    }
    _reports.push_back(std::move(report));
}
