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
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <functional>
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
    // Opens the editor of the cell, its whole text selected as an edit begins, and gives it the focus.
    QLineEdit* startEdit() {
        view->setFocus();
        view->edit(view->model()->index(0, 1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editor) editor->selectAll();
        return editor;
    }
    // Runs check with every menu item that has a shortcut key, the item (and the menu holding it)
    // switched on and its handler taken off, so that only whether the key reaches it is looked at; the
    // item's state is given back after. Returns how many items were checked.
    int forEachMenuKey(const std::function<void(QAction*, QKeyCombination)>& check) {
        int keys = 0;
        for (QAction* a : main->findChildren<QAction*>()) {
            if (a->shortcut().isEmpty() || a->objectName().isEmpty()) continue;
            SCOPED_TRACE(a->objectName().toStdString());
            ++keys;
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            const bool wasEnabled = a->isEnabled();
            a->setEnabled(true);
            // An item inside a switched-off menu cannot be chosen at all; its menu is switched on here.
            auto* parentMenu = qobject_cast<QMenu*>(a->parent());
            QAction* menu = parentMenu ? parentMenu->menuAction() : nullptr;
            const bool menuWasEnabled = menu && menu->isEnabled();
            if (menu) menu->setEnabled(true);
            check(a, a->shortcut()[0]);
            a->setEnabled(wasEnabled);
            if (menu) menu->setEnabled(menuWasEnabled);
            view->setFocus();
        }
        return keys;
    }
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
    const int keys = forEachMenuKey([this](QAction* a, QKeyCombination key) {
        QSignalSpy spy(a, &QAction::triggered);
        QTest::keyClick(view, key.key(), key.keyboardModifiers());
        EXPECT_EQ(spy.count(), 1);
        EXPECT_FALSE(editing());
    });
    EXPECT_GT(keys, 20);
    EXPECT_EQ(cell(), "a");
}

TEST_F(GridShortcutsTest, EveryMenuShortcutReachesItsItemFromACellBeingEdited) {
    // The key goes where the window system sends it: to the editor that has the focus, which is
    // asked first whether it takes the key for itself (a line editor would take Ctrl+X, Ctrl+C,
    // Ctrl+V and Ctrl+A) before the menu's shortcut is looked for.
    const int keys = forEachMenuKey([this](QAction* a, QKeyCombination key) {
        QLineEdit* editor = startEdit();
        ASSERT_NE(editor, nullptr);
        QSignalSpy spy(a, &QAction::triggered);
        QTest::keyClick(editor, key.key(), key.keyboardModifiers());
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(editor->text(), "a");
        QTest::keyClick(editor, Qt::Key_Escape);
    });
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

TEST_F(GridShortcutsTest, AKeyOfADisabledItemNeverLandsInACellBeingEdited) {
    // With Delete Table(s) and Paste off, Ctrl+X and Ctrl+V do nothing in the editor either: they
    // neither cut its text nor paste the clipboard into it, and the cell keeps its value.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    main->menuItem("mnuFileDeleteTable")->setEnabled(false);
    main->menuItem("mnuEditPaste")->setEnabled(false);
    QLineEdit* editor = startEdit();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "a");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "a");
    // Keys that are no menu's still edit.
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_EQ(editor->text(), "b");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(cell(), "a");
}

TEST_F(GridShortcutsTest, AMenuKeyWhoseItemIsOffStartsNoEdit) {
    // F2 is the key of Open Graph / Picture Database Table, and a grid's key for editing a cell too:
    // with the item off it does nothing, as Ctrl+T does.
    main->menuItem("mnuFileGraphDB")->setEnabled(false);
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_FALSE(editing());
    EXPECT_EQ(cell(), "a");
}
