#pragma once

#include <cassert>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tripfield {

// Why an operation failed, in words a player or a log can be shown.
struct Failure {
  std::string reason;
};

// A value, or the reason there is none. Expected failures (a missing file, a damaged save)
// travel upward in this; reading the wrong side is a broken invariant, not a failure.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok() && "the value of a failed result");
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(ok() && "the value of a failed result");
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok() && "the value of a failed result");
    return std::get<0>(std::move(state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  template <typename U>
  T value_or(U&& fallback) const& {
    return ok() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
  }

  const std::string& reason() const {
    assert(!ok() && "the reason of a result that holds a value");
    return std::get<1>(state_).reason;
  }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  const std::string& reason() const {
    assert(failed_ && "the reason of a result that succeeded");
    return failure_.reason;
  }

 private:
  Failure failure_;
  bool failed_ = false;
};

// `what` failed, with the system's words for why; errno is read before anything can change it.
inline Failure SystemFailure(const std::string& what) {
  const int error = errno;
  return Failure{what + ": " + std::strerror(error)};
}

// Runs `step` and turns an exception that a library throws inside it into a failure saying
// `what` was being done: the one place such an exception is caught.
template <typename Step>
auto CatchFailure(std::string_view what, Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const std::exception& thrown) {
    return Failure{std::string(what) + ": " + thrown.what()};
  }
}

}  // namespace tripfield
