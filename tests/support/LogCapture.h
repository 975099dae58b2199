#pragma once

#include <QStringList>
#include <QtMessageHandler>

namespace testing_support {

// Collects what the program logs while it lives (and still passes it on to the usual output), so
// that a test can tell a routine path, which logs no error, from a failure that was only logged.
// One at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every message so far, as "category: text".
    const QStringList& lines() const { return lines_; }
    // The messages that report an error ("… : error N …").
    QStringList errors() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    QStringList lines_;
    QtMessageHandler previous_;
};

} // namespace testing_support
