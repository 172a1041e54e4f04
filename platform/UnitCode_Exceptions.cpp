/*
 * Names any exception for messages, reporting std::bad_alloc as EOutOfMemory, and throws the
 * silent EAbort.
 */
#include "platform/UnitCode_Exceptions.h"

namespace lintara {

const char *ExceptionClassName(const std::exception &e)
{
    if (auto *le = dynamic_cast<const Exception *>(&e))
        return le->ClassName();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return "EOutOfMemory";
    return "Exception";
}

void Abort()
{
    throw EAbort();
}

} // namespace lintara
