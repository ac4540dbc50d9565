#include "TestSupport.h"

#include "platform/Ddx.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// A small dialog with three fields, shown so that focus can move.
class DdxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fields take the user's decimal separator besides the point: the
        // cases are written for a user whose separator is the point, whatever
        // locale runs the suite; the German case sets its own.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        auto* layout = new QVBoxLayout(&dialog);
        for (QLineEdit* e : {first, second, third})
            layout->addWidget(e);
        layout->addWidget(box);
        dialog.show();
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            icons.push_back(r.icon);
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        MessageBox::setResponder({});
        QLocale::setDefault(QLocale::system());
    }

    QDialog dialog;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    QLineEdit* third = new QLineEdit;
    QCheckBox* box = new QCheckBox;
    QStringList messages;
    std::vector<MessageRequest::Icon> icons;
};

} // namespace

TEST_F(DdxTest, ShowWritesEveryKindOfField)
{
    int count = -42;
    double scale = 0.1 + 0.2; // shown with 15 significant digits
    int ticked = 7;
    QString name = "Testpic.pic";
    Ddx(Ddx::Show)
        .integer(first, count)
        .number(second, scale, -1, 1)
        .check(box, ticked)
        .text(third, name);
    EXPECT_EQ(first->text(), "-42");
    EXPECT_EQ(second->text(), "0.3");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(third->text(), "Testpic.pic");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DdxTest, TakeReadsEveryKindOfField)
{
    first->setText(" +17 ");
    second->setText("-2.5e-1");
    third->setText("x");
    box->setChecked(true);
    int count = 0, ticked = 0;
    double scale = 0;
    QString name;
    Ddx dx(Ddx::Take);
    dx.integer(first, count, 0, 20).number(second, scale).check(box, ticked).text(third, name);
    EXPECT_TRUE(dx.ok());
    EXPECT_EQ(count, 17);
    EXPECT_EQ(scale, -0.25);
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(name, "x");
    EXPECT_TRUE(messages.isEmpty());

    // The ends of a range are inside it.
    for (const auto& [text, lowEnd] : {std::pair{"0", true}, std::pair{"20", false}}) {
        first->setText(text);
        second->setText(lowEnd ? "-1" : "1");
        Ddx ends(Ddx::Take);
        ends.integer(first, count, 0, 20).number(second, scale, -1, 1);
        EXPECT_TRUE(ends.ok()) << text;
        EXPECT_EQ(count, lowEnd ? 0 : 20);
        EXPECT_EQ(scale, lowEnd ? -1 : 1);
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Each refusal: its message, the focus and selection on the refused field,
// the refused member unchanged, and the rest of the pass skipped.
TEST_F(DdxTest, RefusedFieldsEndThePassAndKeepTheirMembers)
{
    struct Case {
        const char* text;
        bool isInteger;
        const char* message;
    };
    const Case cases[] = {
        {"", true, "Enter an integer."},
        {"12abc", true, "Enter an integer."},
        {"1,000", true, "Enter an integer."},
        {"2.5", true, "Enter an integer."},
        {"25", true, "Enter an integer between 0 and 20."},
        {"-1", true, "Enter an integer between 0 and 20."},
        {"99999999999", true, "Enter an integer between 0 and 20."},
        {"abc", false, "Enter a number."},
        {"0,5", false, "Enter a number."},
        {"inf", false, "Enter a number."},
        {"1.01", false, "Enter a number between -1 and 1."},
        {"-1e3", false, "Enter a number between -1 and 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        third->setFocus();
        first->setText("3");
        second->setText(c.text);
        third->setText("9");
        int a = 0, b = 5, after = 0;
        double d = 0.5;
        Ddx dx(Ddx::Take);
        dx.integer(first, a);
        if (c.isInteger)
            dx.integer(second, b, 0, 20);
        else
            dx.number(second, d, -1, 1);
        dx.integer(third, after);
        EXPECT_FALSE(dx.ok());
        EXPECT_EQ(dx.failedField(), second);
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_EQ(a, 3);     // taken before the refusal
        EXPECT_EQ(b, 5);     // refused: unchanged
        EXPECT_EQ(d, 0.5);   // refused: unchanged
        EXPECT_EQ(after, 0); // never reached
        EXPECT_EQ(dialog.focusWidget(), second);
        EXPECT_EQ(second->selectedText(), second->text());
    }
    EXPECT_EQ(icons.front(), MessageRequest::Warning);
}

TEST_F(DdxTest, TakeAndReportKeepsTheTypedValue)
{
    first->setText("25");
    second->setText("-3");
    int a = 5;
    double d = 0;
    Ddx dx(Ddx::Take);
    dx.setOutOfRange(Ddx::OutOfRange::TakeAndReport);
    dx.integer(first, a, 0, 20);
    EXPECT_EQ(a, 25);
    EXPECT_EQ(messages, QStringList{"Enter an integer between 0 and 20."});

    Ddx dy(Ddx::Take);
    dy.setOutOfRange(Ddx::OutOfRange::TakeAndReport);
    dy.number(second, d, -1, 1);
    EXPECT_EQ(d, -3);
    EXPECT_EQ(messages.last(), "Enter a number between -1 and 1.");
}

TEST_F(DdxTest, ClampedFieldsHoldTheirRange)
{
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case& c : {Case{"5", 5}, Case{"0", 1}, Case{"16", 15}, Case{"-99999999999", 1},
                          Case{"99999999999", 15}}) {
        int v = 7;
        first->setText(c.text);
        EXPECT_TRUE(Ddx(Ddx::Take).integerClamped(first, v, 1, 15).ok()) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
    int v = 7;
    first->setText("x");
    EXPECT_FALSE(Ddx(Ddx::Take).integerClamped(first, v, 1, 15).ok());
    EXPECT_EQ(v, 7);
    EXPECT_EQ(messages, QStringList{"Enter an integer."});

    // Doubles: a number outside the range is held to it without a message.
    double d = 0.5;
    for (auto [text, expected] : {std::pair{"2", 1.0}, {"-7", -1.0}, {"0.25", 0.25}}) {
        second->setText(text);
        EXPECT_TRUE(Ddx(Ddx::Take).numberClamped(second, d, -1, 1).ok());
        EXPECT_EQ(d, expected) << text;
    }
    // Text that is no number never becomes 0: it is refused and d keeps its value.
    for (const char* text : {"junk", "", "0,7", "nan"}) {
        second->setText(text);
        EXPECT_FALSE(Ddx(Ddx::Take).numberClamped(second, d, -1, 1).ok()) << text;
        EXPECT_EQ(d, 0.25) << text;
    }
    EXPECT_EQ(messages.size(), 5);
    EXPECT_EQ(messages.last(), "Enter a number.");
    messages = QStringList{messages.first()};
    d = 12;
    Ddx(Ddx::Show).numberClamped(second, d, -1, 1);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(second->text(), "1");
    d = std::numeric_limits<double>::quiet_NaN();
    Ddx(Ddx::Show).numberClamped(second, d, -1, 1);
    EXPECT_EQ(second->text(), "-1");
    EXPECT_EQ(messages.size(), 1);
}

// Under a locale with a decimal comma both "0,7" and "0.7" are 0.7; group
// separators are never taken, so no typed number changes its size.
TEST_F(DdxTest, NumbersTakeTheUsersDecimalSeparatorAsWellAsThePoint)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        const char* text;
        bool ok;
        double expected;
    };
    for (const Case& c :
         {Case{"0,7", true, 0.7}, Case{"0.7", true, 0.7}, Case{"-0,25", true, -0.25},
          Case{"1.000,5", false, 0}, Case{"0,7x", false, 0}}) {
        SCOPED_TRACE(c.text);
        double plain = 0.5, held = 0.5;
        second->setText(c.text);
        EXPECT_EQ(Ddx(Ddx::Take).number(second, plain).ok(), c.ok);
        EXPECT_EQ(Ddx(Ddx::Take).numberClamped(second, held, -1, 1).ok(), c.ok);
        EXPECT_EQ(plain, c.ok ? c.expected : 0.5);
        EXPECT_EQ(held, c.ok ? c.expected : 0.5);
    }
    // Shown values stay in the one notation of files and profiles.
    double shown = 0.7;
    Ddx(Ddx::Show).number(second, shown);
    EXPECT_EQ(second->text(), "0.7");
}

TEST_F(DdxTest, BoolCheckBoxesAndTheMessageTexts)
{
    bool on = true;
    Ddx(Ddx::Show).check(box, on);
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    Ddx(Ddx::Take).check(box, on);
    EXPECT_FALSE(on);

    EXPECT_EQ(Ddx::integerRangeMessage(100, 30000), "Enter an integer between 100 and 30000.");
    EXPECT_EQ(Ddx::numberRangeMessage(0.5, 4096), "Enter a number between 0.5 and 4096.");
    EXPECT_EQ(Ddx::formatNumber(0.01), "0.01");
}

// Whether a field's text would be taken follows the exchange last used on
// the field, without a pass.
TEST_F(DdxTest, AFieldTellsWhetherItsTextWouldBeTaken)
{
    auto* clamped = new QLineEdit(&dialog);
    auto* plain = new QLineEdit(&dialog);
    auto* text = new QLineEdit(&dialog);
    int n = 0, m = 0;
    double x = 0;
    QString s;
    EXPECT_FALSE(Ddx::accepts(first)); // no pass has met it
    Ddx(Ddx::Show)
        .integer(first, n, 0, 20)
        .number(second, x, -1, 1)
        .integerClamped(clamped, m, 1, 15)
        .integer(plain, n)
        .text(text, s);
    const struct {
        QLineEdit* field;
        const char* text;
        bool taken;
    } rows[] = {
        {first, "20", true},    {first, " 7 ", true}, {first, "21", false},
        {first, "", false},     {first, "7x", false}, {second, "-0.5", true},
        {second, "1.5", false}, {second, "-", false}, {clamped, "99", true},
        {clamped, "", false},   {plain, "-3", true},  {plain, "3000000000", false},
        {text, "", true},
    };
    for (const auto& row : rows) {
        row.field->setText(QString::fromLatin1(row.text));
        EXPECT_EQ(Ddx::accepts(row.field), row.taken) << row.text;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DdxTest, SilentRefusalsPassOverARefusedFieldAndTakeTheRest)
{
    int a = 1, b = 2, c = 3;
    first->setText("");
    second->setText("99");
    third->setText("7");
    {
        const Ddx::SilentRefusals silently;
        Ddx dx(Ddx::Take);
        dx.setOutOfRange(Ddx::OutOfRange::TakeAndReport);
        dx.integer(first, a).integer(second, b, 0, 20).integer(third, c, 0, 20);
        EXPECT_TRUE(dx.ok());
    }
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2); // not even taken and reported
    EXPECT_EQ(c, 7);
    EXPECT_TRUE(messages.isEmpty());
    // Outside the scope the first refusal ends the pass with its message.
    Ddx dx(Ddx::Take);
    dx.integer(first, a).integer(third, c, 0, 20);
    EXPECT_FALSE(dx.ok());
    EXPECT_EQ(messages, QStringList{"Enter an integer."});
}
