#pragma once

#include "graphs/GraphRequest.h"

#include <QString>
#include <vector>

namespace app {

// Whether a Graph command lets the user choose a Z variable, and whether it must.
enum class ZList { None, Optional, Required };

// One Graph command: its menu item, its toolbar button and what it does after the variables dialog.
// The menu, both toolbars and their keys are all made from this one table.
struct GraphCommand {
    const char* menuItem; // the item's given name
    const char* caption;  // the menu caption
    const char* toolbar;  // "tbToolBar" or "Toolbar1"
    int slot;             // place on that toolbar, from 0
    const char* key;      // the button's key, compared case-sensitively
    const char* tooltip;
    const char* icon;
    graphs::GraphKind kind; // its word is stored in GraphKind; None leaves GraphKind as it is
    bool reset;             // ResetBooleans runs first
    ZList z;                // the Z list is enabled while the command runs
    bool kindBeforeDialog;  // GraphKind is stored before the variables dialog is shown
    bool dataBound;         // the data-bound line's own sequence instead of the common one
    void (*route)(const graphs::GraphRequest&); // what draws the graph once the variables are chosen
};

// The 23 Graph commands, in menu order.
const std::vector<GraphCommand>& GraphCommands();
// The command of a toolbar button; nullptr for a key no command has.
const GraphCommand* GraphCommandForKey(const char* toolbar, const QString& key);

} // namespace app
