// Exception classes shared by every layer. Errors are exceptions; the silent
// abort (EAbort) is swallowed by the outer layers without a message.
#pragma once

#include <stdexcept>
#include <string>

namespace lintara {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string &message) : std::runtime_error(message) {}
    // The class name shown in error boxes ("Error Class: %s").
    virtual const char *ClassName() const { return "Exception"; }
};

// Validation failures and cancelled long operations.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    const char *ClassName() const override { return "EAbort"; }
};

// A failure of the file system or another operating-system call.
class EOSError : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "EOSError"; }
};

// List index and duplicate errors of the number and text lists.
class EListError : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "EListError"; }
};

// The class name of any exception, for messages.
const char *ExceptionClassName(const std::exception &e);

// Throws EAbort.
[[noreturn]] void Abort();

} // namespace lintara
