#pragma once
// Dialog data exchange: moves a dialog's values between its members and its
// edit fields and check boxes, in either direction, and validates what the
// user typed with the classic messages ("Enter an integer.", "Enter a
// number.", "Enter an integer between 0 and 20.", ...).
//
// One Ddx object is one pass over a dialog's fields, in the order the dialog
// calls them:
//
//     Ddx dx(Ddx::Take);
//     dx.integer(m_editCount, m_nCount, 0, 100).number(m_editScale, m_dScale);
//     if (!dx.ok()) return; // the dialog stays open
//
// Showing (Ddx::Show) writes the members into the fields and never fails.
// Taking reads the fields into the members. The first field that does not
// hold a valid value is refused: its message is shown through MessageBox, the
// field's window is activated and the focus goes back to that field with its
// text selected, and the rest of the
// pass does nothing, so the members after it keep their values. A refused
// value never reaches its member unless the pass is told otherwise
// (setOutOfRange(TakeAndReport), for dialogs that keep the typed value).
//
// Each field remembers what its passes expect of it, so that accepts() can
// tell whether its text would be taken without running a pass.

#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

class Ddx {
public:
    enum Direction { Show, Take };
    // What taking does with a number that parses but lies outside its range.
    enum class OutOfRange {
        Refuse,        // the member keeps its value
        TakeAndReport, // the member takes the typed value, then the range is reported
    };

    explicit Ddx(Direction direction) : m_direction(direction) {}

    // While one lives, every pass passes over a refused field without a
    // message and goes on with the next one; the refused field's member keeps
    // its value. For a window that takes what was typed as it closes: a field
    // left empty or half typed keeps its last value, and the window closes.
    class SilentRefusals {
    public:
        SilentRefusals() { ++s_silentRefusals; }
        ~SilentRefusals() { --s_silentRefusals; }
        SilentRefusals(const SilentRefusals&) = delete;
        SilentRefusals& operator=(const SilentRefusals&) = delete;
    };

    // Whether a pass would take the field's text: what the passes over the
    // field expect (an integer within its range, a number, any text). False
    // for a field that no pass has met.
    static bool accepts(const QLineEdit* edit);

    bool isTaking() const { return m_direction == Take; }
    // False once a field was refused; the pass has then ended.
    bool ok() const { return m_failedField == nullptr; }
    // The refused field, null while the pass is ok.
    QWidget* failedField() const { return m_failedField; }
    void setOutOfRange(OutOfRange policy) { m_outOfRange = policy; }
    // A quiet pass refuses without a message and leaves the focus alone (a
    // check of fields whose refusal the user has already been told of).
    void setQuiet(bool quiet) { m_quiet = quiet; }

    // Integers (shown in decimal).
    Ddx& integer(QLineEdit* edit, int& value);
    Ddx& integer(QLineEdit* edit, int& value, int min, int max);
    // An integer held to min..max without a message: a value outside is taken
    // as the nearer bound (text that is no integer is still refused).
    Ddx& integerClamped(QLineEdit* edit, int& value, int min, int max);

    // Doubles (shown with 15 significant digits in the C locale; read with
    // "." or the user's locale decimal separator).
    Ddx& number(QLineEdit* edit, double& value);
    Ddx& number(QLineEdit* edit, double& value, double min, double max);
    // A coordinate: shown rounded to what a user types (6 significant
    // digits), while the field keeps the exact value it showed. Taking a
    // field the user has not changed since gives back that exact value, so
    // that merely passing through a window moves no point.
    Ddx& coordinate(QLineEdit* edit, double& value);
    // A double held to min..max without a message; text that is no number is
    // refused ("Enter a number.") and the member keeps its value. Showing
    // clamps the member first.
    Ddx& numberClamped(QLineEdit* edit, double& value, double min, double max);

    // Check boxes and push-like check buttons: 0 or 1 (any non-zero shows as ticked).
    Ddx& check(QAbstractButton* box, int& value);
    Ddx& check(QAbstractButton* box, bool& value);

    // Plain text.
    Ddx& text(QLineEdit* edit, QString& value);

    // The messages, with the range filled in.
    static QString integerMessage();
    static QString numberMessage();
    static QString integerRangeMessage(int min, int max);
    static QString numberRangeMessage(double min, double max);

    // How numbers are shown in the fields.
    static QString formatInteger(int value);
    static QString formatNumber(double value);
    static QString formatCoordinate(double value);

private:
    enum class Kind { Integer, Number, Text };

    bool active() const { return ok(); }
    bool takesOutOfRange() const
    {
        return m_outOfRange == OutOfRange::TakeAndReport && s_silentRefusals == 0;
    }
    void fail(QLineEdit* edit, const QString& message);
    static void expect(QLineEdit* edit, Kind kind, double min, double max);

    inline static int s_silentRefusals = 0;

    Direction m_direction;
    OutOfRange m_outOfRange = OutOfRange::Refuse;
    bool m_quiet = false;
    QWidget* m_failedField = nullptr;
};
