// Another running program of the user, with an engine and an animator
// window of its own and the data folder of the test that starts it:
//   clipboard_child <settings folder> <data folder> <command> ...
// Commands, run in order:
//   put <frame> <n>    frame <frame> of track 1 gets n points
//   copy <from> <to>   the animator's Copy of frames from..to
//   copies <n>         n Copies of frames 0..3, whose point counts change
//                      from one to the next (11-14, then 21-24, then 11-14...)
// Says "done" on its output at the end. Message boxes are printed instead.

#include "app/AnimatorCommandIds.h"
#include "app/CAnimatorDlg.h"
#include "app/CTOLVANDoc.h"
#include "model/C3DObject.h"
#include "model/Globals.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void putCounted(int frame, int n)
{
    C3DObject pic;
    for (int k = 0; k < n; ++k)
        pic.AppendPoint(C3DPoint(0.1 + 0.0001 * k, 0.2, 0.5));
    pic.ToEngine(1, std::uint16_t(frame));
}

void copy(CAnimatorDlg& dlg, int from, int to)
{
    dlg.FromEdit()->setText(QString::number(from));
    dlg.ToEdit()->setText(QString::number(to));
    dlg.OnCmdMsg(animcmd::Copy);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    Profile::setStorageFolder(QString::fromLocal8Bit(argv[1]));
    g_strDataPath = QString::fromLocal8Bit(argv[2]);
    Profile::writeString("Path_to_Data", "Path", g_strDataPath);
    g_nTrack = 1;
    MessageBox::setResponder([](const MessageRequest& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return MessageAnswer::Ok;
    });
    auto doc = std::make_unique<CTOLVANDoc>();
    auto* dlg = new CAnimatorDlg(doc.get());
    for (int i = 3; i < argc; ++i) {
        const auto number = [&](int k) { return i + k < argc ? std::atoi(argv[i + k]) : 0; };
        if (std::strcmp(argv[i], "put") == 0) {
            putCounted(number(1), number(2));
            i += 2;
        } else if (std::strcmp(argv[i], "copy") == 0) {
            copy(*dlg, number(1), number(2));
            i += 2;
        } else if (std::strcmp(argv[i], "copies") == 0) {
            for (int n = 0; n < number(1); ++n) {
                for (int f = 0; f <= 3; ++f)
                    putCounted(f, (n % 2 == 0 ? 11 : 21) + f);
                copy(*dlg, 0, 3);
            }
            i += 1;
        } else {
            std::fprintf(stderr, "unknown command %s\n", argv[i]);
            return 2;
        }
    }
    CAnimatorDlg::CloseWindowsOf(doc.get());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.reset();
    Profile::sync();
    std::puts("done");
    return 0;
}
