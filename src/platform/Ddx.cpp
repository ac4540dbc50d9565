/*
 * Each exchange call first records on its field what it expects. It then does nothing once an
 * earlier field was refused. Otherwise, when showing, it writes the formatted member into the
 * field, and when taking, it parses and checks the text. A refusal goes through fail, which
 * records the field so that ok() turns false and the rest of the pass does nothing. While a
 * SilentRefusals lives, fail records nothing and the pass goes on. accepts() reads the recorded
 * expectation back to judge a field's current text without running a pass.
 */
#include "platform/Ddx.h"

#include "platform/MessageBox.h"
#include "platform/Numbers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A whole decimal integer, blanks around it allowed; no group separators.
std::optional<qlonglong> parseWhole(const QString& text)
{
    bool ok = false;
    // Base 10 only, so "0x10" or "1.5" is no integer; blank text also gives nullopt.
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qlonglong>(v) : std::nullopt;
}

// A finite number written with "." or with the user's own decimal separator
// ("0,7" under a German locale); group separators are not accepted, so that
// "1,000" is never read as a thousand where the comma is a decimal mark.
std::optional<double> parseReal(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The C-locale parse comes first, so "0.7" is read the same under every locale; only when it
    // fails is the user's locale tried, giving 0.7 for "0,7" where the comma is the decimal mark.
    double v = t.toDouble(&ok);
    if (!ok) {
        QLocale user;
        user.setNumberOptions(QLocale::RejectGroupSeparator);
        v = user.toDouble(t, &ok);
    }
    // A parse that gives infinity or NaN is refused like unreadable text.
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

bool fitsInt(qlonglong v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// The field's property holding what its passes expect: kind, min, max.
const char* const kExpected = "ddxExpected";
// The int limits are held as doubles because the expectation stores its bounds as doubles.
constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

} // namespace

QString Ddx::integerMessage()
{
    return QStringLiteral("Enter an integer.");
}

QString Ddx::numberMessage()
{
    return QStringLiteral("Enter a number.");
}

QString Ddx::integerRangeMessage(int min, int max)
{
    return QStringLiteral("Enter an integer between %1 and %2.")
        .arg(formatInteger(min), formatInteger(max));
}

QString Ddx::numberRangeMessage(double min, double max)
{
    return QStringLiteral("Enter a number between %1 and %2.")
        .arg(formatNumber(min), formatNumber(max));
}

QString Ddx::formatInteger(int value)
{
    return QString::number(value);
}

QString Ddx::formatNumber(double value)
{
    return formatDouble(value, 'g', 15);
}

QString Ddx::formatCoordinate(double value)
{
    return formatDouble(value, 'g', 6);
}

void Ddx::expect(QLineEdit* edit, Kind kind, double min, double max)
{
    // A field is always exchanged the same way; setting the property once
    // spares the change event that each setting sends to the field.
    if (!edit->property(kExpected).isValid())
        edit->setProperty(kExpected, QVariantList{int(kind), min, max});
}

bool Ddx::accepts(const QLineEdit* edit)
{
    const QVariantList expected = edit->property(kExpected).toList();
    // A field no pass has met has no property, so the list is empty and this returns false.
    if (expected.size() != 3)
        return false;
    const double min = expected[1].toDouble();
    const double max = expected[2].toDouble();
    switch (Kind(expected[0].toInt())) {
    case Kind::Integer: {
        const auto v = parseWhole(edit->text());
        return v && double(*v) >= min && double(*v) <= max;
    }
    case Kind::Number: {
        const auto v = parseReal(edit->text());
        return v && *v >= min && *v <= max;
    }
    case Kind::Text: return true;
    }
    return false;
}

void Ddx::fail(QLineEdit* edit, const QString& message)
{
    // Passed over: the pass goes on as if the field had not been there.
    if (s_silentRefusals > 0)
        return;
    // Recorded even in a quiet pass, so ok() still reports the refusal and the remaining calls do
    // nothing.
    m_failedField = edit;
    if (m_quiet)
        return;
    MessageRequest request;
    request.text = message;
    request.icon = MessageRequest::Warning;
    request.parent = edit->window();
    MessageBox::show(request);
    // Back to the field in its own window: keys typed next must not reach
    // another window (the main window takes digits as layer switches).
    if (QWidget* window = edit->window()) {
        window->raise();
        window->activateWindow();
    }
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

Ddx& Ddx::integer(QLineEdit* edit, int& value)
{
    expect(edit, Kind::Integer, kIntMin, kIntMax);
    if (!active())
        return *this;
    if (!isTaking()) {
        edit->setText(formatInteger(value));
        return *this;
    }
    const auto v = parseWhole(edit->text());
    // Without a range to report, an integer that does not fit an int, such as "3000000000", gets
    // the plain integer message.
    if (!v || !fitsInt(*v))
        fail(edit, integerMessage());
    else
        value = int(*v);
    return *this;
}

Ddx& Ddx::integer(QLineEdit* edit, int& value, int min, int max)
{
    expect(edit, Kind::Integer, min, max);
    if (!active())
        return *this;
    if (!isTaking()) {
        edit->setText(formatInteger(value));
        return *this;
    }
    const auto v = parseWhole(edit->text());
    if (!v) {
        fail(edit, integerMessage());
    } else if (*v < min || *v > max) {
        // Under TakeAndReport the typed value reaches the member before the range is reported, but
        // only if it fits an int; with range 0..20 and "25", the member becomes 25 and "Enter an
        // integer between 0 and 20." is shown. takesOutOfRange is false while SilentRefusals live,
        // so a silent pass keeps the old value.
        if (takesOutOfRange() && fitsInt(*v))
            value = int(*v);
        fail(edit, integerRangeMessage(min, max));
    } else {
        value = int(*v);
    }
    return *this;
}

Ddx& Ddx::integerClamped(QLineEdit* edit, int& value, int min, int max)
{
    // Recorded as unbounded, so accepts() takes any whole number, just as taking clamps it instead
    // of refusing it.
    expect(edit, Kind::Integer, -kUnbounded, kUnbounded);
    if (!active())
        return *this;
    if (!isTaking()) {
        edit->setText(formatInteger(value));
        return *this;
    }
    const auto v = parseWhole(edit->text());
    if (!v)
        fail(edit, integerMessage());
    else
        value = int(std::clamp<qlonglong>(*v, min, max));
    return *this;
}

Ddx& Ddx::number(QLineEdit* edit, double& value)
{
    expect(edit, Kind::Number, -kUnbounded, kUnbounded);
    if (!active())
        return *this;
    if (!isTaking()) {
        edit->setText(formatNumber(value));
        return *this;
    }
    const auto v = parseReal(edit->text());
    if (!v)
        fail(edit, numberMessage());
    else
        value = *v;
    return *this;
}

Ddx& Ddx::number(QLineEdit* edit, double& value, double min, double max)
{
    expect(edit, Kind::Number, min, max);
    if (!active())
        return *this;
    if (!isTaking()) {
        edit->setText(formatNumber(value));
        return *this;
    }
    const auto v = parseReal(edit->text());
    if (!v) {
        fail(edit, numberMessage());
    } else if (*v < min || *v > max) {
        // A double cannot overflow its member, so no fit check is needed before taking the
        // out-of-range value.
        if (takesOutOfRange())
            value = *v;
        fail(edit, numberRangeMessage(min, max));
    } else {
        value = *v;
    }
    return *this;
}

Ddx& Ddx::coordinate(QLineEdit* edit, double& value)
{
    static const char* const kShown = "ddxShownText";
    static const char* const kExact = "ddxExactValue";
    static const char* const kWatched = "ddxCoordinateWatched";
    expect(edit, Kind::Number, -kUnbounded, kUnbounded);
    if (!active())
        return *this;
    if (!isTaking()) {
        const QString text = formatCoordinate(value);
        edit->setText(text);
        // The shown text and the exact value are stored together; taking compares the field's text
        // with the stored text.
        edit->setProperty(kShown, text);
        edit->setProperty(kExact, value);
        // The user's typing, even of the very digits shown, replaces the
        // exact value.
        if (!edit->property(kWatched).toBool()) {
            edit->setProperty(kWatched, true);
            // The watcher is connected only once per field. textEdited fires for the user's edits
            // only, so the setText above does not clear the exact value.
            QObject::connect(edit, &QLineEdit::textEdited, edit,
                             [edit] { edit->setProperty(kExact, QVariant()); });
        }
        return *this;
    }
    const QVariant exact = edit->property(kExact);
    // Only when the text is unchanged and the exact value is still present does the exact value
    // come back. A value shown rounded to six digits is returned whole, not as the rounded text.
    if (exact.isValid() && edit->property(kShown).toString() == edit->text()) {
        value = exact.toDouble();
        return *this;
    }
    // Edited text is read as an ordinary unbounded number, with its message on failure.
    return number(edit, value);
}

Ddx& Ddx::numberClamped(QLineEdit* edit, double& value, double min, double max)
{
    expect(edit, Kind::Number, -kUnbounded, kUnbounded);
    if (!active())
        return *this;
    if (!isTaking()) {
        // std::clamp would pass NaN through unchanged, so NaN becomes min; the clamped value is
        // written back to the member as well as shown.
        value = std::isnan(value) ? min : std::clamp(value, min, max);
        edit->setText(formatNumber(value));
        return *this;
    }
    const auto v = parseReal(edit->text());
    if (!v)
        fail(edit, numberMessage());
    else
        value = std::clamp(*v, min, max);
    return *this;
}

Ddx& Ddx::check(QAbstractButton* box, int& value)
{
    if (!active())
        return *this;
    if (isTaking())
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
    return *this;
}

Ddx& Ddx::check(QAbstractButton* box, bool& value)
{
    // Routed through the int form, so an inactive pass leaves v, and with it value, as it was.
    int v = value ? 1 : 0;
    check(box, v);
    value = v != 0;
    return *this;
}

Ddx& Ddx::text(QLineEdit* edit, QString& value)
{
    // Any text is accepted, so the bounds are unused.
    expect(edit, Kind::Text, 0, 0);
    if (!active())
        return *this;
    if (isTaking())
        value = edit->text();
    else
        edit->setText(value);
    return *this;
}
