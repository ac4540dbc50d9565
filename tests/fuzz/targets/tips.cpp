// The tips file and the stored position in it: whatever the file holds and
// wherever the position points, the dialog shows a tip or a message, steps
// on without hanging, and stores a position inside the file.

#include "FuzzSupport.h"

#include "app/CTipDlg.h"
#include "platform/Profile.h"

#include <QDir>
#include <QPushButton>

VEXTOR_FUZZ_TARGET(tips)
{
    fuzz::Reader in(data, size);
    const std::int32_t position = in.i32();
    const QByteArray text = QByteArray::fromStdString(in.rest());

    fuzz::freshProfile();
    const QString folder = fuzz::scratchFolder() + QStringLiteral("/tips");
    QDir().mkpath(folder);
    fuzz::writeScratchFile(QStringLiteral("tips/tips.txt"), text);
    // The dialog reads the tips of the data folder.
    Profile::writeString(QStringLiteral("Path_to_Data"), QStringLiteral("Path"), folder + "/");
    // The same file as last time, at the stored position.
    {
        CTipDlg stampsTheFile;
    }
    Profile::writeInt(QStringLiteral("Tip"), QStringLiteral("FilePos"), position);
    {
        CTipDlg dialog;
        FUZZ_CHECK(!dialog.m_strTip.isEmpty());
        for (int k = 0; k < 3; ++k)
            dialog.NextButton()->click();
        FUZZ_CHECK(!dialog.m_strTip.isEmpty());
    }
    const int stored = Profile::getInt(QStringLiteral("Tip"), QStringLiteral("FilePos"), -1);
    FUZZ_CHECK(stored >= 0 && stored <= text.size());
    return 0;
}
