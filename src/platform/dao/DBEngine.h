#pragma once

#include <memory>

namespace dao {

class Workspace;

// The database engine: its one workspace, Workspaces(0).
class DBEngine {
public:
    // 3265 for any index but 0.
    static std::shared_ptr<Workspace> Workspaces(int index);
};

} // namespace dao
