/*
 * Defines one hierarchy of throwable types under std::runtime_error, so a handler can catch a
 * single kind, every kind here through Exception, or standard exceptions in general. The classes
 * add no data: the type tells the kind of failure and what() returns the message. Each kind
 * derived from Exception has a default message, used when the throw site passes none.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The failure kinds the client raises and catches. Thrown only from explicit checks.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class KeyNotFoundException : public Exception {
public:
    explicit KeyNotFoundException(const std::string& message = "The given key was not present in the dictionary.")
        : Exception(message) {}
};

class InvalidCastException : public Exception {
public:
    explicit InvalidCastException(const std::string& message = "Specified cast is not valid.") : Exception(message) {}
};

class OverflowException : public Exception {
public:
    explicit OverflowException(const std::string& message = "Arithmetic operation resulted in an overflow.")
        : Exception(message) {}
};

class FormatException : public Exception {
public:
    explicit FormatException(const std::string& message = "Input string was not in a correct format.")
        : Exception(message) {}
};

class NullReferenceException : public Exception {
public:
    explicit NullReferenceException(const std::string& message = "Object reference not set to an instance of an object.")
        : Exception(message) {}
};

class ArgumentException : public Exception {
public:
    explicit ArgumentException(const std::string& message = "Value does not fall within the expected range.")
        : Exception(message) {}
};

// Derives from ArgumentException, so a handler for that type also takes this one; where both are
// caught, the handler for this type must come first.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    // A passed text replaces the default whole: after ArgumentOutOfRangeException("index"), what()
    // is just "index".
    explicit ArgumentOutOfRangeException(const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message) {}
};

class InvalidOperationException : public Exception {
public:
    explicit InvalidOperationException(const std::string& message = "Operation is not valid due to the current state of the object.")
        : Exception(message) {}
};

}  // namespace platform
