#pragma once
// A temporary folder per test and plain file helpers for the service stand-in tests.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace sdk_test {

namespace fs = std::filesystem;

using test_support::read_bytes;
using test_support::read_lines;
using test_support::TempFolder;
using test_support::write_bytes;

}  // namespace sdk_test
