// The archive string and the framework's string form, every length form:
// a string read must write back and read again as the same text.

#include "FuzzArchive.h"
#include "FuzzSupport.h"

#include "model/ArchiveString.h"
#include "platform/Archive.h"

#include <optional>

namespace {

using ReadFn = QString (*)(Archive&);
using WriteFn = void (*)(Archive&, const QString&);

std::optional<QString> readWith(ReadFn read, const QByteArray& bytes)
{
    return fuzz::readArchive(bytes, QStringLiteral("fuzz"), QString(),
                             [read](QString& text, Archive& ar) { text = read(ar); });
}

QByteArray writeWith(WriteFn write, const QString& text)
{
    return storedArchive([&](Archive& ar) { write(ar, text); }, QStringLiteral("fuzz"));
}

void roundTrip(ReadFn read, WriteFn write, const QByteArray& bytes)
{
    const std::optional<QString> text = readWith(read, bytes);
    if (!text)
        return;
    const std::optional<QString> again = readWith(read, writeWith(write, *text));
    FUZZ_CHECK(again && *again == *text);
}

} // namespace

VEXTOR_FUZZ_TARGET(archive_string)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    roundTrip(&ReadArchiveString, &WriteArchiveString, bytes);
    roundTrip(&ReadFrameworkString, &WriteFrameworkString, bytes);
    return 0;
}
