#pragma once

#include <QDialog>

// The About box: the program's picture, name and version, and an OK button.
class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr const char* kCaption = "About VeltAbRioCfgAdpt";

    explicit CAboutDlg(QWidget* parent = nullptr);

    // "VELT-AB-RIO Remote I/O Adapter Config Tool  Ver" and the version.
    static QString VersionLine();
};
