#pragma once
// Forward declarations for code that only passes the store around.

namespace cv {

class Store;

}  // namespace cv
