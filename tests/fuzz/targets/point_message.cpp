// Point messages from other programs: any text is read without harm, and
// each message of a stream that reads as a point becomes the last point of
// the program's point frame (65534) of track 1.

#include "FuzzSupport.h"

#include "app/CMainFrame.h"
#include "engine/halvern.h"
#include "engine/halvern_trace.h"
#include "platform/PointMessageServer.h"

#include <algorithm>

VEXTOR_FUZZ_TARGET(point_message)
{
    halvern_reset_for_tests();
    DisplayInit();
    const QList<QByteArray> messages =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    int expected = 0;
    for (const QByteArray& text : messages) {
        const std::optional<PointMessage> parsed = parsePointMessage(text);
        CMainFrame::OnCopyData(text);
        const int count = displaygetpic(1, 65534);
        if (!parsed) {
            FUZZ_CHECK(count == expected);
            continue;
        }
        const PointMessage& point = *parsed;
        expected = std::min(expected + 1, 0xFFFF);
        FUZZ_CHECK(count == expected);
        std::int16_t x, y, z;
        std::uint8_t color, blank, flag, repeats, part, r, g, b;
        displaygetpicstruct(1, std::uint16_t(count - 1), &x, &y, &z, &color, &blank, &flag,
                            &repeats, &part, &r, &g, &b);
        FUZZ_CHECK(std::uint16_t(x) == point.x && std::uint16_t(y) == point.y &&
                   std::uint16_t(z) == point.z);
        FUZZ_CHECK(r == point.red && g == point.green && b == point.blue);
        FUZZ_CHECK(blank == (point.blank != 0) && color == std::min<int>(point.color, 63));
    }
    DisplayExit();
    return 0;
}
