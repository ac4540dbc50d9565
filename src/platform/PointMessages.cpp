#include "platform/PointMessages.h"

#include "platform/Numbers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QObject>

#include <algorithm>

namespace {

// The hexadecimal digits of text[pos, pos + width), as far as the text goes.
unsigned field(const QByteArray& text, int pos, int width)
{
    unsigned value = 0;
    for (int i = pos; i < pos + width && i < text.size(); ++i)
        value = value * 16 + unsigned(hexDigit(text[i]));
    return value;
}

using ReceiveFunction = bool (*)(QObject*, void (*)(const QByteArray&), QString*);

// Next to the program first, then among an installation's libraries, then
// where the build put it.
QStringList libraryCandidates()
{
    QStringList paths;
    if (QCoreApplication::instance()) {
        const QDir program(QCoreApplication::applicationDirPath());
        paths << program.filePath(QStringLiteral(VEXTOR_POINTS_LIBRARY_NAME))
              << program.filePath(QStringLiteral("../lib/vextor/" VEXTOR_POINTS_LIBRARY_NAME));
    }
    paths << QStringLiteral(VEXTOR_POINTS_LIBRARY);
    return paths;
}

} // namespace

std::optional<PointMessage> parsePointMessage(const QByteArray& message)
{
    const qsizetype nul = message.indexOf('\0');
    const QByteArray text = nul < 0 ? message : message.left(nul);
    // Any other text (a stray line, a typo) would become a point at the
    // centre of the frame.
    constexpr int kFirstField = 8, kCoordinatesEnd = 20, kFieldsEnd = 36;
    if (text.size() < kCoordinatesEnd)
        return std::nullopt;
    for (qsizetype i = kFirstField; i < std::min<qsizetype>(text.size(), kFieldsEnd); ++i)
        if (hexDigit(text[i]) < 0)
            return std::nullopt;
    PointMessage p;
    p.x = quint16(field(text, 8, 4));
    p.y = quint16(field(text, 12, 4));
    p.z = quint16(field(text, 16, 4));
    p.red = quint8(field(text, 20, 2));
    p.green = quint8(field(text, 22, 2));
    p.blue = quint8(field(text, 24, 2));
    p.color = quint8(field(text, 26, 2));
    p.blank = quint8(field(text, 28, 2));
    p.flag = quint8(field(text, 30, 2));
    p.repeats = quint8(field(text, 32, 2));
    p.part = quint8(field(text, 34, 2));
    return p;
}

bool ReceivePointMessages(QObject* owner, void (*onMessage)(const QByteArray&), QString* error)
{
    QString why;
    for (const QString& path : libraryCandidates()) {
        if (!QFile::exists(path))
            continue;
        QLibrary library(path);
        if (!library.load()) {
            why = library.errorString();
            continue;
        }
        auto receive =
            reinterpret_cast<ReceiveFunction>(library.resolve("vextorReceivePointMessages"));
        if (!receive) {
            why = QObject::tr("%1 does not receive points.").arg(path);
            continue;
        }
        // The library stays loaded for the run: the socket's code lives in it.
        return receive(owner, onMessage, error);
    }
    if (error)
        *error = why.isEmpty() ? QObject::tr("The library that receives points (%1) is missing.")
                                     .arg(QStringLiteral(VEXTOR_POINTS_LIBRARY_NAME))
                               : why;
    return false;
}
