/*
 * Hands out one workspace, built on the first call and shared by later callers.
 */
#include "dao/DBEngine.h"

#include "dao/JetError.h"
#include "dao/Workspace.h"

namespace dao {

std::shared_ptr<Workspace> DBEngine::Workspaces(int index) {
    static const auto workspace = std::make_shared<Workspace>();
    if (index != 0) Raise(jet::ItemNotFound);
    return workspace;
}

} // namespace dao
