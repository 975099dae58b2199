/*
 * Gives each test a new database file in a folder of its own, along with helpers to build, fill
 * and read tables through the DAO layer. SetUp creates and opens the file, the helpers work on the
 * shared handle db_, and TearDown closes it. A table must be made before rows go into it, and a
 * recordset opened before a reopen belongs to the closed handle.
 */
#pragma once

#include "AppErrorOf.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/QueryDef.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "vb/AppError.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// A fresh database in a temporary folder, for each test.
class DaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("test.mdb"));
        db_ = ws()->CreateDatabase(path_, QString::fromLatin1(dao::dbLangGeneral));
    }
    void TearDown() override {
        // Also runs when SetUp failed or the test closed or reset db_ itself, hence both checks.
        if (db_ && db_->IsOpen()) db_->Close();
    }
    static std::shared_ptr<dao::Workspace> ws() { return dao::DBEngine::Workspaces(0); }
    QString file(const QString& leaf) const { return dir_.filePath(leaf); }
    // Reopens the file, so what a test checks comes from the file and not from memory.
    void reopen() {
        db_->Close();
        db_ = ws()->OpenDatabase(path_);
    }
    // A table of the given fields (name, type) made through TableDefs.
    void makeTable(const QString& name, const std::vector<std::pair<QString, int>>& fields,
                   bool observation = false) {
        auto td = db_->CreateTableDef(name);
        // The counter goes in first, so a single field x then has index 1 instead of 0.
        if (observation) {
            auto f = td->CreateField(QStringLiteral("Observation"), dao::dbLong);
            f->SetAttributes(dao::dbAutoIncrField);
            td->Fields().Append(f);
        }
        for (const auto& [n, t] : fields) {
            auto f = td->CreateField(n, t);
            if (t == dao::dbText || t == dao::dbMemo) f->SetAllowZeroLength(true);
            td->Fields().Append(f);
        }
        db_->TableDefs().Append(td);
    }
    void addRow(const QString& table, const std::vector<std::pair<QString, vb::Variant>>& values) {
        auto rs = db_->OpenRecordset(table);
        rs->AddNew();
        for (const auto& [n, v] : values) rs->SetValue(n, v);
        rs->Update();
        rs->Close();
    }
    // The values of one column in recordset order.
    static std::vector<vb::Variant> column(const std::shared_ptr<dao::Recordset>& rs, const QString& field) {
        std::vector<vb::Variant> out;
        // In DAO, MoveFirst on an empty recordset raises an error, so an empty result returns
        // early.
        if (rs->RecordCount() == 0) return out;
        rs->MoveFirst();
        while (!rs->Eof()) {
            out.push_back(rs->Value(field));
            rs->MoveNext();
        }
        return out;
    }

    // Declared before db_ and so destroyed after it: the folder is removed once the fixture's
    // handle is gone.
    QTemporaryDir dir_;
    QString path_;
    std::shared_ptr<dao::Database> db_;
};
