#pragma once
// Forward declarations for code that only passes web requests around.

namespace cv {

struct WebHeader;
struct WebRequest;
struct WebResponse;
struct RequestHandle;
struct HttpConfig;
class Http;
class QueryString;

}  // namespace cv
