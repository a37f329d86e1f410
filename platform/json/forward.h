#pragma once
// Forward declarations of the JSON record module (see record.h for the whole picture).
namespace cv::json {
class Reader;
class Writer;
}  // namespace cv::json
