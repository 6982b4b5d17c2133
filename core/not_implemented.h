#pragma once
// The error of an operation that exists only as a declaration.

#include <stdexcept>
#include <string>

namespace AppCore {

/// Thrown by an operation that is declared but has no implementation; the message names the
/// operation ("LogManager.UILogger is not implemented").
class NotImplementedException : public std::logic_error {
public:
    explicit NotImplementedException(const std::string& operation)
        : std::logic_error(operation + " is not implemented") {}
};

}  // namespace AppCore
