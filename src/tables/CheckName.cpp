#include "tables/CheckName.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "tables/frmNewTableName.h"
#include "vb/AppError.h"

#include <algorithm>
#include <string_view>

namespace tables {

namespace {} // namespace

void CheckSingleName(const QString& name) {
    using namespace vb::err;
    if (name.isEmpty()) throw vb::AppError(ErrEmptyName);
    if (name.front() == u' ') throw vb::AppError(ErrLeadingBlank);
    for (const char c : std::string_view(IllegalNameChars))
        if (name.contains(QLatin1Char(c))) throw vb::AppError(ErrIllegalChars);
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 32; }))
        throw vb::AppError(ErrControlChars);
}

namespace {

// Whether the open database already has a table of exactly that name; the engine's own and the
// picture tables count too.
bool tableExists(const QString& name) {
    data::ProgramState& s = data::State();
    s.CurrentWorkspace = dao::DBEngine::Workspaces(0);
    s.CurrentDatabase = s.CurrentWorkspace->OpenDatabase(s.DatabasePath);
    for (const auto& table : s.CurrentDatabase->TableDefs())
        if (table->Name() == name) return true;
    s.CurrentDatabase->Close();
    return false;
}

} // namespace

void CheckName(const QString& name, const QStringList& fieldNames) {
    using namespace vb::err;
    CheckSingleName(name);
    if (name == data::State().CurrentSource) {
        if (fieldNames.contains(name, Qt::CaseSensitive)) throw vb::AppError(ErrFieldNamedAsTable);
        if (tableExists(name)) throw vb::AppError(ErrTableExists);
        return;
    }
    // The engine keeps field names apart without regard to case, so two boxes that differ only in
    // case would make the same field: they are refused here, where the message can say why.
    const auto same = std::count_if(fieldNames.begin(), fieldNames.end(), [&](const QString& box) {
        return box.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (same >= 2) throw vb::AppError(ErrSameFieldNames);
}

void CheckName(const QString& name) {
    CheckName(name, frmNewTableName::LoadedFieldNames());
}

} // namespace tables
