/*
 * Loads a question into the shared dialog, shows it, and turns a cancel into an empty path.
 */
#include "ui/AskFile.h"

#include "ui/CommonDialog.h"

namespace ui {

namespace {

void setUp(CommonDialog& dialog, const FileQuestion& question) {
    dialog.FileName.clear();
    dialog.DialogTitle = question.title;
    dialog.Filter = question.filter;
    // Answered() knows a cancel only by the error it raises.
    dialog.CancelError = true;
    if (question.defaultExt) dialog.DefaultExt = *question.defaultExt;
    if (question.flags) dialog.Flags = *question.flags;
}

} // namespace

QString AskOpenFile(CommonDialog& dialog, const FileQuestion& question) {
    setUp(dialog, question);
    return Answered([&] { dialog.ShowOpen(); }) ? dialog.FileName : QString();
}

QString AskSaveFile(CommonDialog& dialog, const FileQuestion& question) {
    setUp(dialog, question);
    // Set here because setUp() leaves the flags of the dialog's previous use in place.
    if (!question.flags) dialog.Flags = cdlOFNOverwritePrompt | cdlOFNHideReadOnly;
    return Answered([&] { dialog.ShowSave(); }) ? dialog.FileName : QString();
}

} // namespace ui
