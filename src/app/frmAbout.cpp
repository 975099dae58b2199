/*
 * Lays out the about box, fills in its texts on load and starts the System Information tool on
 * request. The constructor makes the controls; Form_Load writes the texts, then fixes the size
 * around them and places the box. StartSysInfo asks GetKeyValue for a full program path first and
 * for a folder second, and falls back to a message when neither leads to a started program.
 */
#include "app/frmAbout.h"

#include "app/App.h"
#include "app/Icons.h"
#include "app/ProgramLauncher.h"
#include "app/frmMain.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/Numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace app {

const QString frmAbout::kSysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString frmAbout::kSysInfoValue = QStringLiteral("PATH");
const QString frmAbout::kSysInfoFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString frmAbout::kSysInfoFolderValue = QStringLiteral("MSINFO");

namespace {
// At 96 dots per inch 15 twips make a pixel, so 480 twips give 32. The added half rounds to the
// nearest pixel, since the conversion to int only cuts off.
int twips(const QWidget* w, double t) {
    return int(vb::TwipsToPixels(t, w->logicalDpiX()) + 0.5);
}
QLabel* colouredLabel(QWidget* parent, const QString& name, const QColor& colour) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // Shows the text as it is; the default setting would guess whether it is rich text and could
    // read parts of it as markup.
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}
} // namespace

frmAbout::frmAbout() : Form(QStringLiteral("frmAbout")) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(Icons::programIcon());

    picIcon_ = new QLabel(this);
    picIcon_->setObjectName(QStringLiteral("picIcon"));
    picIcon_->setPixmap(
        Icons::picture(QStringLiteral(":/icons/program.svg"), QSize(32, 32), devicePixelRatioF()));
    picIcon_->setFixedSize(twips(this, 480), twips(this, 480));
    picIcon_->setAlignment(Qt::AlignCenter);

    lblTitle_ = colouredLabel(this, QStringLiteral("lblTitle"), QColor(0x80, 0, 0));
    QFont tf = lblTitle_->font();
    tf.setPointSize(12);
    tf.setBold(true);
    tf.setItalic(true);
    lblTitle_->setFont(tf);
    lblVersion_ = colouredLabel(this, QStringLiteral("lblVersion"), QColor(0, 0, 0x80));
    lblDescription_ = colouredLabel(this, QStringLiteral("lblDescription"), QColor(Qt::black));
    lblDescription_->setWordWrap(true);
    lblDescription_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDisclaimer_ = colouredLabel(this, QStringLiteral("lblDisclaimer"), QColor(Qt::black));
    lblDisclaimer_->setWordWrap(true);
    QFont small = lblDisclaimer_->font();
    // Nine tenths of the normal size: 10 points become 9.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    lblDisclaimer_->setFont(small);

    cmdOK_ = commandButton(QStringLiteral("cmdOK"), QStringLiteral("OK"), true);
    cmdOK_->setAutoDefault(true);
    cmdSysInfo_ = commandButton(QStringLiteral("cmdSysInfo"), QStringLiteral("&System Info..."), false);
    const int buttonWidth = twips(this, 1260);
    cmdOK_->setMinimumWidth(buttonWidth);
    cmdSysInfo_->setMinimumWidth(buttonWidth);
    // Enter and Escape both close the box, as its only choice is to close it.
    setEscapeButton(cmdOK_);
    connect(cmdOK_, &QPushButton::clicked, this, ui::Guarded([this] { cmdOK_Click(); }));
    connect(cmdSysInfo_, &QPushButton::clicked, this, ui::Guarded([this] { cmdSysInfo_Click(); }));

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Line1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(twips(this, 360));
    // The icon spans the three text rows, and the stretch given to the last row below hands spare
    // height to the description.
    top->addWidget(picIcon_, 0, 0, 3, 1, Qt::AlignTop);
    top->addWidget(lblTitle_, 0, 1);
    top->addWidget(lblVersion_, 1, 1);
    top->addWidget(lblDescription_, 2, 1);
    top->setRowStretch(2, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdSysInfo_);
    buttons->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblDisclaimer_, 1, Qt::AlignTop);
    bottom->addSpacing(twips(this, 240));
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(this, 240), twips(this, 240), twips(this, 225), twips(this, 180));
    layout->addLayout(top, 1);
    layout->addWidget(separator);
    layout->addLayout(bottom);
    // A lower limit for the adjustSize call in Form_Load: 382 by 237 pixels at 96 dots per inch.
    setMinimumSize(twips(this, 5730), twips(this, 3555));
}

void frmAbout::Form_Load() {
    setCaption(QStringLiteral("About ") + App::Title());
    lblVersion_->setText(
        QStringLiteral("Version %1.%2.%3").arg(App::Major()).arg(App::Minor()).arg(App::Revision()));
    lblTitle_->setText(App::Title() + QStringLiteral(" by QV Software"));
    lblDescription_->setText(QStringLiteral("32 Bit Data Graphics Software for Windows\n\n"
                                            "QV Software\n"
                                            "Tessary Graph Development\n"
                                            "Data Graphics Division\n"
                                            "support@tessary-graph.example"));
    lblDisclaimer_->setText(QStringLiteral("Copyright \u00a9 QV Software. All rights reserved.\n"
                                           "This program is provided as is, without any warranty."));
    // Must follow the texts, as the size is computed from them; the result is then frozen.
    adjustSize();
    setFixedSize(size());
    // Centred over the main window, or on the screen when there is none.
    QRect over =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    if (frmMain* main = MainForm(); main && main->isVisible()) over = main->frameGeometry();
    // The box's own centre is taken off the target's centre to get its top left corner: a 400 by
    // 300 box on a 1920 by 1080 area goes to 959 - 199 = 760 and 539 - 149 = 390. Without a screen
    // or a visible main window the position is left alone.
    if (over.isValid()) move(over.center() - rect().center());
}

void frmAbout::paintEvent(QPaintEvent* e) {
    // The background picture: a soft wash behind the texts.
    QPainter p(this);
    const QPixmap bg =
        Icons::picture(QStringLiteral(":/pictures/about-background.svg"), size(), devicePixelRatioF());
    // A missing picture comes back null, and the plain window colour takes its place.
    if (!bg.isNull())
        p.drawPixmap(0, 0, bg);
    else
        p.fillRect(rect(), palette().window());
    Form::paintEvent(e);
}

void frmAbout::cmdOK_Click() {
    unload();
}

void frmAbout::cmdSysInfo_Click() {
    StartSysInfo();
}

// The folder is looked up only when the full path could not be read. A path that was read but
// fails to start goes straight to the message.
void frmAbout::StartSysInfo() {
    QString path;
    if (GetKeyValue(settings::HKEY_LOCAL_MACHINE, kSysInfoKey, kSysInfoValue, path)) {
        if (ProgramLauncher::Start(path)) return;
    } else if (GetKeyValue(settings::HKEY_LOCAL_MACHINE, kSysInfoFolderKey, kSysInfoFolderValue, path)) {
        // The folder value lacks the program's name, so it is added here, and the file must exist
        // before a start is tried.
        const QString tool = QDir(path).filePath(QStringLiteral("MSINFO32.EXE"));
        if (QFileInfo(tool).isFile() && ProgramLauncher::Start(tool)) return;
    }
    ui::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), ui::vbOKOnly);
}

// Clears result first, so a failure cannot leave an old path in it. The return value -1 counts as
// true in a condition. A value that is not text also returns -1, but with result empty.
int16_t frmAbout::GetKeyValue(settings::HKEY root, const QString& keyPath, const QString& valueName,
                              QString& result) {
    using namespace settings;
    result.clear();
    HKEY key = 0;
    // Looking the tool up never needs more than reading.
    if (RegOpenKeyEx(root, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return 0;
    RegType type = REG_NONE;
    QByteArray data;
    // Passed in as 1024 and read back after the query, when it limits how much of data counts.
    uint32_t size = 1024;
    if (RegQueryValueEx(key, valueName, &type, &data, &size) != ERROR_SUCCESS) {
        // The key is open from here on, so this early return has to close it as the normal end
        // does.
        RegCloseKey(key);
        return 0;
    }
    // Comes before the terminator test, which must look at the last byte of the value itself. Five
    // bytes ending in a zero byte become four.
    data.truncate(qsizetype(size));
    // A value stored with its terminator and one stored without read back alike.
    if (!data.isEmpty() && data.back() == '\0') data.chop(1);
    // Only a text names a path; any other type leaves nothing that could be started.
    if (type == REG_SZ) result = QString::fromUtf8(data);
    RegCloseKey(key);
    return -1;
}

} // namespace app
