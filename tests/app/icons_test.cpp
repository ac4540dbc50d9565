#include "TestSupport.h"

#include "app/CommandCatalog.h"
#include "app/CommandIcons.h"
#include "app/CommandIds.h"
#include "app/Themes.h"
#include "res/Icons.h"
#include "res/InkIconEngine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <set>
#include <vector>

namespace {

std::vector<int> toolbarButtons()
{
    std::vector<int> ids;
    for (const std::vector<int>& bar : {mainToolbar(), toolsToolbar()})
        for (int id : bar)
            if (id)
                ids.push_back(id);
    return ids;
}

QImage ours(int id, const QSize& size)
{
    return Icons::icon(commandIconName(id))
        .pixmap(size)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

int opaquePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 64;
    return n;
}

// Squared differences between neighbouring pixels: a crisp edge scores
// higher than the same edge smeared over two pixels.
double edgeEnergy(const QImage& image)
{
    double e = 0;
    auto lum = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qAlpha(p) * (255 - qGray(p)) / 255.0 + qAlpha(p);
    };
    for (int y = 0; y + 1 < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x) {
            const double c = lum(x, y);
            e += (c - lum(x + 1, y)) * (c - lum(x + 1, y)) +
                 (c - lum(x, y + 1)) * (c - lum(x, y + 1));
        }
    return e;
}

} // namespace

TEST(CommandIcons, EveryToolbarButtonHasASharpIconOfItsOwnAndATooltip)
{
    applyTheme(2);
    std::set<QString> names, tips;
    std::vector<std::pair<int, QImage>> seen;
    for (int id : toolbarButtons()) {
        SCOPED_TRACE(id);
        const QString name = commandIconName(id);
        ASSERT_TRUE(Icons::exists(name)) << name.toStdString();
        EXPECT_TRUE(names.insert(name).second) << "shared picture " << name.toStdString();
        EXPECT_FALSE(commandIcon(id).isNull());

        const QString tip = commandToolTip(id);
        EXPECT_FALSE(tip.isEmpty());
        EXPECT_FALSE(tip.contains(u'&') || tip.contains(u'\t')) << tip.toStdString();
        EXPECT_TRUE(tips.insert(tip).second) << "shared tooltip " << tip.toStdString();

        const QImage small = ours(id, QSize(16, 15));
        EXPECT_EQ(small.size(), QSize(16, 15));
        EXPECT_GE(opaquePixels(small), 20) << name.toStdString();
        for (const auto& [other, image] : seen)
            EXPECT_NE(image, small) << name.toStdString() << " looks like " << other;
        seen.emplace_back(id, small);

        // The high-density form is drawn at its size, not blown up.
        const QImage large = ours(id, QSize(32, 32));
        ASSERT_EQ(large.size(), QSize(32, 30));
        const QImage blownUp =
            small.scaled(32, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GT(edgeEnergy(large), 1.15 * edgeEnergy(blownUp)) << name.toStdString();
        QImage dense = Icons::icon(name).pixmap(QSize(16, 15), 2.0).toImage();
        EXPECT_EQ(dense.size(), QSize(32, 30));
        EXPECT_EQ(dense.devicePixelRatio(), 2.0);
    }
}

// A contact sheet for review: every button's picture at 16 x 15 and at twice
// that, enabled and disabled, on a light and on a dark theme, with its
// tooltip; then the program icon and the dialogs' pictures.
TEST(CommandIcons, WritesAContactSheetOfAllIcons)
{
    struct Entry {
        QString name;
        QString label;
    };
    std::vector<Entry> entries;
    for (int id : toolbarButtons())
        entries.push_back({commandIconName(id), commandToolTip(id)});
    for (int c = 0; c < 6; ++c)
        entries.push_back(
            {QStringLiteral("channel-%1").arg(c), QStringLiteral("Channel C%1").arg(c)});

    constexpr int kColumns = 3, kCellW = 330, kCellH = 40;
    const int rows = int(entries.size() + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCellW, rows * kCellH + 80, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int pass = 0; pass < 2; ++pass) {
        applyTheme(pass == 0 ? 2 : 1);
        const QPalette pal = QApplication::palette();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const int x0 = int(i % kColumns) * kCellW + pass * 100;
            const int y0 = int(i / kColumns) * kCellH;
            p.fillRect(x0, y0, 96, kCellH - 2, pal.color(QPalette::Window));
            const QIcon icon = Icons::icon(entries[i].name);
            const QSize size = InkIconEngine::drawingSize(Icons::path(entries[i].name));
            p.drawPixmap(x0 + 4, y0 + 12, icon.pixmap(size));
            p.drawPixmap(x0 + 30, y0 + 4, icon.pixmap(size * 2));
            p.drawPixmap(x0 + 72, y0 + 12, icon.pixmap(size, QIcon::Disabled));
            if (pass == 0) {
                p.setPen(Qt::black);
                p.drawText(QRect(x0 + 204, y0, kCellW - 206, kCellH), Qt::AlignVCenter,
                           entries[i].label);
            }
        }
    }
    const QIcon program = Icons::programIcon();
    int x = 4;
    for (int size : {16, 32, 48, 64}) {
        p.drawPixmap(x, rows * kCellH + 8, program.pixmap(size));
        x += size + 12;
    }
    p.end();
    applyTheme(2);

    const QString file = QStringLiteral(VEXTOR_ICON_SHEET);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    ASSERT_TRUE(sheet.save(file));
    EXPECT_EQ(QImage(file).size(), sheet.size());
}
