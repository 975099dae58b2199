#pragma once

#include <QString>

namespace data {

// The X, Y and Z lists of the variables dialog always hold the field names of the current source,
// in field order, the same names in each. While an overlay's Y rows are picked apart (OverlayMode
// and SeparateYRows both -1) ClearVariableLists and FillVariableLists leave them as they are.

// Lets pending window events run, then empties the three lists.
void ClearVariableLists();
// Adds the field names of the active child window (a grid window) to the three lists, without
// emptying them; with any other active window, or none, it adds nothing and says nothing.
void FillVariableLists();
// Run by an activated graph window: its source (its caption) becomes the current source again, the
// tables list follows it, and the lists are refilled from the grid window that shows that source.
void SyncGraphVariables();
// The same for a graph window whose source is not its caption (the data-bound line is captioned with
// a field's name).
void SyncGraphVariables(const QString& source);

} // namespace data
