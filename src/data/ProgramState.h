#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

namespace dao {
class Database;
class Recordset;
class Workspace;
} // namespace dao

namespace data {

// The program-wide variables: the open database, the current source and the objects opened last,
// which every command reads to reopen its data. They start empty (texts empty, flags 0, no objects)
// and live for the whole run. Flags are -1 on and 0 off.
//
// The overlay and row-range variables (OverlayMode, LimitRows, FirstXRow, ...) live in
// RowRangeState; the main window is reached through data::MainWindow::Current() (MainWindow.h).
struct ProgramState {
    // The open database and the current source.
    QString DatabasePath;     // the open Access database, or in Excel mode the workbook
    QString CurrentSource;    // the current table, saved query or worksheet
    int16_t IsQuery = 0;      // the current source is a query
    QString QuerySql;         // its SQL text
    QString GridRecordSource; // what the next grid window opens when IsQuery is 0
    int16_t IsNewTable = 0;   // the next CreateNewTable builds a new table

    // The objects opened last by OpenRecordSource and the dialogs.
    std::shared_ptr<dao::Workspace> CurrentWorkspace;
    std::shared_ptr<dao::Database> CurrentDatabase;
    std::shared_ptr<dao::Recordset> CurrentRecordset;

    // Excel mode's connect strings: "Excel 8.0;HDR=NO;" and "Excel 8.0;".
    QString ExcelConnect;
    QString ExcelVersion;

    int16_t SortByZX = 0;            // the next OpenRecordSource sorts by the Z then the X variable
    int16_t GridJustClosed = 0;      // a grid window closed and no other has loaded since
    int16_t SuppressListRefresh = 0; // an edit, transform, graph build or row pick runs
    int16_t EditInProgress = 0;      // a column or row edit closes and reopens the grid window
    int16_t UseMetric = 0;           // graph sizes in centimetres

    // Windows made last by the factories.
    QPointer<QWidget> DataGridForm;
    QPointer<QWidget> LastGraphForm;
    QPointer<QWidget> Last3DGraphForm;
    int16_t PicFormIndex = 0; // index among the open forms of the picture window loaded last

    // The graph request and the graph being built.
    QString GraphKind;
    int16_t DataBoundMode = 0;
    QString XVar;
    QStringList YVars;
    QString ZVar;
    int16_t NumRecords = 0;
    QString NewGraphNumber;
    QString CurrentGraphNumber;
    int16_t OpeningStoredGraph = 0;
    int16_t EquationOnly = 0; // a point click asks for the regression equation of a drawn graph

    // The picture row handed to a data-bound picture window.
    int16_t PicRecordID = 0;
    QString PicDbPath;
    QString PicTable;

    // The delimited-text import and export.
    QString FieldDelimiter;
    int16_t DelimiterCancelled = 0;
    int16_t TextExportMode = 0;
    int16_t TextImportMode = 0;
    QString TextFilePath;

    // The names selected in the Z and X lists of the variables dialog, which sets these when it
    // loads; unset, they give "".
    std::function<QString()> SelectedZName;
    std::function<QString()> SelectedXName;

    // Back to the start values (tests, and a new start of the program).
    static void Reset();
};

// The one set of program-wide variables.
ProgramState& State();

} // namespace data
