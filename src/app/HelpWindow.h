#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace app {

// The program's help: a window over the HTML help pages compiled into the program. Its left side
// holds the contents (the contents page's own outline) and a keyword index gathered from the pages'
// keywords; its right side shows a page. One help window per owner; asking again brings it forward.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The contents page of the help file. Raises 53 when the help file cannot be read.
    static HelpWindow* Contents(QWidget* owner, const QString& helpFile);
    // The keyword index with the start of a keyword typed in (empty: the whole index).
    static HelpWindow* Search(QWidget* owner, const QString& helpFile, const QString& partialKey);
    // The owner's help window, or nullptr when none is open.
    static HelpWindow* find(QWidget* owner);

    struct Topic {
        QUrl page;
        QString title;
    };

    QUrl currentPage() const;
    QString currentTitle() const;
    bool indexShown() const;
    // Every keyword of the index, sorted without regard to case.
    QStringList keywords() const { return keywords_; }
    QList<Topic> topicsFor(const QString& keyword) const { return index_.value(keyword.toLower()); }
    // The keyword the index has selected: the first whose start matches the typed text.
    QString selectedKeyword() const;
    void setSearchText(const QString& text);
    // Shows the selected keyword's first topic; with several topics the list of them is offered too.
    void displaySelected();
    QStringList offeredTopics() const;
    void showPage(const QUrl& page);

private:
    HelpWindow(QWidget* owner, const QString& helpFile);
    static HelpWindow* open(QWidget* owner, const QString& helpFile);
    void loadPages();
    void buildContentsTree(const QString& contentsFile);
    void onSearchEdited(const QString& text);
    void showTopicsOf(const QString& keyword);

    QString helpFile_;
    QUrl contentsPage_;
    QTabWidget* tabs_;
    QTreeWidget* contents_;
    QLineEdit* search_;
    QListWidget* keywordList_;
    QListWidget* topicList_;
    QTextBrowser* browser_;
    QStringList keywords_;               // display forms, sorted
    QHash<QString, QList<Topic>> index_; // lower-cased keyword -> its topics
    QHash<QString, QString> titles_;     // page file name -> title
};

} // namespace app
