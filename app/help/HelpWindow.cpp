/*
 * Shows the guide as a list of pages with a search field next to a text browser that reads the
 * pages from the program's resources. A click in the list and a call from outside both go through
 * ShowTopic, while links are followed by the browser itself; its sourceChanged signal then marks
 * the page in the list, whichever way it was reached. The constructor takes the plain text of the
 * pages once, and Filter searches that. List rows and pageTexts_ share one index, so both must
 * keep the order of GuidePages.
 */
#include "HelpWindow.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "HelpTopics.h"

namespace {

// Holds the page's file name in its list item, for the click and for MarkCurrentPage.
constexpr int kFileRole = Qt::UserRole;

// The pages' pictures of whole windows are wider than the page's room: drawn at the width the page
// has by default, smoothly scaled (the page's own scaling of a picture would drop pixels of its text).
class HelpBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        QVariant loaded = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::ImageResource) return loaded;
        QImage picture;
        // The base class hands over a file's raw bytes, which still have to be decoded; otherwise
        // the value is taken as a finished image.
        if (loaded.userType() == QMetaType::QByteArray)
            picture.loadFromData(loaded.toByteArray());
        else
            picture = loaded.value<QImage>();
        // What cannot be decoded goes back as it was loaded.
        if (picture.isNull()) return loaded;
        if (picture.width() <= help::kPictureWidth) return picture;
        // The height follows in proportion: a picture of 1080 x 600 becomes 540 x 300.
        return picture.scaledToWidth(help::kPictureWidth, Qt::SmoothTransformation);
    }

  protected:
    // The command-line guides link to pages of docs/ that the program does not carry (install.md,
    // desktop.md): such a link leaves the page shown, not an empty one.
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
        // A link is relative to the page shown: "install.md" on "qrc:/help/veltcfg.md" becomes
        // "qrc:/help/install.md" and is looked up as the file ":/help/install.md". The path has no
        // fragment, so a link to an anchor of an existing page passes.
        const QUrl url = source().resolved(name);
        if (url.scheme() == QLatin1String("qrc") && !QFile::exists(QLatin1Char(':') + url.path())) return;
        QTextBrowser::doSetSource(name, type);
    }
};

QString PageText(const char* file) {
    QFile page(QStringLiteral(":/help/") + QString::fromLatin1(file));
    // A page that cannot be opened has empty text: any search word hides it, an empty search still
    // lists it.
    if (!page.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(page.readAll());
    if (QString::fromLatin1(file).endsWith(QLatin1String(".md")))
        return QTextDocumentFragment::fromMarkdown(text).toPlainText();
    // Plain text keeps the search from matching tags and attributes.
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("VeltAbRioCfgAdpt Help"));
    resize(820, 600);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("helpSearch"));
    search_->setPlaceholderText(QStringLiteral("Search"));
    search_->setClearButtonEnabled(true);
    search_->setWhatsThis(QStringLiteral("Type words to list only the pages that hold all of them."));
    contents_ = new QListWidget(this);
    contents_->setObjectName(QStringLiteral("helpContents"));
    contents_->setWhatsThis(QStringLiteral("The guide's pages; click one to read it."));
    for (const help::GuidePage& page : help::GuidePages()) {
        auto* item = new QListWidgetItem(QString::fromLatin1(page.Title), contents_);
        item->setData(kFileRole, QString::fromLatin1(page.File));
        // Appended in the same pass as the list item, so that row i and text i are the same page.
        pageTexts_ << PageText(page.File);
    }
    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);

    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(search_);
    sideLayout->addWidget(contents_);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(side);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    // The two widths add up to the window's 820; the 590 for the page leave room for a picture of
    // 540.
    splitter->setSizes({230, 590});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(contents_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowTopic(item->data(kFileRole).toString()); });
    connect(search_, &QLineEdit::textChanged, this, &HelpWindow::Filter);
    connect(search_, &QLineEdit::returnPressed, this, &HelpWindow::FindOnPage);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::MarkCurrentPage);
    // Comes after the connections, so that the first page is marked in the list as well.
    ShowTopic(QString::fromLatin1(help::kStartTopic));
}

void HelpWindow::ShowTopic(const QString& topic) {
    browser_->setSource(QUrl(QString::fromLatin1(help::kGuideRoot) + topic));
}

void HelpWindow::ShowIn(QPointer<HelpWindow>& window, QWidget* owner, const QString& topic) {
    // The QPointer is null before the first use and again once the window has been deleted; the
    // owner matters only when a new one is made.
    if (!window) window = new HelpWindow(owner);
    window->ShowTopic(topic);
    window->show();
    window->raise();
}

QString HelpWindow::CurrentTopic() const {
    const QUrl url = browser_->source();
    // Drops the folder: "qrc:/help/plant.html#table" gives "plant.html#table".
    QString topic = url.fileName();
    if (url.hasFragment()) topic += QLatin1Char('#') + url.fragment();
    return topic;
}

void HelpWindow::Filter(const QString& text) {
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < contents_->count(); ++i) {
        bool all = true;
        // Matches parts of words too, so "map" finds "mapping". Without any words all stays true
        // and every page is listed again.
        for (const QString& w : words) all = all && pageTexts_[i].contains(w, Qt::CaseInsensitive);
        contents_->item(i)->setHidden(!all);
    }
}

void HelpWindow::FindOnPage() {
    const QStringList words = search_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return;
    // From the top of the page, or on from the last find.
    if (!browser_->find(words.front())) {
        // The find runs from the cursor to the end, so a miss may only mean that the word stands
        // higher up. The second try starts at the top, which makes repeated Enter go round the
        // page.
        browser_->moveCursor(QTextCursor::Start);
        browser_->find(words.front());
    }
}

void HelpWindow::MarkCurrentPage(const QUrl& url) {
    // The file name has no anchor, so each topic of a page marks the same row. Setting the row
    // does not emit itemClicked, so this does not load the page again.
    const QString file = url.fileName();
    for (int i = 0; i < contents_->count(); ++i)
        if (contents_->item(i)->data(kFileRole).toString() == file)
            contents_->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
}
