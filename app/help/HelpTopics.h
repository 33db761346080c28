#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "model/ItemTag.h"

class QWidget;

// The user guide's pages and where F1 leads. A topic is a page of the guide, optionally with an anchor:
// "tree.html", "dialogs.html#module-properties".
namespace help {

// The guide's root inside the program's resources.
inline constexpr const char* kGuideRoot = "qrc:/help/";
inline constexpr const char* kStartTopic = "index.html";
// The widest picture the help window shows unscaled: the room of its page at its first size.
inline constexpr int kPictureWidth = 540;

// The contents list: each page's title and file, in reading order. A page is HTML, or Markdown (".md",
// the command-line guides of docs/, which the help shows formatted).
struct GuidePage {
    const char* Title;
    const char* File;
};
const std::vector<GuidePage>& GuidePages();

// The topic a widget stands for: the first "helpTopic" property on the way from the widget up to its
// window, else the topic of the first known object name on that way, else the start page.
QString TopicFor(const QWidget* widget);
// Marks a window or control with the topic that F1 opens for it.
void SetTopic(QWidget* widget, const QString& topic);

// Every topic that F1 can lead to (for the check that each one resolves).
QStringList KnownTopics();

// The What's This text of a tree item of this kind.
QString TreeItemWhatsThis(velt::ItemKind kind);

// Gives a dialog its help. dialogClass names the dialog: "CVeltAbRioCfgDlg", "CModCfgDlg", "CMapDlg",
// "CAddRackDlg", "CVeltIP", "CExpDlg", "CExpMasDlg" or "CAboutDlg". F1 in the dialog then opens its
// topic, and each child control gets a What's This text: its own text when its object name is in the
// dialog's table (DialogHelp.cpp), else the dialog's summary. Returns the object names of the table
// that no child of the dialog carries (empty when all were found), so that a test can catch a renamed
// control.
QStringList ApplyDialogHelp(QWidget* dialog, const char* dialogClass);

// The topics of the dialogs' table.
QStringList DialogTopics();

}  // namespace help
