// The windows that apply every change at once (scanning parameters, point
// attributes, active point, the true-colour balance) take a number typed
// into a field the user has not left yet when they close, however they
// close; a field left empty or refused keeps its last value, and the window
// closes without a message. Global settings keep a typed number on OK and
// drop every change on Cancel, the typed one with the others.

#include "AppTestSupport.h"

#include "editor/CTOLVANView.h"
#include "editor/dialogs/CActivePointDlg.h"
#include "editor/dialogs/CAttributDlg.h"
#include "laser/CGlobalSettingDlg.h"
#include "laser/CTrueColorDlg.h"
#include "laser/GlobalSettingRecord.h"
#include "laser/TrueColorEntry.h"
#include "model/Animation.h"
#include "model/EngineFrames.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <functional>
#include <memory>

using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

// How the user closes the window.
enum class Way { CloseButton, Escape, CloseBox, Program };

const char* nameOf(Way way)
{
    switch (way) {
    case Way::CloseButton: return "its Close or Cancel";
    case Way::Escape: return "Escape";
    case Way::CloseBox: return "the close box";
    case Way::Program: return "the program";
    }
    return "";
}

QPushButton* buttonLabelled(QWidget* window, const QString& text)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class TypedValues : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        g_strDataPath = data.path();
        doc = std::make_unique<CTOLVANDoc>();
        // Eight points, x = 0.1 .. 0.8, colour index = the point's number;
        // points 2, 3 and 5 selected. The laser update leaves the points as
        // they are (it does not optimise them).
        doc->m_bAutoOptimize = false;
        C3DObject& layer = doc->CurrentLayer();
        for (int i = 1; i <= 8; ++i) {
            C3DPoint p(i / 10.0, 0.5, 0.5);
            p.Color = i;
            p.Active = i == 2 || i == 3 || i == 5;
            layer.AppendPoint(p);
        }
        doc->UpdateLaser();
    }
    void TearDown() override
    {
        DestroyScanningParameterWindow();
        DestroyActivePointWindow();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<CAttributDlg*>(w) || dynamic_cast<CTrueColorDlg*>(w))
                delete w;
        settle();
        doc.reset();
        AppTest::TearDown();
    }

    // A closed window goes with the next events.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Replaces the field's text with the keyboard, as a user does, and stays
    // in the field: no Tab, no Enter.
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        ASSERT_EQ(field->text(), text);
        ASSERT_TRUE(field->isModified());
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    // Closes the window the way given; `button` is its Close or Cancel,
    // `program` what the program does when it ends.
    static void closeBy(Way way, QWidget* window, QLineEdit* field, const QString& button,
                        const std::function<void()>& program = {})
    {
        switch (way) {
        case Way::CloseButton: {
            QPushButton* b = buttonLabelled(window, button);
            ASSERT_TRUE(b);
            QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
        case Way::Escape: QTest::keyClick(field, Qt::Key_Escape); break;
        case Way::CloseBox: window->close(); break;
        case Way::Program: program(); break;
        }
    }

    // The engine's copy of the edited picture is the current layer.
    bool engineHoldsTheLayer()
    {
        const std::uint16_t spare = 100;
        doc->CurrentLayer().ToEngine(1, spare);
        auto raw = [](std::uint16_t frame) {
            CPicture p;
            p.FromEngine(1, frame);
            return p.m_points;
        };
        const auto edited = raw(engineframes::kEditFrame);
        const auto expected = raw(spare);
        return edited.size() == expected.size() &&
               std::equal(edited.begin(), edited.end(), expected.begin(),
                          [](const PicPoint& a, const PicPoint& b) {
                              return std::memcmp(&a, &b, sizeof a) == 0;
                          });
    }

    std::unique_ptr<CTOLVANDoc> doc;
};

// ---- Scanning parameters -------------------------------------------------

struct ScanningField {
    const char* field;
    const char* typed;
    const char* key;        // in the profile section "ScanningParameter"; null when not stored
    const char* engineCall; // what the engine gets as the window closes
};

// The defaults of a fresh profile are: blanking 5, 2, 2, 5 with distances
// 1500 and 1200, point rate 25, ToStartPoint 10, optimisation 5, 10, 5, 5,
// world 0, size 1, offsets 0.
const ScanningField kScanningFields[] = {
    {"MaxDistDrawn", "1234", "MaxdistDrawn", "displaydynamicint(1, 0, 5, 2, 2, 5, 1500, 1234)"},
    {"MaxDistBlanked", "1777", "MaxdistBlanked", "displaydynamicint(1, 0, 5, 2, 2, 5, 1777, 1200)"},
    {"PreBlankOn", "7", "PreBlankingON", "displaydynamicint(1, 0, 5, 2, 2, 7, 1500, 1200)"},
    {"PostOff", "9", "PostBlankingOFF", "displaydynamicint(1, 0, 9, 2, 2, 5, 1500, 1200)"},
    {"PreOff", "3", "PreBlankingOFF", "displaydynamicint(1, 0, 5, 2, 3, 5, 1500, 1200)"},
    {"PostOn", "4", "PostBlankingON", "displaydynamicint(1, 0, 5, 4, 2, 5, 1500, 1200)"},
    {"ToStartPoints", "3", "ToStartPoint", "displaytostartpoint(1, 3)"},
    {"Scanspeed", "33", "PointRate", "displaypointrate(1, 33)"},
    {"World", "5", "World", "displayworld(1, 0, 5)"},
    {"MaxRepeats", "7", "OptimizeVal1", "displayopt2dval(1, 7, 10, 5, 5)"},
    {"CorneroptExpo", "20", "OptimizeVal2", "displayopt2dval(1, 5, 20, 5, 5)"},
    {"CorneroptScale", "8", "OptimizeVal3", "displayopt2dval(1, 5, 10, 8, 5)"},
    {"LengthOpt", "9", "OptimizeVal4", "displayopt2dval(1, 5, 10, 5, 9)"},
    {"Size", "0.5", nullptr, "displayworldsetshiftsize(1, 0, 0, 0, 0.5, 0.5, 0, 0, 1, 1, 0)"},
    {"OffsetX", "0.25", nullptr, "displayworldsetshiftsize(1, 0, 16383, 0, 1, 1, 0, 0, 1, 1, 0)"},
    {"OffsetY", "-0.25", nullptr, "displayworldsetshiftsize(1, 0, 0, -16383, 1, 1, 0, 0, 1, 1, 0)"},
};

constexpr Way kScanningWays[] = {Way::CloseButton, Way::Escape, Way::CloseBox, Way::Program};

class ScanningTyped : public TypedValues {
protected:
    CScanningParameterDlg* open()
    {
        CScanningParameterDlg* dlg = OpenScanningParameterWindow(doc.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        return dlg;
    }
    static QLineEdit* field(QWidget* dlg, const char* name)
    {
        return dlg->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Closes the window and gives the engine calls of the closing.
    std::vector<std::string> close(Way way, CScanningParameterDlg* dlg, QLineEdit* edit)
    {
        auto calls = traced([&] {
            closeBy(way, dlg, edit, QStringLiteral("Close"),
                    [] { CloseScanningParameterWindow(); });
        });
        settle();
        return calls;
    }
    static int stored(const char* key)
    {
        return Profile::getInt(QStringLiteral("ScanningParameter"), QString::fromLatin1(key), -999);
    }
    // Each case starts from the first-start values.
    static void forgetStoredValues()
    {
        for (const ScanningField& f : kScanningFields)
            if (f.key)
                Profile::remove(QStringLiteral("ScanningParameter"), QString::fromLatin1(f.key));
    }
};

TEST_F(ScanningTyped, ANumberTypedIntoAnyFieldIsSentAndStoredHoweverTheWindowCloses)
{
    for (Way way : kScanningWays)
        for (const ScanningField& row : kScanningFields) {
            SCOPED_TRACE(std::string(row.field) + " closed by " + nameOf(way));
            forgetStoredValues();
            messages.clear();
            CScanningParameterDlg* dlg = open();
            QLineEdit* edit = field(dlg, row.field);
            ASSERT_TRUE(edit);
            typeInto(edit, QString::fromLatin1(row.typed));

            const auto calls = close(way, dlg, edit);
            EXPECT_EQ(g_pScanningParameterDlg, nullptr);
            EXPECT_THAT(calls, Contains(std::string(row.engineCall)));
            EXPECT_THAT(messages, IsEmpty());
            if (!row.key)
                continue;
            EXPECT_EQ(stored(row.key), QString::fromLatin1(row.typed).toInt());
            dlg = open();
            EXPECT_EQ(field(dlg, row.field)->text(), row.typed);
            DestroyScanningParameterWindow();
        }
}

TEST_F(ScanningTyped, AnEmptiedOrRefusedFieldKeepsItsValueAndTheWindowClosesWithoutAMessage)
{
    // Each field emptied, and values that fields refuse.
    struct Row {
        const ScanningField* field;
        const char* typed;
    };
    std::vector<Row> rows;
    for (const ScanningField& f : kScanningFields)
        rows.push_back({&f, ""});
    rows.push_back({&kScanningFields[2], "25"}); // PreBlankOn, 0..20
    rows.push_back({&kScanningFields[7], "61"}); // Scanspeed, 5..60
    rows.push_back({&kScanningFields[13], "2"}); // Size, -1..1
    for (Way way : kScanningWays)
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.field->field) + " \"" + row.typed + "\" closed by " +
                         nameOf(way));
            forgetStoredValues();
            messages.clear();
            CScanningParameterDlg* dlg = open();
            QLineEdit* edit = field(dlg, row.field->field);
            const QString before = edit->text();
            typeInto(edit, QString::fromLatin1(row.typed));

            close(way, dlg, edit);
            EXPECT_EQ(g_pScanningParameterDlg, nullptr);
            EXPECT_THAT(messages, IsEmpty());
            if (!row.field->key)
                continue;
            EXPECT_EQ(stored(row.field->key), before.toInt());
            dlg = open();
            EXPECT_EQ(field(dlg, row.field->field)->text(), before);
            DestroyScanningParameterWindow();
        }
}

// The user's report: 3 typed into ToStartPoints and Close clicked; the
// output (what the ILDA export of the output writes) then moves back to the
// start in three dark samples, not ten.
TEST_F(ScanningTyped, ToStartPointsTypedAndClosedEndsTheOutputWithThatManyDarkSamples)
{
    // The program's view sends the stored ToStartPoint (10) as it starts.
    // The picture's last point is far from its first.
    const CTOLVANView view(doc.get());
    doc->UpdateLaser();
    // Dark samples at the end of the output, as the ILDA export captures it.
    auto trailingDark = [] {
        for (int i = 0; i < 4; ++i)
            SetVistrel(i, 1);
        displayvisualupdate(1);
        std::uint16_t count = 0;
        displaygetvistrelbuffercnt(1, &count);
        int dark = 0;
        for (int k = count - 1; k >= 0; --k) {
            int x = 0, y = 0;
            std::uint8_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;
            displaygetvistrelbuffervector(1, std::uint16_t(k), &x, &y, &c1, &c2, &c3, &c4);
            if (!(c1 & 0x40))
                break;
            ++dark;
        }
        for (int i = 0; i < 4; ++i)
            SetVistrel(i, 0);
        return dark;
    };
    CScanningParameterDlg* dlg = open();
    const int before = trailingDark();
    // Post-blanking ends the picture dark; the moves to the start follow.
    ASSERT_GE(before, 10);
    typeInto(field(dlg, "ToStartPoints"), QStringLiteral("3"));
    close(Way::CloseButton, dlg, field(dlg, "ToStartPoints"));
    EXPECT_EQ(trailingDark(), before - 7);
    EXPECT_EQ(stored("ToStartPoint"), 3);
    EXPECT_THAT(messages, IsEmpty());
}

// ---- Point attributes and active point ----------------------------------

// A field of an editing window, what a point holds of it, a number it takes
// and a text it refuses.
struct PointField {
    int id;
    double (*value)(const C3DObject&, int);
    const char* typed;
    const char* refused;
};

const PointField kAttributFields[] = {
    {CAttributDlg::IDC_COLORINDEX, [](const C3DObject& l, int i) { return double(l.GetColor(i)); },
     "33", "70"},
    {CAttributDlg::IDC_REPEATS, [](const C3DObject& l, int i) { return double(l.GetRepeats(i)); },
     "9", "70"},
    {CAttributDlg::IDC_PART, [](const C3DObject& l, int i) { return double(l.GetPart(i)); }, "6",
     "70"},
    {CAttributDlg::IDC_X, [](const C3DObject& l, int i) { return l.GetX(i); }, "0.25", "-"},
    {CAttributDlg::IDC_Y, [](const C3DObject& l, int i) { return l.GetY(i); }, "0.75", "-"},
    {CAttributDlg::IDC_Z, [](const C3DObject& l, int i) { return l.GetZ(i); }, "0.125", "-"},
};

class EditingTyped : public TypedValues {
protected:
    // What every point holds of a field.
    std::vector<double> column(const PointField& f)
    {
        std::vector<double> out;
        const C3DObject& layer = doc->CurrentLayer();
        for (int i = 1; i <= layer.GetPointCount(); ++i)
            out.push_back(f.value(layer, i));
        return out;
    }
    // Types into the field, closes the window and checks that the points
    // `changed` took the number (or nothing changed for a refused text), that
    // the laser shows the layer, and that no message came.
    void typeAndClose(QWidget* window, QLineEdit* edit, const PointField& f, const char* typed,
                      Way way, std::initializer_list<int> changed,
                      const std::function<void()>& program = {})
    {
        messages.clear();
        std::vector<double> expected = column(f);
        if (std::string(typed) == f.typed)
            for (int i : changed)
                expected[std::size_t(i - 1)] = QByteArray(typed).toDouble();
        QPointer<QWidget> guard(window);
        typeInto(edit, QString::fromLatin1(typed));
        closeBy(way, window, edit, {}, program);
        settle();
        EXPECT_TRUE(guard.isNull() || guard->isHidden());
        EXPECT_THAT(messages, IsEmpty());
        EXPECT_EQ(column(f), expected);
        EXPECT_TRUE(engineHoldsTheLayer());
    }
};

TEST_F(EditingTyped, PointAttributesApplyANumberTypedBeforeTheWindowCloses)
{
    for (Way way : {Way::Escape, Way::CloseBox})
        for (const PointField& f : kAttributFields)
            for (const char* typed : {f.typed, "", f.refused}) {
                SCOPED_TRACE(std::to_string(f.id) + " \"" + typed + "\" closed by " + nameOf(way));
                auto* dlg = new CAttributDlg(doc.get());
                ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
                typeAndClose(dlg, dlg->edit(f.id), f, typed, way, {2, 3, 5});
            }
}

TEST_F(EditingTyped, TheActivePointTakesANumberTypedBeforeTheWindowCloses)
{
    using P = CActivePointDlg;
    // The attribute fields have the ids of the point attributes' fields.
    std::vector<PointField> fields;
    for (const PointField& f : kAttributFields)
        fields.push_back(f);
    fields.push_back(
        {P::IDC_R, [](const C3DObject& l, int i) { return double(l.GetR(i)); }, "12", "256"});
    fields.push_back(
        {P::IDC_G, [](const C3DObject& l, int i) { return double(l.GetG(i)); }, "34", "256"});
    fields.push_back(
        {P::IDC_B, [](const C3DObject& l, int i) { return double(l.GetB(i)); }, "56", "256"});
    for (Way way : {Way::Escape, Way::CloseBox, Way::Program})
        for (const PointField& f : fields)
            for (const char* typed : {f.typed, "", f.refused}) {
                SCOPED_TRACE(std::to_string(f.id) + " \"" + typed + "\" closed by " + nameOf(way));
                // The first point: the window opens on it again after closing.
                doc->CurrentLayer().m_nCurrent = 1;
                CActivePointDlg* dlg = OpenActivePointWindow(doc.get());
                ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
                typeAndClose(dlg, dlg->edit(f.id), f, typed, way, {1},
                             [] { CloseActivePointWindow(); });
                dlg = OpenActivePointWindow(doc.get());
                EXPECT_EQ(dlg->edit(f.id)->text().toDouble(), f.value(doc->CurrentLayer(), 1));
                DestroyActivePointWindow();
            }
}

// ---- True-colour balance and global settings -----------------------------

TEST_F(TypedValues, TheTrueColourBalanceTakesALevelTypedBeforeItCloses)
{
    CGlobalSettingDlg settings(1);
    settings.UpdateData(false);
    TrueColorEntry& entry = settings.m_settings.trueColors[7];
    for (Way way : {Way::CloseButton, Way::Escape, Way::CloseBox})
        for (int channel = 0; channel < 6; ++channel)
            for (const char* typed : {"12", "", "300"}) {
                SCOPED_TRACE(std::to_string(channel) + " \"" + typed + "\" closed by " +
                             nameOf(way));
                messages.clear();
                std::fill(std::begin(entry.C), std::end(entry.C), std::uint8_t(255));
                auto* dlg = new CTrueColorDlg(&entry, &settings);
                dlg->setAttribute(Qt::WA_DeleteOnClose);
                dlg->UpdateData(false);
                dlg->show();
                ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
                QLineEdit* edit = dlg->levelEdit(channel);
                typeInto(edit, QString::fromLatin1(typed));
                const auto calls = traced([&] { closeBy(way, dlg, edit, "Cancel"); });
                settle();
                EXPECT_THAT(messages, IsEmpty());
                const bool taken = std::string(typed) == "12";
                EXPECT_EQ(entry.C[std::size_t(channel)], taken ? 12 : 255);
                std::string sent = "displaysettruecolor(1, 7, 255, 255, 255";
                for (int c = 0; c < 6; ++c)
                    sent += c == channel ? ", 12" : ", 255";
                sent += ")";
                if (taken)
                    EXPECT_THAT(calls, Contains(sent));
                else
                    EXPECT_THAT(calls, IsEmpty());
            }
}

// Global settings store and send a number typed last when OK (clicked, or
// Enter) closes them; Cancel, Escape and the close box put the scanner back
// on the settings it opened with, the typed number included. No way shows a
// message.
TEST_F(TypedValues, GlobalSettingsTakeATypedNumberOnOkAndDropItOnCancel)
{
    using G = CGlobalSettingDlg;
    const QString file = GlobalSettingPath(1);
    const char* ways[] = {"OK", "Enter", "Cancel", "Escape", "the close box"};
    for (const char* typed : {"0.75", ""})
        for (int way = typed[0] ? 0 : 2; way < 5; ++way) {
            SCOPED_TRACE(std::string("\"") + typed + "\" closed by " + ways[way]);
            messages.clear();
            QFile::remove(file);
            QPointer<G> dlg = new G(1);
            dlg->UpdateData(false);
            dlg->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
            auto* moveX = qobject_cast<QLineEdit*>(dlg->control(1084));
            typeInto(moveX, QString::fromLatin1(typed));
            const auto calls = traced([&] {
                switch (way) {
                case 0: QTest::mouseClick(buttonLabelled(dlg, "OK"), Qt::LeftButton); break;
                case 1: QTest::keyClick(moveX, Qt::Key_Return); break;
                case 2: QTest::mouseClick(buttonLabelled(dlg, "Cancel"), Qt::LeftButton); break;
                case 3: QTest::keyClick(moveX, Qt::Key_Escape); break;
                case 4: dlg->close(); break;
                }
            });
            EXPECT_TRUE(dlg->isHidden());
            EXPECT_THAT(messages, IsEmpty());
            const bool stored = way <= 1;
            EXPECT_EQ(QFile::exists(file), stored);
            if (stored) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const QByteArray bytes = f.readAll();
                double x = 0;
                ASSERT_GE(bytes.size(), 288);
                std::memcpy(&x, bytes.constData() + 280, sizeof x); // move X
                EXPECT_EQ(x, 0.75);
            }
            // The last settings sent: zone 2 intensity, move X, move Y, size X.
            std::string global;
            for (const std::string& call : calls)
                if (call.rfind("displayglobal(", 0) == 0)
                    global = call;
            EXPECT_NE(global.find(stored ? ", 1, 0.75, 0, 0.25, " : ", 1, 0, 0, 0.25, "),
                      std::string::npos)
                << global;
            delete dlg;
        }
}

} // namespace
