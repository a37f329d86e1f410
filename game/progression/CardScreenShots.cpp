/*
 * Reads one group's pose names from the "poses" member of a JSON object.
 */
#include "game/progression/CardScreenShots.h"

#include "platform/json/reader.h"

void CardScreenShots::read(cv::json::Reader& r) {
    r.member("poses", poses);
}
