#pragma once
// The whole program started in a test: application, document and main
// window, with the window shown and active.

#include "AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "editor/CTOLVANView.h"
#include "model/C3DObject.h"
#include "platform/CommandRouter.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPropertyAnimation>
#include <QTest>

#include <algorithm>
#include <memory>

class MainWindowTest : public AppTest {
protected:
    void start(const QStringList& args = {})
    {
        app = std::make_unique<CTOLVANApp>();
        ASSERT_TRUE(app->InitInstance(args));
        // Commands are found by their menu items, as if every menu had been opened.
        frame()->FillMenus();
        frame()->activateWindow();
        (void)QTest::qWaitForWindowActive(frame());
    }
    void TearDown() override
    {
        app.reset();
        AppTest::TearDown();
    }
    CMainFrame* frame() const { return app->MainFrame(); }

    // A picture file of n points.
    QString picture(const QString& name, int n)
    {
        auto pic = std::make_unique<C3DObject>();
        for (int i = 0; i < n; ++i)
            pic->AppendPoint(C3DPoint(0.1 + i / 100.0, 0.3, 0.5));
        const QString path = data.file(name);
        QDir().mkpath(QFileInfo(path).path());
        pic->SaveFile(path);
        return path;
    }
    static int pointsIn(const QString& path)
    {
        auto pic = std::make_unique<C3DObject>();
        pic->LoadFile(path);
        return pic->GetPointCount();
    }

    // Gives the main window a size, in its normal state, and waits until it
    // is laid out for it: the new size lays the window out again, the tools
    // bar then fits its buttons to its new length (on a busy machine long
    // after the resize), which widens it and lays the window out once more,
    // and bars may slide into place. Settled once the window has the size,
    // no fitting is due, no layout waits to run, no bar slides, and the
    // panes' sizes are the same at two looks in a row.
    void resizeSettled(QSize size)
    {
        frame()->showNormal();
        frame()->resize(size);
        const auto barsMove = [this] {
            const auto moves = frame()->findChildren<QPropertyAnimation*>();
            return std::any_of(moves.begin(), moves.end(), [](const QPropertyAnimation* a) {
                return a->state() == QAbstractAnimation::Running;
            });
        };
        const auto paneSizes = [this] {
            QList<QSize> sizes;
            for (const QWidget* pane : frame()->Panes())
                sizes << pane->size();
            return sizes;
        };
        QList<QSize> seen;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                const QList<QSize> now = paneSizes();
                const bool same = now == seen;
                seen = now;
                return frame()->size() == size && !frame()->ToolsBarFitPending() && !barsMove() &&
                       same;
            },
            30000))
            << "the window is " << frame()->width() << "x" << frame()->height();
    }
    CTOLVANDoc* doc() const { return app->Document(); }

    // A top-level menu of the bar by its title, opened as a user opens it.
    QMenu* openMenu(const QString& title) const
    {
        for (QAction* a : frame()->menuBar()->actions())
            if (a->text() == title && a->menu()) {
                emit a->menu()->aboutToShow();
                return a->menu();
            }
        return nullptr;
    }
    // The item of a menu (submenus included) that sends the command.
    static QAction* menuItem(QMenu* menu, int id, const CommandRouter* router)
    {
        QAction* wanted = router->findAction(id);
        for (QAction* a : menu->actions()) {
            if (a == wanted)
                return a;
            if (a->menu())
                if (QAction* inner = menuItem(a->menu(), id, router))
                    return inner;
        }
        return nullptr;
    }
    // Chooses a menu item as a user does: open the menu, click the item.
    void choose(const QString& menuTitle, int id)
    {
        QMenu* menu = openMenu(menuTitle);
        ASSERT_TRUE(menu) << menuTitle.toStdString();
        QAction* item = menuItem(menu, id, frame()->Router());
        ASSERT_TRUE(item) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
    }

    std::unique_ptr<CTOLVANApp> app;
};
