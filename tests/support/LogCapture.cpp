/*
 * Puts its own Qt message handler in place for the life of one object, records each message, then
 * hands it to the handler that was there before. Qt calls a plain function with no object
 * attached, so the static handle() finds its object through current().
 */
#include "LogCapture.h"

#include <QRegularExpression>

namespace testing_support {

namespace {
LogCapture*& current() {
    static LogCapture* c = nullptr;
    return c;
}
} // namespace

LogCapture::LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handle)) {
    current() = this;
}

LogCapture::~LogCapture() {
    current() = nullptr;
    qInstallMessageHandler(previous_);
}

QStringList LogCapture::errors() const {
    // Matches the whole word in any case: "Error 5" counts, "errors" does not.
    static const QRegularExpression error(QStringLiteral("\\berror\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return lines_.filter(error);
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    LogCapture* c = current();
    c->lines_.append(QString::fromUtf8(context.category ? context.category : "default") +
                     QStringLiteral(": ") + text);
    if (c->previous_) c->previous_(type, context, text);
}

} // namespace testing_support
