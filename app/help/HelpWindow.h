#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// The user guide: a contents list, a search field and the page. The guide is HTML in the program's
// resources; the search lists the pages that hold every word typed and finds the first word on the
// shown page.
class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows a topic: "page.html" or "page.html#anchor".
    void ShowTopic(const QString& topic);
    // Shows the topic in the owner's help window, which it makes on first use, and brings it to the
    // front: for a window that keeps a help window of its own (the Plant window).
    static void ShowIn(QPointer<HelpWindow>& window, QWidget* owner, const QString& topic);
    // The topic shown now, in the same form.
    [[nodiscard]] QString CurrentTopic() const;

    QTextBrowser& Browser() { return *browser_; }
    QListWidget& Contents() { return *contents_; }
    QLineEdit& Search() { return *search_; }

  private:
    void Filter(const QString& text);
    void FindOnPage();
    void MarkCurrentPage(const QUrl& url);

    QListWidget* contents_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QStringList pageTexts_;  // each page's plain text, for the search
};
