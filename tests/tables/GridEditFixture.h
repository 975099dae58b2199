// The table fixture with what the commands that edit a table's grid window need: a table opened in
// its grid window, the active grid, a column's values as stored.
#pragma once

#include "TablesFixture.h"
#include "data/frmDataGrid.h"

namespace tables_test {

class GridEditFixture : public TablesFixture {
protected:
    data::frmDataGrid* openTable(const QString& table) {
        main->cmbTables().setText(table);
        return grid();
    }
    data::frmDataGrid* grid() const { return qobject_cast<data::frmDataGrid*>(main->host().activeChild()); }
    // A field's values in the table's stored order; "" for Null.
    QStringList column(const QString& table, const QString& field) const {
        QStringList out;
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        auto rs = db->OpenRecordset(table, dao::dbOpenTable);
        while (!rs->Eof()) {
            const vb::Variant v = rs->Value(field);
            out << (v.isNull() ? QString() : v.toString());
            rs->MoveNext();
        }
        return out;
    }
};

} // namespace tables_test
