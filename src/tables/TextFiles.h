#pragma once

namespace ui {
class CommonDialog;
}

namespace tables {

// Import Text File To DB Table: the file is chosen and shown in a text window, the delimiter dialog
// previews it, and the new-table dialog names the table and its fields and makes and fills it.
void ImportTextFile(ui::CommonDialog& dialog);

// Save Data To Text File: the current table or query written as delimited text, one line per record
// ended by CR LF, in UTF-8, numbers with "." as the decimal point and Null as nothing. A worksheet
// (Excel mode) is refused.
void SaveDataToTextFile(ui::CommonDialog& dialog);

} // namespace tables
