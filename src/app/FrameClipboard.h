#pragma once
// The clipboard of frames, shared by the animator windows of every running
// program of the user: numbered picture files in the data folder's
// "clipboard" folder, and beside them the range that the last Cut or Copy
// put there. The range lives with the frames, not in each program's
// settings, so that a Paste gives the last copy of whichever program made
// it. A copy holds the folder for itself while it writes the range and the
// frames, and a paste holds it against copies while it reads them, so that
// a paste never mixes the frames of two copies.

#include <QString>

class FrameClipboard {
public:
    enum Use { Reading, Writing };
    // How long a copy or paste waits for another program's to finish.
    static constexpr int kWaitMs = 10000;

    // Holds the clipboard folder for the use; check held().
    FrameClipboard(const QString& folder, Use use, int waitMs = kWaitMs);
    ~FrameClipboard();
    FrameClipboard(const FrameClipboard&) = delete;
    FrameClipboard& operator=(const FrameClipboard&) = delete;

    // False when the folder could not be opened or another program kept it
    // longer than the wait: error() says why.
    bool held() const { return m_fd >= 0; }
    const QString& error() const { return m_error; }

    struct Range {
        enum State { Missing, Read, Unreadable };
        State state = Missing;
        int from = 0;
        int to = -1; // below from: the clipboard holds no frame
    };
    // The range of the last Cut or Copy. Missing when no copy has recorded
    // one (a clipboard filled before the range was kept here); Unreadable
    // when the record cannot be read, error() then says why.
    Range range();
    // Records the range (through the program's one writer, so that a
    // reader sees the old record or the new one whole); false when it could
    // not be written, error() then says why.
    bool setRange(int from, int to);

    // The record's file in the folder.
    static QString rangeFile(const QString& folder);

private:
    QString m_folder;
    QString m_error;
    int m_fd = -1;
};
