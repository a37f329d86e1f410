#include "platform/sdk/event_log.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/json/record.h"

namespace cv::sdk {

EventLog::~EventLog() = default;

bool EventLog::open(const std::filesystem::path& data_dir) {
    close();
    path_ = data_dir / FILE_NAME;
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    if (ec) {
        log::error("event log: cannot create the data folder {} ({}); events are not recorded",
                   data_dir.string(), ec.message());
        return false;
    }
    file_.reset(std::fopen(path_.c_str(), "ab"));
    if (!file_) {
        log::error("event log: cannot open {} ({}); events are not recorded", path_.string(),
                   std::strerror(errno));
        return false;
    }
    return true;
}

void EventLog::close() {
    file_.reset();
    lines_written_ = 0;
}

void EventLog::append(std::string_view service, std::string_view kind, std::string_view name,
                      std::optional<std::int32_t> level, const nlohmann::ordered_json& parameters,
                      const nlohmann::ordered_json& extra) {
    if (!file_) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["service"] = std::string(service);
    line["kind"] = std::string(kind);
    line["name"] = std::string(name);
    line["level"] = level ? nlohmann::ordered_json(*level) : nlohmann::ordered_json(nullptr);
    line["parameters"] = parameters.is_object() ? parameters : nlohmann::ordered_json::object();
    if (extra.is_object()) {
        for (auto it = extra.begin(); it != extra.end(); ++it) line[it.key()] = it.value();
    }
    line["time"] = clock_ ? clock_() : 0.0;

    const std::string text = json::dump(line) + "\n";
    const bool written =
        std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size() && std::fflush(file_.get()) == 0;
    if (!written) {
        log::error("event log: cannot write to {} ({}); later events are not recorded", path_.string(),
                   std::strerror(errno));
        file_.reset();
        return;
    }
    ++lines_written_;
}

}  // namespace cv::sdk
