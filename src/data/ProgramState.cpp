/*
 * Holds one shared state, built on first use; Reset overwrites it in place, so references to it
 * stay valid.
 */
#include "data/ProgramState.h"

#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

namespace data {

ProgramState& State() {
    static ProgramState state;
    return state;
}

void ProgramState::Reset() {
    State() = ProgramState();
}

} // namespace data
