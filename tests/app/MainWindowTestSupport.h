#pragma once
// The whole program started in a test: application, document and main
// window, with the window shown and active.

#include "AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "platform/CommandRouter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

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
