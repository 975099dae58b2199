// The menu's shortcut keys with the focus in a cell of a grid window, as a user presses them there.
#include "TempSettings.h"
#include "WindowManager.h"
#include "app/frmMain.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/DataGrid.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/frmDataGrid.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GridShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = settings.path("keys.mdb");
        {
            auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(path);
            db->Execute("CREATE TABLE [stocks] ([X] DOUBLE, [Name] TEXT)");
            db->Execute("INSERT INTO [stocks] ([X], [Name]) VALUES (1, 'a')");
            db->Close();
        }
        main = testing_support::OpenMainWindowOn(path);
        testing_support::WindowManager(main).activateMainWindow();
        main->cmbTables().setText("stocks");
        grid = qobject_cast<data::frmDataGrid*>(main->host().activeChild());
        ASSERT_NE(grid, nullptr);
        view = &grid->grdDataGrid();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 1));
        ASSERT_EQ(QApplication::focusWidget(), view);
    }
    void TearDown() override {
        testing_support::CloseMainWindow(main);
        data::State() = data::ProgramState{};
    }
    QString cell() const { return view->model()->index(0, 1).data().toString(); }
    // A cell editor has the focus.
    bool editing() const {
        QWidget* f = QApplication::focusWidget();
        return f && f != view && view->isAncestorOf(f);
    }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    app::frmMain* main = nullptr;
    data::frmDataGrid* grid = nullptr;
    data::DataGrid* view = nullptr;
};

} // namespace

TEST_F(GridShortcutsTest, EveryMenuShortcutReachesItsItemFromACell) {
    int keys = 0;
    for (QAction* a : main->findChildren<QAction*>()) {
        if (a->shortcut().isEmpty() || a->objectName().isEmpty()) continue;
        SCOPED_TRACE(a->objectName().toStdString());
        ++keys;
        // The item's own handler is not what is looked at here: only that the key reaches it.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        const bool wasEnabled = a->isEnabled();
        a->setEnabled(true);
        // An item inside a switched-off menu cannot be chosen at all; its menu is switched on here.
        QAction* menu =
            qobject_cast<QMenu*>(a->parent()) ? qobject_cast<QMenu*>(a->parent())->menuAction() : nullptr;
        const bool menuWasEnabled = menu && menu->isEnabled();
        if (menu) menu->setEnabled(true);
        QSignalSpy spy(a, &QAction::triggered);
        const QKeyCombination key = a->shortcut()[0];
        QTest::keyClick(view, key.key(), key.keyboardModifiers());
        EXPECT_EQ(spy.count(), 1);
        EXPECT_FALSE(editing());
        a->setEnabled(wasEnabled);
        if (menu) menu->setEnabled(menuWasEnabled);
        view->setFocus();
    }
    EXPECT_GT(keys, 20);
    EXPECT_EQ(cell(), "a");
}

TEST_F(GridShortcutsTest, AFileCommandsKeyWorksAsSoonAsADatabaseIsOpenWithoutTheMenuOpened) {
    // No database, then one opened: the File menu was never opened meanwhile.
    main->setCaption(QStringLiteral("Tessary Graph"));
    EXPECT_FALSE(main->menuItem("mnuFileImportText")->isEnabled());
    main->setCaption(data::AccessCaption(data::State().DatabasePath));
    QAction* a = main->menuItem("mnuFileImportText");
    ASSERT_TRUE(a->isEnabled());
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    QSignalSpy spy(a, &QAction::triggered);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(editing());
}

TEST_F(GridShortcutsTest, AKeyOfADisabledItemNeverLandsInTheCell) {
    // Import Text File switched off (as in Excel mode): Ctrl+T does nothing, and the keys typed next
    // are not taken for an edit of the cell the key had started.
    QAction* a = main->menuItem("mnuFileImportText");
    a->setEnabled(false);
    QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(editing());
    QTest::keyClick(view, Qt::Key_Q, Qt::AltModifier);
    EXPECT_FALSE(editing());
    EXPECT_EQ(cell(), "a");
    // A plain key still starts an edit of the cell, as it always did.
    QTest::keyClick(view, Qt::Key_B);
    EXPECT_TRUE(editing());
}
