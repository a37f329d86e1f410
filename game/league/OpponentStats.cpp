/*
 * Reads and writes both numbers under the same member names, so that written stats can be read
 * back.
 */
#include "game/league/OpponentStats.h"

#include "platform/json/reader.h"
#include "platform/json/writer.h"

void OpponentStats::read(cv::json::Reader& r) {
    r.member("accuracy", accuracy);
    r.member("stamina", stamina);
}

void OpponentStats::write(cv::json::Writer& w) const {
    w.member("accuracy", accuracy);
    w.member("stamina", stamina);
}
