#include "tables/CopyPaste.h"

#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/MainWindow.h"
#include "data/PictureBox.h"
#include "data/PictureWindow.h"
#include "data/ProgramState.h"
#include "data/StdPicture.h"
#include "data/frmDataGrid.h"
#include "data/frmDocument2.h"
#include "tables/EditTable.h"
#include "ui/Clipboard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/ScopeExit.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextEdit>

namespace tables {

namespace {

using data::frmDataGrid;

void enablePaste() {
    if (data::MainWindow* main = data::MainWindow::Current())
        main->enableCommand(data::Command::EditPaste, true);
}

forms::Form* activeWindow() {
    data::MainWindow* main = data::MainWindow::Current();
    return main ? main->activeChild() : nullptr;
}

// The selected columns of a grid window's source, every row, read from a recordset of the copy's
// own that is closed again: the table is not left in use for the commands that follow.
CopyRows readColumns(const frmDataGrid& grid, int first, int last) {
    const data::ProgramState& s = data::State();
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(s.DatabasePath);
    const vb::ScopeExit closeDb([&] {
        if (db->IsOpen()) db->Close();
    });
    std::shared_ptr<dao::Recordset> rs = grid.IsQueryGrid() == -1
                                             ? db->OpenRecordsetSql(s.QuerySql)
                                             : db->OpenRecordset(grid.caption(), dao::dbOpenTable);
    const vb::ScopeExit closeRs([&] {
        if (rs->IsOpen()) rs->Close();
    });
    if (last >= rs->Fields().Count()) throw vb::AppError(3265);
    CopyRows rows;
    rs->MoveFirst(); // a source without records raises 3021
    while (!rs->Eof()) {
        std::vector<vb::Variant> row;
        row.reserve(size_t(last - first + 1));
        for (int c = first; c <= last; ++c) row.push_back(rs->Value(c));
        rows.push_back(std::move(row));
        rs->MoveNext();
    }
    return rows;
}

void copyGrid(frmDataGrid& grid) {
    const data::DataGrid& view = grid.grdDataGrid();
    if (view.SelStartCol() < 0) {
        CopyAsText() = -1;
        ui::Clipboard::Clear();
        ui::Clipboard::SetText(view.SelText());
        enablePaste();
        return;
    }
    CopyBuffer() = readColumns(grid, view.SelStartCol(), view.SelEndCol());
    enablePaste();
}

// The graph as the chart writes it to a metafile, read back from a private temporary folder and
// deleted with it; empty when the chart cannot write one, so the picture alone goes on the clipboard.
QByteArray graphMetafile(chart::ChartControl& graph) {
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString path = dir.filePath(QStringLiteral("TempGraf.wmf"));
    try {
        graph.setDrawMode(2);
        graph.setImageFile(path);
        graph.setDrawMode(6);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcTables(), "graphMetafile", e);
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void copyWindow(forms::Form& window) {
    const QString& kind = window.name();
    if (auto* grid = qobject_cast<frmDataGrid*>(&window)) {
        copyGrid(*grid);
    } else if (kind == QLatin1String("frmGraph") || kind == QLatin1String("frmGraph2") ||
               kind == QLatin1String("frmgraph3d")) {
        if (auto* graph = window.findChild<chart::ChartControl*>(QStringLiteral("graph"))) {
            ui::Clipboard::Clear();
            ui::Clipboard::SetPicture(graph->grab().toImage(), graphMetafile(*graph));
        }
    } else if (auto* text = qobject_cast<data::frmDocument2*>(&window)) {
        ui::Clipboard::SetText(
            text->txtDocument()->textCursor().selectedText().replace(QChar(0x2029), u'\n'));
    } else if (auto* picture = qobject_cast<data::PictureWindow*>(&window)) {
        // A picture-file window shows its file as it was read; a picture-record window its row's.
        ui::Clipboard::Clear();
        ui::Clipboard::SetImage(picture->Picture1()->Picture().image());
    }
}

// The buffer written into the table from the target column on; rows are appended where the table is
// shorter. Nothing runs between the writes: no click or command can move the target meanwhile.
void writeColumns(const QString& table, int target, const CopyRows& rows) {
    const data::ProgramState& s = data::State();
    auto ws = dao::DBEngine::Workspaces(0);
    auto db = ws->OpenDatabase(s.DatabasePath);
    const vb::ScopeExit closeDb([&] {
        if (db->IsOpen()) db->Close();
    });
    auto rs = db->OpenRecordset(table, dao::dbOpenTable);
    const vb::ScopeExit closeRs([&] {
        if (rs->IsOpen()) rs->Close();
    });
    const int width = int(rows.front().size());
    const int fields = rs->Fields().Count();
    if (target + width > fields) {
        ui::MsgBox(QStringLiteral(
                       "To paste the copied column(s), select the first column to receive the copied data."),
                   ui::vbOKOnly, QStringLiteral("Select Column!"));
        throw vb::AppError(0); // handled: the buffer stays for another try
    }
    long long have = rs->RecordCount();
    size_t written = 0;
    ws->BeginTrans();
    try {
        for (; have < (long long)rows.size(); ++have) {
            rs->AddNew();
            rs->Update();
        }
        rs->MoveFirst();
        for (const auto& row : rows) {
            rs->Edit();
            for (int c = 0; c < width; ++c) {
                try {
                    rs->SetValue(target + c, row[size_t(c)]);
                } catch (const vb::AppError& e) {
                    rs->CancelUpdate();
                    throw vb::AppError(
                        e.number(), QStringLiteral("Row %1 could not be pasted into the field \"%2\": %3\n\n"
                                                   "The %4 row(s) before it were pasted.")
                                        .arg(written + 1)
                                        .arg(rs->Fields(target + c)->Name(), e.description())
                                        .arg(written));
                }
            }
            rs->Update();
            ++written;
            rs->MoveNext();
        }
    } catch (...) {
        // What was written stays: the rows before the refused value are kept.
        ws->CommitTrans();
        throw;
    }
    ws->CommitTrans();
}

} // namespace

CopyRows& CopyBuffer() {
    static CopyRows rows;
    return rows;
}

int& CopyAsText() {
    static int flag = 0;
    return flag;
}

void Copy() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const vb::ScopeExit pointer([] { QApplication::restoreOverrideCursor(); });
    CopyAsText() = 0;
    forms::Form* window = activeWindow();
    if (!window) return;
    try {
        copyWindow(*window);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcTables(), "Copy", e);
        ui::MsgBox(QStringLiteral("An Unknown error occured!"), ui::vbOKOnly,
                   QStringLiteral("Unknown Error"));
    }
}

void Paste() {
    forms::Form* window = activeWindow();
    if (!window) return;
    auto* grid = qobject_cast<frmDataGrid*>(window);
    if (!grid) {
        if (auto* picture = qobject_cast<data::PictureWindow*>(window)) {
            const QImage image = ui::Clipboard::GetImage();
            if (!image.isNull()) picture->Picture1()->setPicture(data::StdPicture::fromImage(image));
        }
        CopyBuffer().clear();
        return;
    }
    if (CopyAsText() == -1) {
        grid->grdDataGrid().setSelText(ui::Clipboard::GetText());
        CopyBuffer().clear();
        return;
    }
    if (CopyBuffer().empty()) return;
    if (RefuseUnchangeableTable()) return;
    const int target = grid->grdDataGrid().SelStartCol();
    if (target < 0) {
        ui::MsgBox(QStringLiteral(
                       "To paste the copied column(s), select the first column to receive the copied data."),
                   ui::vbOKOnly, QStringLiteral("Select Column!"));
        return;
    }
    const QString table = grid->caption();
    QPointer<frmDataGrid> held(grid);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const vb::ScopeExit pointer([] { QApplication::restoreOverrideCursor(); });
    // The window lets go of the table while it is written, and shows it afresh afterwards.
    grid->Data1().setRecordset(nullptr);
    try {
        writeColumns(table, target, CopyBuffer());
        CopyBuffer().clear();
    } catch (const vb::AppError& e) {
        if (e.number() != 0) ui::ShowError(lcTables(), "Paste", e);
    }
    RebindGrid(held, table);
}

} // namespace tables
