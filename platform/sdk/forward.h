#pragma once
// Forward declarations of the outside-service stand-ins.
namespace cv::sdk {
class RemoteConfigService;
class EventLog;
class ParameterBag;
class AnalyticsService;
struct BuildSettings;
struct Services;
}  // namespace cv::sdk
