#include "ModelTestUtil.h"
#include "TestSupport.h"

#include "engine/halvern.h"
#include "engine/halvern_trace.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QStringList>

#include <cmath>
#include <optional>

using ::testing::ElementsAre;

namespace {

void expectAt(const C3DObject& o, int i, double x, double y, double z, double tol = 1e-6)
{
    EXPECT_NEAR(o.GetX(i), x, tol) << "point " << i;
    EXPECT_NEAR(o.GetY(i), y, tol) << "point " << i;
    EXPECT_NEAR(o.GetZ(i), z, tol) << "point " << i;
}

std::vector<int> blankIndices(const C3DObject& o)
{
    std::vector<int> out;
    for (int i = 1; i <= o.GetPointCount(); ++i)
        if (o.IsBlank(i))
            out.push_back(i);
    return out;
}

// Answers the picture's colour questions in order and records the titles;
// nothing left to answer means the user cancelled.
struct Chooser {
    using Answers = std::vector<std::optional<std::uint32_t>>;
    explicit Chooser(Answers a = {}) : answers(std::move(a)) {}
    Answers answers;
    QStringList titles;
    C3DObject::ColorChooser fn()
    {
        return [this](const QString& title) -> std::optional<std::uint32_t> {
            titles << title;
            if (answers.empty())
                return std::nullopt;
            auto a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
    }
};

class Shapes : public DataFolderTest {
protected:
    void SetUp() override
    {
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override { MessageBox::setResponder({}); }
    QStringList messages;
};

} // namespace

TEST_F(Shapes, NormalVectorExcursionAtTheFirstActivePoint)
{
    // A right angle in the front plane: its normal points along z.
    auto o = picture({{0.1, 0.1, 0.5},
                      {0.2, 0.2, 0.5, false, true},
                      {0.3, 0.2, 0.5},
                      {0.3, 0.3, 0.5},
                      {0.4, 0.4, 0.5}});
    o->SetColor(2, 9);
    o->AddNormalVector();
    ASSERT_EQ(o->GetPointCount(), 7);
    // copy of point 2 (blanked), the normal's end, point 2 (now blanked), ...
    expectAt(*o, 2, 0.2, 0.2, 0.5);
    expectAt(*o, 3, 0.2, 0.2, 0.6); // a = (0.1, 0, 0), b = (0, 0.1, 0): n = (0, 0, 0.01)
    expectAt(*o, 4, 0.2, 0.2, 0.5);
    EXPECT_THAT(blankIndices(*o), ElementsAre(2, 3, 4));
    EXPECT_FALSE(o->GetFlag(3));
    EXPECT_TRUE(o->GetFlag(2));
    EXPECT_EQ(o->GetColor(3), 0); // a default record
    EXPECT_EQ(o->GetColor(2), 9);
    EXPECT_THAT(activeIndices(*o), ElementsAre(2, 3, 4));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Shapes, NormalVectorRefusals)
{
    // Collinear points: the message, and the picture stays as it was.
    auto line =
        picture({{0.1, 0.5, 0.5, false, true}, {0.2, 0.5, 0.5}, {0.3, 0.5, 0.5}, {0.4, 0.5, 0.5}});
    line->AddNormalVector();
    EXPECT_EQ(line->GetPointCount(), 4);
    EXPECT_TRUE(blankIndices(*line).empty());
    EXPECT_THAT(messages, ElementsAre("Could not create normal vector because your vectors have "
                                      "zero length."));

    // Three points must follow the first active point; none selected does nothing.
    messages.clear();
    for (int active : {3, 0}) {
        auto o = picture(
            {{0.1, 0.1, 0.5}, {0.2, 0.2, 0.5}, {0.3, 0.2, 0.5}, {0.3, 0.3, 0.5}, {0.4, 0.4, 0.5}});
        if (active)
            o->SetActive(active, true);
        o->AddNormalVector();
        EXPECT_EQ(o->GetPointCount(), 5);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Shapes, ExtrudeAppendsAnActiveCopyAndOneEdgePerSelectedPoint)
{
    auto o = picture({{0.1, 0.1, 0.1},
                      {0.2, 0.2, 0.2, false, true},
                      {0.3, 0.3, 0.3, false, true},
                      {0.4, 0.4, 0.4}});
    o->Extrude();
    ASSERT_EQ(o->GetPointCount(), 12);
    EXPECT_THAT(activeIndices(*o), ElementsAre(5, 6, 7, 8, 10, 12));
    EXPECT_THAT(blankIndices(*o), ElementsAre(5, 9, 11));
    for (int i : {9, 10})
        expectAt(*o, i, 0.2, 0.2, 0.2);
    for (int i : {11, 12})
        expectAt(*o, i, 0.3, 0.3, 0.3);
}

TEST_F(Shapes, RotaryBodyCopiesAndRings)
{
    // 10 points, 2 of them selected and lit, 4 copies: 10 + 3 x 10 + 2 x 5.
    auto o = blankedAt(10, {1});
    o->SetActive(3, true);
    o->SetActive(7, true);
    o->SetActive(1, true); // blanked: gets no ring
    o->RotaryBody(4, 1, 1.0, true);
    ASSERT_EQ(o->GetPointCount(), 50);
    EXPECT_THAT(blankIndices(*o), ElementsAre(1, 11, 21, 31, 41, 46));
    // Point 3 (x 0.03) turned a quarter about the vertical axis, then its ring
    // starts and ends at that same first copy.
    const double x = 0.03;
    expectAt(*o, 13, 0.5 + 0, 0.5, 0.5 - (x - 0.5));
    expectAt(*o, 41, 0.5, 0.5, 0.5 - (x - 0.5));
    expectAt(*o, 45, 0.5, 0.5, 0.5 - (x - 0.5));
    expectAt(*o, 43, 0.5, 0.5, 0.5 + (x - 0.5)); // three quarters

    auto plain = blankedAt(10, {});
    plain->SetActive(2, true);
    plain->RotaryBody(3, 0, 0.5, false);
    EXPECT_EQ(plain->GetPointCount(), 30);
    plain->RotaryBody(0, 2, 1.0, true); // no copies: nothing to do
    EXPECT_EQ(plain->GetPointCount(), 30);

    // The picture's limit ends the copies without harm.
    auto big = blankedAt(4000, {});
    big->SetAllActive(true);
    big->RotaryBody(100, 2, 1.0, true);
    EXPECT_EQ(big->GetPointCount(), C3DObject::kMaxPoints);
}

TEST_F(Shapes, ScrewTurnsWithTheHeight)
{
    auto o =
        picture({{0.75, 0.25, 0.5, false, true}, {0.75, 1.0, 0.5, false, true}, {0.75, 0.25, 0.5}});
    o->Screw(1.0);
    expectAt(*o, 1, 0.5, 0.25, 0.25); // a quarter turn
    expectAt(*o, 2, 0.75, 1.0, 0.5);  // a full turn
    expectAt(*o, 3, 0.75, 0.25, 0.5, 0);
}

TEST_F(Shapes, GradientColoursTheRangeBetweenTheEnds)
{
    // 1..3 without insertions: black to white gives 0, 127, 255.
    Profile::writeInt("Interpolate", "Distance", 4096);
    auto o = picture({{0.1, 0.5, 0.5, false, true}, {0.2, 0.5, 0.5}, {0.3, 0.5, 0.5, false, true}});
    Chooser c{{0x000000u, 0xFFFFFFu}};
    o->ColorGradient(c.fn());
    EXPECT_THAT(c.titles, ElementsAre("Choose Startcolor", "Choose Endcolor"));
    EXPECT_EQ(o->GetPointCount(), 3);
    EXPECT_THAT((std::vector<int>{o->GetR(1), o->GetR(2), o->GetR(3)}), ElementsAre(0, 127, 255));
    EXPECT_EQ(o->GetColor(2), 0);

    // From point 5 to 9: point 5 keeps its colour, 6..9 get t = 0 .. 0.75.
    auto p = blankedAt(10, {});
    p->SetActive(5, true);
    p->SetActive(9, true);
    Chooser d{{0x0000FFu /* red */, 0x00FF00u /* green */}};
    p->ColorGradient(d.fn());
    EXPECT_EQ(p->GetRGB(5), 0xFFFFFF);
    EXPECT_THAT((std::vector<int>{p->GetR(6), p->GetR(7), p->GetR(8), p->GetR(9)}),
                ElementsAre(255, 191, 127, 63));
    EXPECT_THAT((std::vector<int>{p->GetG(6), p->GetG(7), p->GetG(8), p->GetG(9)}),
                ElementsAre(0, 63, 127, 191));
    EXPECT_EQ(p->GetRGB(10), 0xFFFFFF);
}

TEST_F(Shapes, GradientFillsLitSegmentsWithDefaultPoints)
{
    // Distance 100: a segment of 0.1 gets 3 points, the blanked one none.
    auto o = picture({{0.1, 0.5, 0.5},
                      {0.2, 0.5, 0.5, false, true},
                      {0.3, 0.5, 0.5},
                      {0.4, 0.5, 0.5, true, true}});
    o->SetColor(3, 7);
    Chooser c{{0x000000u, 0x0000FFu}};
    o->ColorGradient(c.fn());
    ASSERT_EQ(o->GetPointCount(), 7);
    for (int i = 3; i <= 5; ++i) {
        expectAt(*o, i, 0.2 + (i - 2) * 0.025, 0.5, 0.5);
        EXPECT_FALSE(o->IsActive(i));
        EXPECT_EQ(o->GetRepeats(i), 0);
    }
    EXPECT_EQ(o->GetColor(6), 7);
    EXPECT_THAT(activeIndices(*o), ElementsAre(2, 7));
    // start 3, span 5: t = 0, 0.2, 0.4, 0.6, 0.8
    std::vector<int> reds;
    for (int i = 2; i <= 7; ++i)
        reds.push_back(o->GetR(i));
    EXPECT_THAT(reds, ElementsAre(255, 0, 51, 102, 153, 204));
}

TEST_F(Shapes, GradientRefusalsAndOddSettings)
{
    auto none = blankedAt(3, {});
    Chooser c;
    none->ColorGradient(c.fn());
    EXPECT_THAT(messages, ElementsAre("Please mark Start/Endpoint as active Point."));
    EXPECT_TRUE(c.titles.isEmpty());

    // Cancelling either colour changes nothing.
    for (const Chooser::Answers& answers : {Chooser::Answers{}, Chooser::Answers{0x123456u}}) {
        auto o = picture({{0.1, 0.5, 0.5, false, true}, {0.9, 0.5, 0.5, false, true}});
        Chooser d{answers};
        o->ColorGradient(d.fn());
        EXPECT_EQ(o->GetPointCount(), 2);
        EXPECT_EQ(o->GetRGB(1), 0xFFFFFF);
    }

    // A single active point 1 (a range of no length) takes the start colour.
    auto one = picture({{0.1, 0.5, 0.5, false, true}, {0.9, 0.5, 0.5}});
    Chooser e{{0x102030u, 0xFFFFFFu}};
    one->ColorGradient(e.fn());
    EXPECT_EQ(one->GetPointCount(), 2);
    EXPECT_EQ(one->GetRGB(1), 0x102030);

    // A stored distance of 0 is held at 1/4096 instead of dividing by zero.
    Profile::writeInt("Interpolate", "Distance", 0);
    auto zero = picture({{0.1, 0.5, 0.5, false, true}, {0.101, 0.5, 0.5, false, true}});
    Chooser f{{0u, 0u}};
    zero->ColorGradient(f.fn());
    EXPECT_EQ(zero->GetPointCount(), 5);

    // Near the picture's limit the fill takes what room is left and keeps
    // every old point.
    Profile::writeInt("Interpolate", "Distance", 100);
    auto full = blankedAt(C3DObject::kMaxPoints - 2, {});
    full->SetX(2, 0.11); // 0.1 from point 1: three points wanted, two fit
    full->SetActive(1, true);
    full->SetActive(2, true);
    Chooser g{{0u, 0u}};
    full->ColorGradient(g.fn());
    ASSERT_EQ(full->GetPointCount(), C3DObject::kMaxPoints);
    EXPECT_NEAR(full->GetX(2), 0.035, 1e-9);
    EXPECT_EQ(full->GetX(4), 0.11);
    EXPECT_EQ(full->GetX(C3DObject::kMaxPoints), (C3DObject::kMaxPoints - 2) / 100.0);
}

TEST_F(Shapes, AccentDwellsInTheChosenColour)
{
    auto o = picture({{0.1, 0.5, 0.5}, {0.2, 0.5, 0.5, false, true}, {0.3, 0.5, 0.5}});
    o->SetPointRGB(2, 1, 2, 3);
    Chooser c{{0xFF0000u}};
    o->Accent(c.fn());
    EXPECT_THAT(c.titles, ElementsAre("Choose Accent Color"));
    ASSERT_EQ(o->GetPointCount(), 17);
    std::vector<int> colours;
    for (int i = 2; i <= 16; ++i)
        colours.push_back(o->GetRGB(i));
    const int own = 1 + 2 * 256 + 3 * 65536, blue = 0xFF0000;
    EXPECT_THAT(colours, ElementsAre(own, blue, blue, blue, blue, blue, blue, blue, blue, blue, own,
                                     own, own, own, own));
    for (int i = 2; i <= 16; ++i) {
        EXPECT_TRUE(o->IsActive(i));
        expectAt(*o, i, 0.2, 0.5, 0.5, 0);
    }

    // Blanked or unselected points get none; one point or a cancel does nothing.
    auto p = picture({{0.1, 0.5, 0.5, true, true}, {0.2, 0.5, 0.5}});
    Chooser d{{0xFFu}};
    p->Accent(d.fn());
    EXPECT_EQ(p->GetPointCount(), 2);
    auto single = picture({{0.1, 0.5, 0.5, false, true}});
    Chooser e{{0xFFu}};
    single->Accent(e.fn());
    EXPECT_TRUE(e.titles.isEmpty());
    auto cancelled = picture({{0.1, 0.5, 0.5, false, true}, {0.2, 0.5, 0.5}});
    Chooser f;
    cancelled->Accent(f.fn());
    EXPECT_EQ(cancelled->GetPointCount(), 2);

    // Near the picture's limit the dwell is cut short, and the points after it
    // are still reached.
    auto full = blankedAt(C3DObject::kMaxPoints - 3, {});
    full->SetActive(1, true);
    full->SetActive(full->GetPointCount(), true);
    Chooser g{{0xFFu}};
    full->Accent(g.fn());
    ASSERT_EQ(full->GetPointCount(), C3DObject::kMaxPoints);
    EXPECT_EQ(full->GetRGB(2), 0xFF); // the three copies that fit: own, accent, accent
    EXPECT_EQ(full->GetX(4), 0.01);
    EXPECT_EQ(full->GetX(C3DObject::kMaxPoints), (C3DObject::kMaxPoints - 3) / 100.0);
}

TEST_F(Shapes, RainbowCyclesThroughThePaletteUpToTheFirstBlack)
{
    halvern_reset_for_tests();
    DisplayInit();
    const std::uint8_t rgb[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i)
        displaysetcolorbufferrgb(1, 0, i, rgb[i][0], rgb[i][1], rgb[i][2]);
    auto o = blankedAt(7, {});
    for (int i : {1, 2, 4, 5, 6, 7})
        o->SetActive(i, true);
    o->Rainbow();
    EXPECT_THAT((std::vector<int>{o->GetColor(1), o->GetColor(2), o->GetColor(4), o->GetColor(5),
                                  o->GetColor(6), o->GetColor(7)}),
                ElementsAre(0, 1, 2, 3, 0, 1));
    EXPECT_EQ(o->GetRGB(5), 9 + 8 * 256 + 7 * 65536);
    EXPECT_EQ(o->GetRGB(3), 0xFFFFFF);

    // A black first entry leaves the picture alone.
    displaysetcolorbufferrgb(1, 0, 0, 0, 0, 0);
    auto p = blankedAt(2, {});
    p->SetAllActive(true);
    p->Rainbow();
    EXPECT_EQ(p->GetRGB(1), 0xFFFFFF);
    halvern_reset_for_tests();
}

TEST_F(Shapes, PaintingSetsIndexAndTrueColour)
{
    auto o = blankedAt(3, {});
    o->SetActive(2, true);
    o->PaintActive(70, 0x030201);
    EXPECT_EQ(o->GetColor(2), 63);
    EXPECT_EQ(o->GetR(2), 1);
    EXPECT_EQ(o->GetB(2), 3);
    EXPECT_EQ(o->GetRGB(1), 0xFFFFFF);
    o->SetPointColor(3, 5, 0x0000FF);
    EXPECT_EQ(o->GetColor(3), 5);
    EXPECT_EQ(o->GetRGB(3), 0xFF);
    o->SetPointColor(20000, 5, 0); // outside the picture's records: ignored
}
