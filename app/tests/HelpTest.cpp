// The help: the guide's links, Help Topics, F1 in the main window and in a dialog, What's This mode,
// and the What's This texts of items and dialog controls.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QWhatsThis>
#include <functional>

#include "AppFixture.h"
#include "BlockMapView.h"
#include "ModalAnswer.h"
#include "WindowWait.h"
#include "help/HelpController.h"
#include "help/HelpTopics.h"
#include "model/ItemTag.h"
#include "plant/PlantWindow.h"

namespace velt::apptest {
namespace {

// A page that is absent gives the same empty string as one without text; the callers take both as
// a failure.
QString Page(const QString& file) {
    QFile f(QStringLiteral(":/help/") + file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A topic resolves when its page is in the guide and, with an anchor, the page holds that id.
bool Resolves(const QString& topic) {
    // "dialogs.html#module-properties" splits into the page "dialogs.html" and the anchor
    // "module-properties". Without a '#' the anchor is empty, and the page alone decides.
    const QString file = topic.section(QLatin1Char('#'), 0, 0);
    const QString anchor = topic.section(QLatin1Char('#'), 1);
    const QString page = Page(file);
    if (page.isEmpty()) return false;
    return anchor.isEmpty() || page.contains(QStringLiteral("id=\"%1\"").arg(anchor));
}

// Checks the guide as it is compiled into the resources, page by page: the title, the pictures,
// then the links. The topics the program knows are checked separately, since no page has to link
// to them.
TEST(HelpGuideTest, EveryLinkAndEveryTopicResolves) {
    int links = 0;
    for (const help::GuidePage& p : help::GuidePages()) {
        const QString file = QString::fromLatin1(p.File);
        const QString page = Page(file);
        ASSERT_FALSE(page.isEmpty()) << p.File;
        const QString title = QString::fromLatin1(p.Title);
        // A Markdown page carries its title in its first line, where backticks are dropped before
        // comparing: "# The tool `x`" matches the title "The tool x". An HTML page carries it in
        // its title element.
        if (file.endsWith(QLatin1String(".md")))
            EXPECT_EQ(QStringLiteral("# ") + title,
                      page.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('`')));
        else
            EXPECT_TRUE(page.contains(QStringLiteral("<title>%1</title>").arg(title))) << p.File;
        // Every picture is compiled in beside the page.
        static const QRegularExpression src(QStringLiteral("<img [^>]*src=\"([^\"]+)\""));
        for (auto it = src.globalMatch(page); it.hasNext();) {
            const QString picture = it.next().captured(1);
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + picture))
                << p.File << " " << picture.toStdString();
        }
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        for (auto it = href.globalMatch(page); it.hasNext();) {
            QString target = it.next().captured(1);
            // A link within the page names an anchor alone, so it needs the page's name in front:
            // "#table" found in plant.html becomes "plant.html#table".
            if (target.startsWith(QLatin1Char('#'))) target = file + target;
            // A colon would mean a scheme such as "https:", so links have to be relative to the
            // guide.
            EXPECT_FALSE(target.contains(QLatin1Char(':'))) << "no outside links: " << target.toStdString();
            EXPECT_TRUE(Resolves(target)) << p.File << " -> " << target.toStdString();
            ++links;
        }
    }
    // Keeps the loop honest: if the pattern stopped matching, no link would be checked and the
    // loop would pass.
    EXPECT_GT(links, 40);
    for (const QString& topic : help::KnownTopics()) {
        EXPECT_TRUE(Resolves(topic)) << topic.toStdString();
    }
}

// The command-line guides are docs/'s Markdown: the help window shows them formatted, not as their
// source.
TEST(HelpGuideTest, AMarkdownPageShowsFormatted) {
    HelpWindow help;
    help.ShowTopic(QStringLiteral("index.html"));
    // Resolving against the page now shown gives the address a click on a relative link would
    // give, so index.html has to be shown first.
    help.Browser().setSource(help.Browser().source().resolved(QUrl(QStringLiteral("veltcfg.md"))));
    EXPECT_EQ(QStringLiteral("veltcfg.md"), help.CurrentTopic());
    const QTextBlock first = help.Browser().document()->firstBlock();
    EXPECT_EQ(QStringLiteral("The command-line tool veltcfg"), first.text());
    // Level 1 shows that the leading '#' was read as a heading and not kept as text.
    EXPECT_EQ(1, first.blockFormat().headingLevel());
    ASSERT_EQ(1, help.Contents().selectedItems().size());
    EXPECT_EQ(QStringLiteral("The command-line tool veltcfg"),
              help.Contents().selectedItems().front()->text());
    // Its link to a page of docs/ that the program does not carry leaves it shown.
    help.Browser().setSource(
        help.Browser().source().resolved(QUrl(QStringLiteral("install.md#building-from-the-sources"))));
    EXPECT_EQ(QStringLiteral("veltcfg.md"), help.CurrentTopic());
    EXPECT_EQ(QStringLiteral("The command-line tool veltcfg"),
              help.Browser().document()->firstBlock().text());
    // The search finds words of the Markdown pages too.
    help.Search().setText(QStringLiteral("inventory VELT_STATE"));
    // The search hides the contents entries that do not match and leaves them in the list, so the
    // result is the entries not hidden.
    QStringList shown;
    for (int i = 0; i < help.Contents().count(); ++i)
        if (!help.Contents().item(i)->isHidden()) shown << help.Contents().item(i)->text();
    EXPECT_EQ(QStringList{QStringLiteral("A whole plant")}, shown);
}

// A picture of a whole window is scaled down to the page's room; a dialog's keeps its size.
TEST(HelpGuideTest, AWidePictureFitsThePage) {
    HelpWindow help;
    help.ShowTopic(QStringLiteral("dialogs.html"));
    // Asks the browser's document for the picture, which gives it in the size the page uses;
    // drawn() below loads the same picture straight from the resources for comparison.
    const auto shown = [&help](const char* picture) {
        return help.Browser()
            .document()
            ->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(picture)))
            .value<QImage>();
    };
    const auto drawn = [](const char* picture) {
        return QImage(QStringLiteral(":/help/") + QString::fromLatin1(picture));
    };
    // A precondition on the test picture: one wider than the limit would be scaled, and the equal
    // sizes expected below would not hold.
    ASSERT_LE(drawn("pictures/module-properties.png").width(), help::kPictureWidth);
    EXPECT_EQ(drawn("pictures/module-properties.png").size(), shown("pictures/module-properties.png").size());
    help.ShowTopic(QStringLiteral("tree.html"));
    const QImage window = drawn("pictures/main-window.png");
    ASSERT_GT(window.width(), help::kPictureWidth);
    const QImage scaled = shown("pictures/main-window.png");
    EXPECT_EQ(help::kPictureWidth, scaled.width());
    // The height follows the width in integer arithmetic, so the product has to come first: a
    // picture of 1000 by 700 scaled to a width of 500 gets 700 * 500 / 1000 = 350, while 700 /
    // 1000 would already be 0.
    EXPECT_EQ(window.height() * help::kPictureWidth / window.width(), scaled.height());
}

TEST(HelpGuideTest, TheGuideNamesEveryMenuCommand) {
    QString all;
    // The pages are joined into one text, so a command may be described on whichever page suits
    // it.
    for (const help::GuidePage& p : help::GuidePages()) all += Page(QString::fromLatin1(p.File));
    for (const CommandInfo& c : CommandTable()) {
        // The menu text is preferred and the popup text stands in for it; a command with neither
        // has nothing a user could look up and is skipped.
        const char* text = c.MenuText ? c.MenuText : c.PopupText;
        if (!text) continue;
        // The '&' marks the access key and is not part of what the user reads: "&Help Topics" is
        // looked for as "Help Topics".
        QString shown = QString::fromLatin1(text).remove(QLatin1Char('&'));
        EXPECT_TRUE(all.contains(shown)) << shown.toStdString();
    }
}

TEST(HelpGuideTest, ADialogGetsItsTopicAndATextOnEveryControl) {
    QDialog dialog;
    auto* name = new QLineEdit(&dialog);
    name->setObjectName(QStringLiteral("veltName"));
    auto* baud = new QComboBox(&dialog);
    baud->setObjectName(QStringLiteral("baud"));
    auto* unnamed = new QCheckBox(&dialog);
    const QStringList missing = help::ApplyDialogHelp(&dialog, "CVeltAbRioCfgDlg");
    EXPECT_EQ((QStringList{QStringLiteral("clearActiveInputs"), QStringLiteral("velt2")}), missing);
    // The topic was applied to the dialog, yet it is found from a control inside it, even one
    // without a name.
    EXPECT_EQ(QStringLiteral("dialogs.html#module-properties"), help::TopicFor(unnamed));
    EXPECT_TRUE(name->whatsThis().contains(QStringLiteral("31 characters")));
    EXPECT_TRUE(baud->whatsThis().contains(QStringLiteral("baud rate")));
    EXPECT_FALSE(unnamed->whatsThis().isEmpty());
    // For a class without help the list holds the class name itself.
    EXPECT_EQ((QStringList{QStringLiteral("NoSuchDlg")}), help::ApplyDialogHelp(&dialog, "NoSuchDlg"));
}

// The entry of the window's menu bar with this text, in the menu with this title; nullptr when there is
// none.
QAction* MenuEntry(QWidget& window, const QString& menu, const QString& text) {
    // Direct children only, so the menu bar of a window nested in this one is not taken by
    // mistake.
    auto* bar = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar) return nullptr;
    // Titles and entries are compared with their '&', so callers pass the texts exactly as the
    // menus hold them.
    for (QAction* m : bar->actions())
        if (m->text() == menu && m->menu())
            for (QAction* a : m->menu()->actions())
                if (a->text() == text) return a;
    return nullptr;
}

// Gives the full address, so that it can be compared with the browser's source.
QUrl GuideUrl(const char* topic) {
    return QUrl(QString::fromLatin1(help::kGuideRoot) + QString::fromLatin1(topic));
}

// The Help menu of a window: its contents entry opens the start page, its other entry the page of the
// window (of its focused part), both in the window's help window.
struct HelpMenuCase {
    const char* Contents;  // the entry that opens the start page
    const char* Here;      // the entry that opens the window's page
    const char* HerePage;  // the page it opens with the focus on `focus`
};

// `shown` is a function and not a pointer because the help window may first come into being when
// an entry is triggered. A failed ASSERT leaves this function alone; the caller goes on and can
// still clean up.
void ExpectHelpMenu(QWidget& window, QWidget* focus, const HelpMenuCase& c,
                    const std::function<HelpWindow*()>& shown) {
    QAction* contents = MenuEntry(window, QStringLiteral("&Help"), QString::fromLatin1(c.Contents));
    QAction* here = MenuEntry(window, QStringLiteral("&Help"), QString::fromLatin1(c.Here));
    ASSERT_NE(nullptr, contents) << c.Contents;
    ASSERT_NE(nullptr, here) << c.Here;
    // The focus has to be set before the entry is triggered, since the page depends on the focused
    // part of the window.
    ASSERT_TRUE(FocusForKeys(focus));
    here->trigger();
    HelpWindow* help = shown();
    ASSERT_NE(nullptr, help);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help, kWindowWaitMs));
    EXPECT_EQ(GuideUrl(c.HerePage), help->Browser().source()) << c.Here;
    // Triggered second on purpose: the help window now shows another page, so reaching the start
    // page proves that this entry did it.
    contents->trigger();
    EXPECT_EQ(help, shown()) << "the same help window again";
    EXPECT_EQ(GuideUrl(help::kStartTopic), help->Browser().source()) << c.Contents;
    // The start page belongs to the first entry of the contents, which has to be the one marked.
    ASSERT_EQ(1, help->Contents().selectedItems().size());
    EXPECT_EQ(QString::fromLatin1(help::GuidePages().front().Title),
              help->Contents().selectedItems().front()->text());
}

class HelpTest : public AppFixture {
  protected:
    // Opens the example plant so that the tree has racks and slots to ask about, and waits until
    // the window is active, because key presses and focus depend on it.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Doc().OpenFile(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"));
        Frame().show();
        Frame().activateWindow();
        ASSERT_TRUE(WaitForActiveWindow(&Frame()));
    }
    void TearDown() override {
        // What's This mode belongs to the whole application, so a test that ends in it would carry
        // it into the next one.
        if (QWhatsThis::inWhatsThisMode()) QWhatsThis::leaveWhatsThisMode();
        AppFixture::TearDown();
    }
};

TEST_F(HelpTest, F1OpensTheTopicOfTheFocusedWindow) {
    ASSERT_TRUE(FocusForKeys(&View()));
    QTest::keyClick(&View(), Qt::Key_F1);
    HelpWindow* help = Frame().Help().Window();
    ASSERT_NE(nullptr, help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(QStringLiteral("tree.html"), help->CurrentTopic());
    EXPECT_TRUE(help->Browser().toPlainText().contains(QStringLiteral("The network tree")));
    // The guide comes to the front; back in the main window, the block map's own topic, from its dock.
    ASSERT_TRUE(WaitForActiveWindow(help));
    // The focus has to move back from the guide first, since F1 takes the topic of the focused
    // widget.
    ASSERT_TRUE(FocusForKeys(&Frame().BlockMap()));
    QTest::keyClick(&Frame().BlockMap(), Qt::Key_F1);
    EXPECT_EQ(QStringLiteral("commands.html#block-map"), help->CurrentTopic());
}

TEST_F(HelpTest, F1InADialogOpensTheDialogsTopic) {
    QDialog dialog(&Frame());
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("veltIp"));
    help::ApplyDialogHelp(&dialog, "CVeltIP");
    QString topic;
    bool overDialog = false;
    // Runs while exec() below is blocking, so it has to be set up before that call. What it finds
    // is kept in the locals outside and checked once the dialog is gone.
    ModalAnswer answer([&](QWidget* modal) {
        // The answer may come before the dialog is the active window: F1 would then take the topic of
        // the main window's focused tree.
        const ::testing::AssertionResult ready = FocusForKeys(field);
        EXPECT_TRUE(ready);
        if (ready) {
            QTest::keyClick(field, Qt::Key_F1);
            if (HelpWindow* help = Frame().Help().Window()) {
                topic = help->CurrentTopic();
                // A modal dialog blocks the other windows but not its own children, so the help
                // window has to be a child of the dialog to stay usable.
                overDialog = help->parentWidget() == modal && help->isVisible();
            }
        }
        // Done whether or not the focus was reached; otherwise exec() would not return and the
        // test would hang.
        modal->close();
    });
    dialog.exec();
    EXPECT_EQ(1, answer.Seen());
    EXPECT_EQ(QStringLiteral("online.html#address"), topic);
    EXPECT_TRUE(overDialog) << "the help of a dialog is not blocked by it";
}

TEST_F(HelpTest, ShiftF1AndTheToolbarButtonEnterWhatsThisMode) {
    ASSERT_TRUE(FocusForKeys(&View()));
    QTest::keyClick(&View(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // Left again so that the second check can pass only through the toolbar button.
    QWhatsThis::leaveWhatsThisMode();
    auto* button = qobject_cast<QToolButton*>(
        Frame().ToolBar().widgetForAction(Frame().Actions().Action(Cmd::ContextHelp)));
    ASSERT_NE(nullptr, button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
}

TEST_F(HelpTest, EveryTreeItemKindHasAWhatsThisText) {
    // Each kind's text opens by naming that kind of item.
    struct Case {
        uint32_t Tag;
        const char* Opening;
    };
    // One item for each kind, all present in the example opened by SetUp; a different example may
    // need other numbers here.
    const Case cases[] = {{kRootTag, "The module: "},
                          {ItemTag(ItemKind::Rack, 0), "A rack (octal number) "},
                          {ItemTag(ItemKind::PartialRack, 0), "A partial rack: "},
                          {ItemTag(ItemKind::ModuleSlot, 4), "A module slot R<rack>_G<group>_S<slot>: "}};
    QStringList texts;
    for (const Case& c : cases) {
        QTreeWidgetItem* item = View().ItemOf(c.Tag);
        ASSERT_NE(nullptr, item);
        const QString text = item->data(0, Qt::WhatsThisRole).toString();
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.Opening)))
            << c.Opening << " / " << text.toStdString();
        // Comparing with the texts gathered so far catches two kinds that share one text.
        EXPECT_FALSE(texts.contains(text)) << "the same text as another kind: " << text.toStdString();
        texts << text;
    }
}

TEST_F(HelpTest, HelpTopicsShowsContentsAndSearch) {
    Trigger(Cmd::HelpTopics);
    HelpWindow* help = Frame().Help().Window();
    ASSERT_NE(nullptr, help);
    // The contents have one entry for each page of the guide.
    EXPECT_EQ(static_cast<int>(help::GuidePages().size()), help->Contents().count());
    help->Search().setText(QStringLiteral("velt-module-sim port"));
    QStringList shown;
    for (int i = 0; i < help->Contents().count(); ++i)
        if (!help->Contents().item(i)->isHidden()) shown << help->Contents().item(i)->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Trying it with the simulator")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Dialogs")));
    // Clearing the search shows the hidden entries again, so the second one can be clicked by its
    // position.
    help->Search().clear();
    // The click goes to the viewport, which is the widget that receives the mouse in an item view
    // and the one visualItemRect refers to.
    QTest::mouseClick(help->Contents().viewport(), Qt::LeftButton, {},
                      help->Contents().visualItemRect(help->Contents().item(1)).center());
    EXPECT_EQ(QStringLiteral("tree.html"), help->CurrentTopic());
    // A page opened by a link or by F1 is marked in the contents as well.
    help->ShowTopic(QStringLiteral("exports.html#scanner"));
    // The anchor plays no part in the marking: "exports.html#scanner" marks the entry of its page,
    // "Exports".
    ASSERT_EQ(1, help->Contents().selectedItems().size());
    EXPECT_EQ(QStringLiteral("Exports"), help->Contents().selectedItems().front()->text())
        << help->CurrentTopic().toStdString() << " row " << help->Contents().currentRow();
}

TEST_F(HelpTest, TheHelpMenusOpenTheStartPageAndTheWindowsPage) {
    {
        SCOPED_TRACE("main window");
        // With the focus on the tree, the entry for this window has to open the tree's page.
        ExpectHelpMenu(Frame(), &View(), {"&Help Topics", "Help for This &Window", "tree.html"},
                       [this] { return Frame().Help().Window(); });
    }
    {
        SCOPED_TRACE("Plant window");
        QTemporaryDir dir;
        InventoryPlace place;
        place.Path = dir.filePath(QStringLiteral("plant.csv")).toStdString();
        auto* plant = new PlantWindow(Inventory{}, place, QString::fromLatin1(VELT_SOURCE_DIR "/Templates"));
        // Becomes null if the window is deleted on the way, so the delete at the end cannot free
        // it twice.
        QPointer<PlantWindow> guard(plant);
        plant->show();
        // The plant table gets the focus, which is why the page expected is the table's section.
        // The help window is looked up as a child of the plant window, so it goes away with it.
        ExpectHelpMenu(*plant, plant->findChild<QTableView*>(QStringLiteral("plantTable")),
                       {"Help T&opics", "Plant &Help", "plant.html#table"},
                       [plant] { return plant->findChild<HelpWindow*>(); });
        delete guard;
    }
}

}  // namespace
}  // namespace velt::apptest
