// Exceptions of the run-time library layer.
#pragma once

#include <stdexcept>
#include <string>

namespace rtl {

// A floating-point or mathematical error (e.g. the logarithm of a value <= 0).
class EMathError : public std::runtime_error {
public:
  explicit EMathError(const std::string& Message) : std::runtime_error(Message) {}
};

// An invalid floating-point operation (e.g. a real that does not fit the integer it is rounded to).
class EInvalidOp : public EMathError {
public:
  explicit EInvalidOp(const std::string& Message) : EMathError(Message) {}
};

// A failed conversion or assignment ("Cannot assign a TFoo to a TBar").
class EConvertError : public std::runtime_error {
public:
  explicit EConvertError(const std::string& Message) : std::runtime_error(Message) {}
};

} // namespace rtl
