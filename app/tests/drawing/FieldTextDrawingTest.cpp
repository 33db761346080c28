// The text of line edits as the platform draws it, read back from the pixels. Under Wine it runs on Qt's
// windows platform on a virtual X server (scripts/windows-test.sh), with the platform the desktop programs
// choose there; elsewhere on the platform it is given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "QtPlatformStart.h"

namespace {

// Pixels much darker than the field's base colour inside its text area: the drawn text.
int TextPixels(QLineEdit& field) {
    const QImage image = field.grab().toImage();
    const int base = qGray(field.palette().color(QPalette::Base).rgb());
    // Inside the frame, where only the text and the base colour are.
    const QRect inside = field.rect().adjusted(3, 3, -3, -3);
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (base - qGray(image.pixel(x, y)) > 96) ++dark;
    return dark;
}

TEST(FieldTextDrawing, TextAndReadOnlyNumberFieldsShowTheirText) {
    QDialog dialog;
    auto* form = new QFormLayout(&dialog);
    auto* name = new QLineEdit(QStringLiteral("MILL-HOT-END"));
    auto* number = new QLineEdit(QStringLiteral("12"));
    number->setReadOnly(true);
    form->addRow(QStringLiteral("Label :"), new QLabel(QStringLiteral("MILL-HOT-END 12")));
    form->addRow(QStringLiteral("VELT Name :"), name);
    form->addRow(QStringLiteral("Template :"), number);
    dialog.show();
    // Under Wine on a loaded machine the first window takes seconds to be shown: wait for it as long as
    // the desktop program's tests wait for their windows.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 20000));
    // "1" and "2" alone at the dialog font's size leave a few dozen dark pixels; a field drawn without
    // its text leaves none.
    EXPECT_GE(TextPixels(*name), 40) << "platform " << QApplication::platformName().toStdString();
    EXPECT_GE(TextPixels(*number), 10) << "platform " << QApplication::platformName().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    velt::ChooseQtPlatform();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
