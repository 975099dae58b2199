/*
 * Shows a folder of HTML help pages in a window of its own, with a contents tree and a keyword
 * index beside a browser. The constructor builds the widgets, then reads every page of the folder
 * for its title and keywords and turns the nested lists of the help file into the tree. Contents
 * and Search both go through open, which reuses the owner's window when it already shows the same
 * help file, and then pick a tab. Choices in the tree, the index and the topic list end in
 * showPage, while links inside a page and the Back and Forward buttons are left to the browser.
 */
#include "app/HelpWindow.h"

#include "app/App.h"
#include "app/Icons.h"
#include "ui/Guard.h"
#include "vb/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <algorithm>

namespace app {

namespace {
// A compiled-in path such as :/help/contents.html becomes qrc:/help/contents.html, the form in
// which the browser loads resources. Any other path is made absolute first, so the link doesn't
// depend on the working folder.
QUrl urlOf(const QString& file) {
    if (file.startsWith(u':')) return QUrl(QStringLiteral("qrc") + file);
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
}

// A file that can't be opened reads as empty text. loadPages then lists no keywords for it, and
// buildContentsTree makes an empty tree.
QString readText(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

QString decodeEntities(QString s) {
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // Line breaks and runs of spaces become single spaces and the ends are trimmed, so a title
    // wrapped over two lines fits in a list, and a keyword of blanks alone comes out empty.
    return s.simplified();
}
} // namespace

// Finds the window by the object name the constructor gives it, among direct children only.
// Without an owner there is nothing to search, so open then makes a new window each time.
HelpWindow* HelpWindow::find(QWidget* owner) {
    if (!owner) return nullptr;
    return owner->findChild<HelpWindow*>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly);
}

HelpWindow* HelpWindow::open(QWidget* owner, const QString& helpFile) {
    // Must run before the file check: a path into the compiled-in pages is found only once the
    // resources are registered.
    App::ensureResources();
    const QFileInfo info(helpFile);
    // Checked before any window is looked up, so a missing file leaves an open help window as it
    // was.
    if (helpFile.isEmpty() || !info.isFile())
        throw vb::AppError(
            vb::err::FileNotFound,
            QStringLiteral("Cannot find the help file %1. Check that it is part of the program.")
                .arg(helpFile));
    HelpWindow* w = find(owner);
    if (w && w->helpFile_ != helpFile) {
        // deleteLater leaves the old window among the owner's children until the event loop runs.
        // Clearing its name keeps find from returning it in the meantime, and a new window is
        // built for the other help file.
        w->deleteLater();
        w->setObjectName(QString());
        w = nullptr;
    }
    if (!w) w = new HelpWindow(owner, helpFile);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

HelpWindow* HelpWindow::Contents(QWidget* owner, const QString& helpFile) {
    HelpWindow* w = open(owner, helpFile);
    w->tabs_->setCurrentIndex(0);
    // A reused window may stand on another page, so the contents page is asked for each time.
    w->showPage(w->contentsPage_);
    return w;
}

HelpWindow* HelpWindow::Search(QWidget* owner, const QString& helpFile, const QString& partialKey) {
    HelpWindow* w = open(owner, helpFile);
    w->tabs_->setCurrentIndex(1);
    w->search_->setText(partialKey);
    // setText doesn't emit textEdited, the signal the constructor connects, so the list is moved
    // by hand here and in setSearchText.
    w->onSearchEdited(partialKey);
    w->search_->setFocus();
    // With the whole text selected, the first key typed replaces it.
    w->search_->selectAll();
    return w;
}

HelpWindow::HelpWindow(QWidget* owner, const QString& helpFile)
    : QWidget(owner, Qt::Window), helpFile_(helpFile), contentsPage_(urlOf(helpFile)) {
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing destroys the window, so the next open builds a new one and reads the pages again. A
    // pointer returned by open must not be kept past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(App::Title() + QStringLiteral(" Help"));
    setWindowIcon(Icons::icon(QStringLiteral("help")));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("HelpTabs"));
    contents_ = new QTreeWidget(tabs_);
    contents_->setObjectName(QStringLiteral("HelpContents"));
    contents_->setHeaderHidden(true);
    contents_->setRootIsDecorated(true);
    // Contents must stay tab 0 and Index tab 1: the code below and indexShown use these numbers.
    tabs_->addTab(contents_, QStringLiteral("Contents"));

    auto* indexPage = new QWidget(tabs_);
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* prompt =
        new QLabel(QStringLiteral("&Type the first few letters of the word you're looking for:"), indexPage);
    prompt->setWordWrap(true);
    search_ = new QLineEdit(indexPage);
    search_->setObjectName(QStringLiteral("HelpSearch"));
    prompt->setBuddy(search_);
    auto* pick =
        new QLabel(QStringLiteral("&Click the index entry you want, and then click Display:"), indexPage);
    pick->setWordWrap(true);
    keywordList_ = new QListWidget(indexPage);
    keywordList_->setObjectName(QStringLiteral("HelpKeywords"));
    pick->setBuddy(keywordList_);
    topicList_ = new QListWidget(indexPage);
    topicList_->setObjectName(QStringLiteral("HelpTopics"));
    topicList_->setMaximumHeight(110);
    topicList_->hide();
    auto* display = new QPushButton(QStringLiteral("&Display"), indexPage);
    display->setObjectName(QStringLiteral("HelpDisplay"));
    indexLayout->addWidget(prompt);
    indexLayout->addWidget(search_);
    indexLayout->addWidget(pick);
    indexLayout->addWidget(keywordList_, 1);
    indexLayout->addWidget(topicList_);
    indexLayout->addWidget(display, 0, Qt::AlignRight);
    tabs_->addTab(indexPage, QStringLiteral("Index"));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links between help pages are followed inside the browser, and external ones are not handed
    // to the desktop.
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);
    // Lets pages name pictures and other pages relative to the help file's folder.
    browser_->setSearchPaths({QFileInfo(helpFile).absolutePath()});

    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* contentsAction = bar->addAction(QStringLiteral("Contents"));
    QAction* indexAction = bar->addAction(QStringLiteral("Index"));
    QAction* back = bar->addAction(QStringLiteral("Back"));
    QAction* forward = bar->addAction(QStringLiteral("Forward"));
    // Both start disabled because there is no history yet; the browser's availability signals,
    // connected below, switch them from then on.
    back->setEnabled(false);
    forward->setEnabled(false);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(bar);
    rightLayout->addWidget(browser_, 1);

    auto* split = new QSplitter(this);
    split->addWidget(tabs_);
    split->addWidget(right);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({250, 560});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);
    resize(840, 580);

    connect(contentsAction, &QAction::triggered, this, ui::Guarded([this] {
                tabs_->setCurrentIndex(0);
                showPage(contentsPage_);
            }));
    connect(indexAction, &QAction::triggered, this, ui::Guarded([this] {
                tabs_->setCurrentIndex(1);
                search_->setFocus();
            }));
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // Activation covers the keyboard and the next connection covers a single click. A book without
    // a link has no address stored, so choosing it leaves the page alone.
    connect(contents_, &QTreeWidget::itemActivated, this, ui::Guarded([this](QTreeWidgetItem* item) {
                const QUrl page = item->data(0, Qt::UserRole).toUrl();
                if (page.isValid() && !page.isEmpty()) showPage(page);
            }));
    connect(contents_, &QTreeWidget::itemClicked, this, ui::Guarded([this](QTreeWidgetItem* item) {
                const QUrl page = item->data(0, Qt::UserRole).toUrl();
                if (page.isValid() && !page.isEmpty()) showPage(page);
            }));
    connect(search_, &QLineEdit::textEdited, this,
            ui::Guarded([this](const QString& t) { onSearchEdited(t); }));
    connect(search_, &QLineEdit::returnPressed, this, ui::Guarded([this] { displaySelected(); }));
    connect(keywordList_, &QListWidget::itemActivated, this, ui::Guarded([this] { displaySelected(); }));
    connect(display, &QPushButton::clicked, this, ui::Guarded([this] { displaySelected(); }));
    connect(topicList_, &QListWidget::itemActivated, this,
            ui::Guarded([this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toUrl()); }));

    // These two come last because they fill the keyword list and the tree created above.
    loadPages();
    buildContentsTree(helpFile);
}

void HelpWindow::loadPages() {
    const QFileInfo info(helpFile_);
    const QDir folder = info.absoluteDir();
    static const QRegularExpression titleRe(QStringLiteral("<title>(.*?)</title>"),
                                            QRegularExpression::DotMatchesEverythingOption |
                                                QRegularExpression::CaseInsensitiveOption);
    // Matches only a meta tag whose name comes before its content, both in double quotes. A page
    // that writes it otherwise adds nothing to the index.
    static const QRegularExpression keywordsRe(
        QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> display; // lower-cased keyword -> first spelling met
    for (const QString& name : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        const QString text = readText(folder.filePath(name));
        const QString title = decodeEntities(titleRe.match(text).captured(1));
        titles_.insert(name, title);
        // A page without a title is offered under its file name, while titles_ keeps the empty
        // title.
        const Topic topic{urlOf(folder.filePath(name)), title.isEmpty() ? name : title};
        const QString keys = keywordsRe.match(text).captured(1);
        for (const QString& raw : keys.split(u';', Qt::SkipEmptyParts)) {
            const QString key = decodeEntities(raw);
            if (key.isEmpty()) continue;
            // Keywords that differ only in case share one entry. If a.html has Axis and b.html has
            // axis, the list shows Axis, as files come in name order, and both topics are stored
            // under axis.
            const QString low = key.toLower();
            if (!display.contains(low)) display.insert(low, key);
            index_[low].append(topic);
        }
    }
    // A hash gives its values in no fixed order, hence the sort. onSearchEdited relies on it, as
    // it stops at the first entry that fits.
    keywords_ = display.values();
    std::sort(keywords_.begin(), keywords_.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (auto it = index_.begin(); it != index_.end(); ++it)
        std::sort(it->begin(), it->end(), [](const Topic& a, const Topic& b) { return a.title < b.title; });
    keywordList_->addItems(keywords_);
}

// The reader needs well-formed XML: at an error atEnd turns true, and the tree keeps the items
// read up to there.
void HelpWindow::buildContentsTree(const QString& contentsFile) {
    // The contents page's nested lists are the outline: a list item with a link is a topic, one
    // with a nested list a book of topics.
    QXmlStreamReader xml(readText(contentsFile));
    const QUrl base = urlOf(contentsFile);
    QList<QTreeWidgetItem*> parents;
    QTreeWidgetItem* current = nullptr;
    int listDepth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto n = xml.name();
            if (n == QLatin1String("ul")) {
                ++listDepth;
                // A list inside a list belongs to the item read last. For A holding B, followed by
                // C: the inner list pushes A, B becomes its child, the closing tag takes A back
                // off, and C lands at the top level.
                if (listDepth > 1 && current) parents.append(current);
            } else if (n == QLatin1String("li") && listDepth > 0) {
                current =
                    parents.isEmpty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
            } else if (n == QLatin1String("a") && current) {
                // A relative href is resolved against the contents page: axes.html becomes
                // qrc:/help/axes.html when the help file is qrc:/help/contents.html.
                const QUrl target =
                    base.resolved(QUrl(xml.attributes().value(QLatin1String("href")).toString()));
                current->setData(0, Qt::UserRole, target);
                current->setText(0, xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified());
            } else if (n == QLatin1String("span") && current && listDepth > 0) {
                // A span names an item without giving it a page, as for a book that only groups
                // topics. readElementText reads through to the closing tag, so markup inside the
                // name is not seen by the loop.
                current->setText(0, xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified());
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("ul")) {
                --listDepth;
                if (listDepth >= 1 && !parents.isEmpty()) current = parents.takeLast();
            }
        }
    }
    // Opens the top-level books and leaves deeper ones closed.
    contents_->expandToDepth(0);
    for (int i = 0; i < contents_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = contents_->topLevelItem(i);
        if (item->childCount() > 0) item->setIcon(0, Icons::icon(QStringLiteral("help-book")));
    }
}

QUrl HelpWindow::currentPage() const {
    return browser_->source();
}

QString HelpWindow::currentTitle() const {
    return browser_->documentTitle();
}

bool HelpWindow::indexShown() const {
    return isVisible() && tabs_->currentIndex() == 1;
}

QString HelpWindow::selectedKeyword() const {
    const QListWidgetItem* item = keywordList_->currentItem();
    return item ? item->text() : QString();
}

void HelpWindow::setSearchText(const QString& text) {
    search_->setText(text);
    onSearchEdited(text);
}

void HelpWindow::onSearchEdited(const QString& text) {
    // As in a printed index: the list stays whole and moves to the first entry that starts so.
    topicList_->hide();
    // Takes the first match in sorted order: ax goes to Axis, not to Axis titles. Empty text
    // matches every entry and so selects the first.
    for (int i = 0; i < keywordList_->count(); ++i) {
        if (keywordList_->item(i)->text().startsWith(text.trimmed(), Qt::CaseInsensitive)) {
            keywordList_->setCurrentRow(i);
            keywordList_->scrollToItem(keywordList_->item(i), QAbstractItemView::PositionAtTop);
            return;
        }
    }
    // With no match the selection is cleared, so displaySelected finds no keyword and does
    // nothing.
    keywordList_->setCurrentRow(-1);
}

void HelpWindow::showTopicsOf(const QString& keyword) {
    topicList_->clear();
    for (const Topic& t : topicsFor(keyword)) {
        auto* item = new QListWidgetItem(t.title, topicList_);
        item->setData(Qt::UserRole, t.page);
    }
    // The list appears only when there is a choice; a single topic is simply shown by
    // displaySelected.
    topicList_->setVisible(topicList_->count() > 1);
    if (topicList_->count() > 0) topicList_->setCurrentRow(0);
}

// Opens the first topic at once even when several are offered, and the topic list then lets the
// user switch to another.
void HelpWindow::displaySelected() {
    const QString keyword = selectedKeyword();
    if (keyword.isEmpty()) return;
    showTopicsOf(keyword);
    const QList<Topic> topics = topicsFor(keyword);
    if (!topics.isEmpty()) showPage(topics.front().page);
}

QStringList HelpWindow::offeredTopics() const {
    QStringList out;
    // isHidden asks only about the list's own flag, so the answer holds even while the Index tab
    // is behind the other one.
    if (topicList_->isHidden()) return out;
    for (int i = 0; i < topicList_->count(); ++i) out.append(topicList_->item(i)->text());
    return out;
}

void HelpWindow::showPage(const QUrl& page) {
    // Asking for the page already shown loads it again; a different page goes through setSource,
    // which also feeds the history behind Back and Forward.
    if (browser_->source() == page)
        browser_->reload();
    else
        browser_->setSource(page);
}

} // namespace app
