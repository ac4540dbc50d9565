#include "engine/ErrorReason.h"

#include <cerrno>
#include <cstring>

#include <locale.h>

namespace fileio {

std::string errorReason(int err)
{
    // The C library's reasons in its own words, which are English: the "C"
    // locale translates nothing, whatever LANG, LC_ALL or LANGUAGE say.
    static const locale_t untranslated = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    const int saved = errno;
    const std::string reason =
        untranslated ? ::strerror_l(err, untranslated) : "Error " + std::to_string(err);
    errno = saved;
    return reason;
}

} // namespace fileio
