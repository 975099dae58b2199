#include "ui/Progress.h"

#include "forms/Modal.h"
#include "ui/DialogPlacement.h"

#include <QProgressDialog>
#include <algorithm>

namespace ui {

namespace {

ProgressBackend*& installed() {
    static ProgressBackend* b = nullptr;
    return b;
}

constexpr int kSteps = 1000;

} // namespace

Progress::Progress(QString title, QString label) : title_(std::move(title)), label_(std::move(label)) {}

Progress::~Progress() = default;

bool Progress::Continue(qint64 done, qint64 total) {
    if (ProgressBackend* b = installed()) return b->progress(title_, label_, done, total);
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(label_, QStringLiteral("Cancel"), 0, kSteps);
        dialog_->setObjectName(QStringLiteral("Progress"));
        dialog_->setWindowTitle(title_);
        dialog_->setMinimumDuration(500);
        placeOverActiveWindow(*dialog_);
    }
    // A modal progress dialog lets events run as it shows its value: a window closed meanwhile must
    // outlive the work that asked.
    const forms::YieldScope yielding;
    if (!dialog_->wasCanceled())
        dialog_->setValue(total > 0 ? int(std::clamp<qint64>(done * kSteps / total, 0, kSteps - 1)) : 0);
    return !dialog_->wasCanceled();
}

void setProgressBackend(ProgressBackend* backend) {
    installed() = backend;
}

ProgressBackend* progressBackend() {
    return installed();
}

} // namespace ui
