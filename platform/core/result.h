#pragma once
// A value or the message of why there is none. Parsing and I/O return one of these; the caller
// must look at it (the type is [[nodiscard]]).
//
//     cv::Result<int> parse(std::string_view text) {
//         if (text.empty()) return cv::Error{"empty text"};
//         return 42;
//     }
//     const auto r = parse(t);
//     if (!r) cv::log::error("bad count: {}", r.error());
//
// `Result<void>` carries only success or a message.
//
// CV_TRY forwards a failure to the caller, as SerenityOS's TRY does; otherwise it gives the value:
//
//     cv::Result<Level> load_level(const std::filesystem::path& file) {
//         auto record = CV_TRY(cv::json::load_record<LevelRecord>(file));
//         CV_TRY(check(record));  // a Status: nothing to give
//         return Level{record};
//     }
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace cv {

// Why an operation failed, as a line a person can read.
struct Error {
    std::string message;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    // The value moved out; only when ok(). What CV_TRY gives.
    T release_value() { return std::move(value()); }

    // The value, or `fallback` when this is a failure.
    T value_or(T fallback) const& { return ok() ? std::get<0>(state_) : std::move(fallback); }

    // Only when !ok().
    const std::string& error() const {
        assert(!ok());
        return std::get<1>(state_).message;
    }

private:
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error.message)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    const std::string& error() const {
        assert(failed_);
        return error_;
    }

    // Nothing to give; only for CV_TRY.
    void release_value() const { assert(ok()); }

private:
    std::string error_;
    bool failed_ = false;
};

using Status = Result<void>;

}  // namespace cv

// The failure of `expression` (a Result) returned from the enclosing function, which returns a
// Result of any type; else the expression's value (nothing for a Status). A GNU statement
// expression, which g++ and clang both have; __extension__ keeps -Wpedantic quiet about it.
#define CV_TRY(expression)                                               \
    __extension__({                                                      \
        auto cv_try_result_ = (expression);                              \
        if (!cv_try_result_) return ::cv::Error{cv_try_result_.error()}; \
        cv_try_result_.release_value();                                  \
    })
