/*
 * Gives each scanning test a fresh engine and document, with message boxes and file dialogs
 * answered by lambdas that record what they were asked, and counters for the window's repaint
 * hooks. Tests open the window with open(), which sets dlg; the field, box, button and spin
 * finders all go through dlg, so a window must be opened before they are used. TearDown undoes
 * SetUp, destroying the window before the views and the document it was opened on, and clearing
 * every hook that captured this fixture.
 */
#pragma once
// A real document on a fresh engine, answered message boxes and file
// dialogs, and helpers to drive the scanning-parameter window as a user does.

#include "TestSupport.h"

#include "app/CTOLVANDoc.h"
#include "editor/CTOLVANView.h"
#include "engine/halvern_trace.h"
#include "laser/CornerRepeatCurve.h"
#include "laser/ScanningParameterDlg.h"
#include "model/Globals.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/widgets/BuddySpin.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class ScanningTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        halvern_reset_for_tests();
        g_nTrack = 1;
        // Each message text is kept in messages and answered Ok, so tests compare exactly what the
        // user would have been told.
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            return MessageAnswer::Ok;
        });
        FileDialog::setResponder([this](const FileDialogRequest& r) {
            dialogs.push_back(r);
            // An empty chosen answers as Cancel; otherwise the one path in chosen is the user's
            // pick.
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        });
        scanningParameterHooks().repaintPreview = [this] { ++previewRepaints; };
        scanningParameterHooks().repaintPaletteStrip = [this] { ++stripRepaints; };
        doc = std::make_unique<CTOLVANDoc>();
    }
    void TearDown() override
    {
        DestroyScanningParameterWindow();
        views.clear();
        doc.reset();
        // Cleared so no hook keeps calling lambdas that point at this finished fixture.
        scanningParameterHooks() = {};
        MessageBox::setResponder({});
        FileDialog::setResponder({});
        halvern_reset_for_tests();
    }

    // Engine calls recorded while fn runs.
    template <typename F> std::vector<std::string> traced(F fn)
    {
        halvern_trace_take();
        halvern_trace_enable(true);
        fn();
        halvern_trace_enable(false);
        return halvernTraceLines();
    }

    void addViews(int n)
    {
        for (int i = 0; i < n; ++i)
            views.push_back(std::make_unique<CTOLVANView>(doc.get()));
    }

    CScanningParameterDlg* open()
    {
        dlg = OpenScanningParameterWindow(doc.get());
        return dlg;
    }

    QLineEdit* edit(const char* name) const { return dlg->findChild<QLineEdit*>(name); }
    QCheckBox* box(const char* name) const { return dlg->findChild<QCheckBox*>(name); }
    QPushButton* button(const char* name) const { return dlg->findChild<QPushButton*>(name); }
    BuddySpin* spin(const char* name) const
    {
        // Spin boxes are named after their field with Spin appended.
        return dlg->findChild<BuddySpin*>(QString::fromLatin1(name) + "Spin");
    }

    // Types a text into a field and leaves it, as a user does.
    void type(const char* name, const QString& text)
    {
        QLineEdit* e = edit(name);
        e->setText(text);
        // setText does not emit editingFinished, so it is emitted by hand to run the window's
        // handler for a finished edit.
        emit e->editingFinished();
    }

    // Processes the window's deferred deletion after it closed.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static int count(const std::vector<std::string>& calls, const std::string& call)
    {
        return int(std::count(calls.begin(), calls.end(), call));
    }

    static int stored(const char* key, int def = -999)
    {
        // The default -999 makes a key that was never written stand out from any stored value.
        return Profile::getInt("ScanningParameter", key, def);
    }

    std::unique_ptr<CTOLVANDoc> doc;
    std::vector<std::unique_ptr<CTOLVANView>> views;
    CScanningParameterDlg* dlg = nullptr;
    QStringList messages;
    std::vector<FileDialogRequest> dialogs;
    QString chosen;
    int previewRepaints = 0;
    int stripRepaints = 0;
};
