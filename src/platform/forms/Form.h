#pragma once

#include <QAbstractButton>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;

namespace forms {

class MdiHost;

// Why a form is being unloaded, as the QueryUnload handler is told.
enum UnloadMode {
    vbFormControlMenu = 0,
    vbFormCode = 1,
    vbAppWindows = 2,
    vbAppTaskManager = 3,
    vbFormMDIForm = 4
};

// How a modal showing of a form ended: Accepted when one of its handlers took the choice
// (acceptModal), Cancelled for every other way it hid or unloaded.
enum class ModalResult { Cancelled, Accepted };

// Base of every window and dialog. A form is created unloaded; load() runs its Load handler once,
// before the creator's first setting takes effect (every public setter loads first). unload() runs
// QueryUnload and Unload and destroys the widget, so the next use of the form comes back with its
// design defaults; hide() keeps the state. Controls carry their given names as objectName.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& formName, QWidget* parent = nullptr);
    ~Form() override;

    const QString& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    bool isUnloading() const { return unloading_ || unloaded_; }

    void load();
    // Runs QueryUnload then Unload; false when a handler cancelled. The widget is destroyed later,
    // once control returns to the event loop.
    bool unload(int mode = vbFormCode);
    // Asks the form whether it may close (its QueryUnload) without closing it, so that a parent can
    // ask every child before it closes any. The next unload() does not ask again; a close that was
    // cancelled elsewhere forgets the answer with forgetQueryUnload().
    bool queryUnload(int mode);
    void forgetQueryUnload() { asked_ = false; }

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& text);

    // Show as a normal window (top level) or, once added to an MDI host, as its child.
    void showForm();
    void hideForm();
    // Ends a modal showing with the choice taken: the form hides and showModal returns Accepted.
    void acceptModal();
    // What the form's last modal showing ended with; showModal sets Cancelled before it shows it.
    ModalResult modalResult() const { return modalResult_; }
    void setModalResult(ModalResult r) { modalResult_ = r; }

    bool isMdiChild() const;
    MdiHost* host() const;
    QMdiSubWindow* subWindow() const { return subWindow_; }

    // A dialog's fixed border without control box, minimize or maximize buttons, kept off the task bar.
    void setFixedDialogBorder();
    // Sizes the form to its layout and centres it on the screen: top = (screen height - height) / 2,
    // left = (screen width - width) / 2.
    void centreOnScreen();

    // The button that Escape presses (a dialog's Exit or Cancel); none means Escape does nothing.
    void setEscapeButton(QAbstractButton* b) { escapeButton_ = b; }
    // A command button of the form under its control name. The default one answers Enter; the
    // others never take Enter over from it.
    QPushButton* commandButton(const QString& controlName, const QString& caption, bool isDefault);

    template <typename T> T* control(const QString& controlName) const { return findChild<T*>(controlName); }

Q_SIGNALS:
    void hidden();
    void unloaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int& cancel, int unloadMode) {
        (void)cancel;
        (void)unloadMode;
    }
    virtual void Form_Unload(int& cancel) { (void)cancel; }
    virtual void Form_Resize() {}

    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class MdiHost;
    QString name_;
    bool loaded_ = false;
    bool unloading_ = false;
    bool unloaded_ = false;
    bool asked_ = false;
    ModalResult modalResult_ = ModalResult::Cancelled;
    // The host may go before its children when the MDI parent is torn down.
    QPointer<QObject> host_;
    QPointer<QMdiSubWindow> subWindow_;
    QPointer<QAbstractButton> escapeButton_;
};

} // namespace forms
