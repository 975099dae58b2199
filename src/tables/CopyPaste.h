#pragma once

#include "vb/Variant.h"

#include <vector>

namespace tables {

// Edit > Copy and Edit > Paste. Copy in a grid window takes the selected columns with all their rows
// into the copy buffer (with no column selected, the current cell's selected text onto the
// clipboard); in a graph, text or picture window it puts the graph, the selected text or the picture
// on the clipboard. Paste writes the buffer into the active table grid from its first selected
// column, appending rows where the table is shorter.
void Copy();
void Paste();

// The copied columns, row by row; empty after a completed paste.
using CopyRows = std::vector<std::vector<vb::Variant>>;
CopyRows& CopyBuffer();
// -1 while the last Copy was the text of a cell.
int& CopyAsText();

} // namespace tables
