#pragma once

namespace data {

class frmDataGrid;

// Opens a new grid window on the current source: captioned CurrentSource (or GridRecordSource when
// that is empty), shown, and so the active child with its activation run. With IsNewTable -1 the
// source is also added to the tables list and chosen there. Any error ends it silently.
void LoadNewDoc();

// The grid window LoadNewDoc made last (nullptr once it closed).
frmDataGrid* DataGridForm();

} // namespace data
