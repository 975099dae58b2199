#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QProgressDialog;

namespace ui {

// Where the progress of long work goes: Qt's progress dialog in the program, a script in tests.
class ProgressBackend {
public:
    virtual ~ProgressBackend() = default;
    // `done` of `total` of the work titled `title` is done; false when the user cancelled.
    virtual bool progress(const QString& title, const QString& label, qint64 done, qint64 total) = 0;
};

// A cancellable progress dialog over long work. It appears only once the work has run a while,
// modal to the whole program, and goes when the object does.
class Progress {
public:
    Progress(QString title, QString label);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Tells how far the work is and lets the dialog's events run; false once the user cancelled.
    bool Continue(qint64 done, qint64 total);

private:
    QString title_;
    QString label_;
    std::unique_ptr<QProgressDialog> dialog_;
};

// nullptr restores Qt's dialog. The caller keeps ownership.
void setProgressBackend(ProgressBackend* backend);
ProgressBackend* progressBackend();

} // namespace ui
