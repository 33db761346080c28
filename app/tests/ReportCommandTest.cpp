// File > Export Report and Print Report on the open configuration.
#include <QDialog>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTextDocument>

#include "AppFixture.h"
#include "BlockMapView.h"
#include "CommandTable.h"
#include "ModalAnswer.h"
#include "QtText.h"
#include "export/IoReport.h"
#include "model/ItemTag.h"

namespace velt::apptest {
namespace {

class ReportCommandTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // empty configuration.
        ASSERT_TRUE(Doc().OpenFile(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"));
    }
};

// One pixel of exactly this colour is enough; blended edge pixels do not count. A null image has
// no pixels and gives false, so callers must rule that out before they expect a colour to be
// absent.
bool HasColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

TEST_F(ReportCommandTest, ExportWritesTheReportOfTheOpenFileWhereTheUserSays) {
    const QString path = TempPath(QStringLiteral("plant report.html"));
    QString chooser;
    ModalAnswer answer([&](QWidget* w) {
        chooser = w->windowTitle();
        ModalAnswer::ChooseFile(w, path);
    });
    Trigger(Cmd::ExportReport);
    EXPECT_EQ(QStringLiteral("Export Report"), chooser);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QFile expected(QStringLiteral(VELT_TEST_DATA_DIR "/e2e/small-plant.report.html"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // Both files are opened without QIODevice::Text, so this compares them byte for byte, line
    // endings included.
    EXPECT_EQ(expected.readAll(), file.readAll());
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(ReportCommandTest, ExportToAFolderThatDoesNotExistSaysSoAndWritesNothing) {
    const QString path = TempPath(QStringLiteral("missing/report.html"));
    QString text;
    // Called for two dialogs in turn: the file chooser first, then the message box about the
    // failed write. The type of the widget tells them apart, and Seen() must reach 2.
    ModalAnswer answer([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        } else {
            ModalAnswer::ChooseFile(w, path);
        }
    });
    Trigger(Cmd::ExportReport);
    EXPECT_EQ(2, answer.Seen());
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// The printed page is the report with the block map as pictures of this configuration: Rack 00 takes
// input words only, so its colour is in the input picture and not in the output picture.
TEST_F(ReportCommandTest, PrintShowsTheReportWithTheBlockMapInAPreview) {
    // The document is built directly here, because its pictures can be read from its resources by
    // name but not from the preview dialog. An unknown name gives an empty variant and so a null
    // image, which the asserts below catch.
    const auto document = Frame().ReportDocument(
        ToQt(IoReportHtml(Model(), "small-plant.VeltAbRioAdpt", ReportPictures::Images)));
    const QImage input =
        document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("blockmap-input.png")))
            .value<QImage>();
    const QImage output =
        document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("blockmap-output.png")))
            .value<QImage>();
    ASSERT_FALSE(input.isNull());
    ASSERT_FALSE(output.isNull());
    EXPECT_EQ(3 * kReportPictureWidth, input.width());
    const QColor rack0(QString::fromLatin1(BlockMapColourHex(ItemColour(ItemTag(ItemKind::Rack, 0)))));
    const QColor rack2(QString::fromLatin1(BlockMapColourHex(ItemColour(ItemTag(ItemKind::Rack, 2)))));
    EXPECT_TRUE(HasColour(input, rack0));
    EXPECT_FALSE(HasColour(output, rack0));
    // Shows that the output picture is really drawn, so that the absence of Rack 00's colour above
    // means something.
    EXPECT_TRUE(HasColour(output, rack2));
    EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("Output blocks (OutTags:1)")));

    QString title;
    int pages = 0;
    ModalAnswer answer([&](QWidget* w) {
        title = w->windowTitle();
        // Read before reject() closes the dialog. Without a preview widget pages stays 0 and the
        // last check fails.
        if (auto* preview = w->findChild<QPrintPreviewWidget*>()) pages = preview->pageCount();
        static_cast<QDialog*>(w)->reject();
    });
    Trigger(Cmd::PrintReport);
    EXPECT_EQ(1, answer.Seen());
    EXPECT_EQ(QStringLiteral("Print Report"), title);
    EXPECT_GE(pages, 1);
}

}  // namespace
}  // namespace velt::apptest
