#pragma once

#include <QLabel>
#include <QList>
#include <QStatusBar>
#include <QTimer>

namespace app {

// The main window's status bar: a text panel ("Status" at start, where graph windows write their
// size), then the current date and the current time, kept up to date by the bar itself.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Panels are counted from 1, as the program names them.
    int PanelCount() const { return int(panels_.size()); }
    QLabel* Panel(int index) const;
    QString PanelText(int index) const;
    void setPanelText(int index, const QString& text);

    // Rewrites the date and time panels now.
    void updateClock();

Q_SIGNALS:
    void PanelDblClick(int panelIndex);
    void MouseMove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QList<QLabel*> panels_;
    QTimer clock_;
};

} // namespace app
