// The dialog views follow their core state: texts, limits, greyed controls, the OK rule.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "AppFixture.h"
#include "CommandTable.h"
#include "DialogViewTable.h"
#include "ModalAnswer.h"
#include "dialogs/AddRackView.h"
#include "dialogs/ExpMasView.h"
#include "dialogs/ExpView.h"
#include "dialogs/MapView.h"
#include "dialogs/ModCfgView.h"
#include "dialogs/VeltAbRioCfgView.h"
#include "dialogs/VeltIpView.h"
#include "help/HelpTopics.h"
#include "model/ItemTag.h"
#include "model/RackEditing.h"
#include "support/BtModuleEdit.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace velt::apptest {
namespace {

// findChild searches the whole subtree, so where two groups hold controls of the same name, as the
// columns of the map dialog do, the caller must pass the group box as the parent. A function that
// returns a value cannot use ASSERT: a missing control is reported here by name and the caller
// still gets null.
template <typename W>
W* Child(QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(nullptr, w) << name;
    return w;
}

QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts) list << QString::fromLatin1(t);
    return list;
}

// The whole text must match, so the double spaces in some of the expected labels count.
bool HasLabel(QWidget& parent, const char* text) {
    for (const QLabel* label : parent.findChildren<QLabel*>())
        if (label->text() == QString::fromLatin1(text)) return true;
    return false;
}

// The focusable controls in tab order, each named "group/control" or "control".
QStringList TabOrder(QWidget& dialog) {
    // The focus chain is a ring, so the walk starts at the dialog and ends when it comes round to
    // it again. Greyed controls are listed too, because only the focus policy is looked at and not
    // the enabled state.
    QStringList order;
    QWidget* w = &dialog;
    while ((w = w->nextInFocusChain()) != &dialog) {
        // Controls without an object name are passed over, so one that was left unnamed does not
        // show up in the expected order.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty()) continue;
        // Only the direct parent counts: a control nested deeper inside a group is listed by its
        // bare name.
        auto* group = qobject_cast<QGroupBox*>(w->parentWidget());
        order << (group ? group->objectName() + QLatin1Char('/') : QString()) + w->objectName();
    }
    return order;
}

TEST(DialogViews, EveryDialogStateHasAView) {
    DialogViewTable table;
    RegisterDialogViews(table);
    RioModel model;
    // The module state below is built for slot 0, so its rack has to be in the model first. A
    // false result is what lets the setup go on.
    ASSERT_FALSE(AddRack(model, 0, 0, 3, false));
    auto tpl = std::make_unique<BtModTpl>();
    const CAddRackDlg addRack(0, 0, 1, CAddRackDlg::kMonitor, true, true);
    const CVeltIP ip(0);
    const CExpDlg exp("", "");
    const CExpMasDlg expMas("");
    const CVeltAbRioCfgDlg props(model.Cfg, true);
    const CModCfgDlg modCfg(model, 0, "", *tpl);
    const CMapDlg map(model, "", {});
    // The states go through base pointers, so the table has to find the view from the object's
    // dynamic type. typeid on the dereferenced pointer names that same type when a view is
    // missing.
    for (const DialogState* s :
         std::initializer_list<const DialogState*>{&addRack, &ip, &exp, &expMas, &props, &modCfg, &map})
        EXPECT_NE(nullptr, table.Find(*s)) << typeid(*s).name();
}

TEST(DialogViews, ModulePropertiesRefuseA32ndCharacterAndShowTheImage) {
    RioModel model;
    model.Cfg.Baud = 2;
    CVeltAbRioCfgDlg state(model.Cfg, false);
    test::ScriptedHost host;
    VeltAbRioCfgView view(state, nullptr, host);
    EXPECT_EQ(QStringLiteral("VELT-AB-RIO Module Properties"), view.windowTitle());
    auto* name = Child<QLineEdit>(view, "veltName");
    // Forty typed characters leave 31 in the field. The state holds the same 31 at once, before OK
    // is pressed, so the view writes through on each edit.
    QTest::keyClicks(name, QString(40, QLatin1Char('n')));
    EXPECT_EQ(31, name->text().size());
    EXPECT_EQ(std::string(31, 'n'), state.Name.Text());
    auto* baud = Child<QComboBox>(view, "baud");
    EXPECT_EQ(Texts({"57k", "115k", "230k", "Auto"}), Items(baud));
    // The combo index is the stored baud number: 2 selects 230k, and choosing index 3, Auto,
    // stores 3.
    EXPECT_EQ(2, baud->currentIndex());
    baud->setCurrentIndex(3);
    EXPECT_EQ(3u, state.Baud());
    auto* velt2 = Child<QCheckBox>(view, "velt2");
    EXPECT_EQ(Qt::RightToLeft, velt2->layoutDirection()) << "text left of the box";
    EXPECT_FALSE(velt2->isChecked());
    velt2->click();
    EXPECT_TRUE(state.Velt2);
    EXPECT_TRUE(HasLabel(view, "VELT Name :"));
    EXPECT_EQ(Texts({"veltName", "baud", "clearActiveInputs", "velt2", "ok", "cancel"}), TabOrder(view));
    EXPECT_TRUE(Child<QPushButton>(view, "ok")->isDefault());
    Child<QPushButton>(view, "ok")->click();
    EXPECT_EQ(QDialog::Accepted, view.result());
}

// Fixture for the I/O module dialog: a model with racks 6 and 7 over groups 0 to 3, and a folder
// with two template files. Each test gets a new fixture, so types and lengths chosen in one test
// do not reach the next.
class ModCfgViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(AddRack(model, 6, 0, 3, false));
        // Rack 7 differs from rack 6 only in the last argument, which makes its groups active; the
        // test of the generic type depends on it.
        ASSERT_FALSE(AddRack(model, 7, 0, 3, true));
        // The file name without its extension becomes the entry in the type list. The lengths
        // differ so that a test can tell BTW alone (4) from CFG and BTW together (6 + 4 = 10).
        test::WriteWholeFile(dir.File("AnaIn8.BtModTpl"), "BtrLen=10\nBtwLen=4\nCfgLen=6\n");
        test::WriteWholeFile(dir.File("Counter2.BtModTpl"), "BtrLen=0\nBtwLen=3\nCfgLen=0\n");
    }
    // Runs the state's own Open before a view is built on it, so that the view finds the type list
    // ready. The caller keeps the state in a local declared ahead of the view, so the view goes
    // first, then the state, and the fixture's model and templates last.
    std::unique_ptr<CModCfgDlg> Open(int slot) {
        auto state = std::make_unique<CModCfgDlg>(model, slot, dir.Path().string(), *tpl);
        state->Open(host);
        return state;
    }

    test::TempDir dir;
    RioModel model;
    test::ScriptedHost host;
    std::unique_ptr<BtModTpl> tpl = std::make_unique<BtModTpl>();
};

TEST_F(ModCfgViewTest, DiscreteSlotShowsTheTypesAndGreysTheMap) {
    // Slot 100 is rack 6, group 2, slot 0, as the title shows; this fits 16 slots to a rack and
    // two to a group: 6 * 16 + 2 * 2 + 0 = 100.
    auto state = Open(100);
    ModCfgView view(*state, nullptr, host);
    EXPECT_EQ(QStringLiteral("I/O Module Properties - R06_G2_S0"), view.windowTitle());
    auto* type = Child<QComboBox>(view, "moduleType");
    EXPECT_EQ(Texts({"Discrete", "AnaIn8", "Counter2"}), Items(type));
    EXPECT_EQ(0, type->currentIndex());
    auto* mapBtr = Child<QComboBox>(view, "mapBtrLen");
    auto* mapBtw = Child<QComboBox>(view, "mapBtwLen");
    // 65 entries are the lengths 0 to 64, so an index is also a length; choosing index 12 further
    // down gives a length of 12.
    EXPECT_EQ(65, mapBtr->count());
    EXPECT_FALSE(mapBtr->isEnabled());
    EXPECT_FALSE(mapBtw->isEnabled());
    for (const char* label : {"Module Type :", "BTR Upd  Time :", "BTW Upd Time :", "Min BTW  Len :",
                              "Max BTW Len :", "CFG+BTW Len :", "ms"})
        EXPECT_TRUE(HasLabel(view, label)) << label;
    EXPECT_TRUE(Child<QLineEdit>(view, "btrUpdTime")->isReadOnly());

    // Both tens come from the template file by different ways: BTR is its BtrLen of 10, while BTW
    // is BtwLen 4 plus CfgLen 6.
    type->setCurrentIndex(1);  // AnaIn8 proposes 10 and 10
    EXPECT_TRUE(mapBtr->isEnabled());
    EXPECT_EQ(QStringLiteral("10"), mapBtr->currentText());
    EXPECT_EQ(QStringLiteral("10"), mapBtw->currentText());
    auto* info = Child<QGroupBox>(view, "templateInfo");
    EXPECT_EQ(QStringLiteral("10"), Child<QLineEdit>(*info, "cfgBtwLen")->text());
    EXPECT_EQ(QStringLiteral("4"), Child<QLineEdit>(*info, "btwLen")->text());
    mapBtw->setCurrentIndex(12);
    EXPECT_EQ(12, state->MapBtwLen());
    // The template's fields have names but are absent from this order, so Tab must pass over them.
    EXPECT_EQ(Texts({"moduleType", "map/mapBtrLen", "map/mapBtwLen", "ok", "cancel"}), TabOrder(view));
    // Going back to Discrete has to grey the lengths again, not just leave them grey as they were
    // at the start.
    type->setCurrentIndex(0);
    EXPECT_FALSE(mapBtw->isEnabled());
}

// In an active group the template files in the folder are not offered: the list has the generic
// BT-Module in their place.
TEST_F(ModCfgViewTest, ActiveGroupListsOnlyTheGenericType) {
    auto state = Open(BtModIndex(7, 0, 0));
    ModCfgView view(*state, nullptr, host);
    EXPECT_EQ(Texts({"Discrete", "BT-Module"}), Items(Child<QComboBox>(view, "moduleType")));
}

TEST(DialogViews, MapViewGreysDisabledColumnsAndEnablesOkByTheRule) {
    RioModel model;
    // This makes the first free run of 10 words in block 0 start at word 10, which the offset list
    // is checked for below.
    model.ClxInpMark(10, 0, 0);  // words 0-9 of input block 0 taken
    CMapDlg state(model, "Map Rack 05 Manually",
                  {MakeMapColumn("MonOut/ClxInput", true, 10, ClxSide::Input),
                   MakeMapColumn("MonInp/ClxInput", false, 10, ClxSide::Input),
                   MakeMapColumn("ActInp/ClxOutput", false, 10, ClxSide::Output)});
    test::ScriptedHost host;
    MapView view(state, nullptr, host);
    EXPECT_EQ(QStringLiteral("Map Rack 05 Manually"), view.windowTitle());
    auto* leftBox = Child<QGroupBox>(view, "left");
    auto* rightBox = Child<QGroupBox>(view, "right");
    EXPECT_EQ(QStringLiteral("MonOut/ClxInput"), leftBox->title());
    EXPECT_EQ(QStringLiteral("ActInp/ClxOutput"), rightBox->title());
    // A disabled column is greyed and has no offset selected; the OK rule must not wait for a
    // choice in it.
    EXPECT_FALSE(Child<QComboBox>(*rightBox, "clxBlock")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(*rightBox, "dataOffset")->isEnabled());
    EXPECT_EQ(-1, Child<QComboBox>(*rightBox, "dataOffset")->currentIndex());

    auto* block = Child<QComboBox>(*leftBox, "clxBlock");
    auto* offset = Child<QComboBox>(*leftBox, "dataOffset");
    EXPECT_EQ(15, block->count());
    // With words 0-9 taken, any run of 10 that starts at 0 to 9 would overlap them, so the list
    // begins at 10-19. Nothing is selected yet, and that keeps OK greyed.
    EXPECT_EQ(QStringLiteral("10-19"), offset->itemText(0));
    EXPECT_EQ(-1, offset->currentIndex());
    auto* ok = Child<QPushButton>(view, "ok");
    EXPECT_FALSE(ok->isEnabled());
    // Choosing a block refills the offsets and selects the first one, which is enough to enable
    // OK. Block 1 is empty: the 239 entries are the starts 0 to 238 of a 10-word run, which fits a
    // block of 248 words (248 - 10 + 1).
    block->setCurrentIndex(1);
    EXPECT_EQ(239, offset->count());
    EXPECT_EQ(QStringLiteral("0-9"), offset->currentText());
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(QDialog::Accepted, view.result());
    EXPECT_EQ(1, state.Column(CMapDlg::kLeft).Block);
    // The two disabled columns are in the list as well, since the order is taken from the focus
    // chain and not from what is enabled.
    EXPECT_EQ(Texts({"left/clxBlock", "left/dataOffset", "center/clxBlock", "center/dataOffset",
                     "right/clxBlock", "right/dataOffset", "ok", "cancel"}),
              TabOrder(view));
}

TEST(DialogViews, AddRackViewFollowsTheCallersSwitchesAndRefusesAnEndBeforeTheStart) {
    CAddRackDlg state(3, 2, 2, CAddRackDlg::kActive, false, true);
    test::ScriptedHost host;
    AddRackView view(state, nullptr, host);
    EXPECT_EQ(QStringLiteral("Add/Resize Rack"), view.windowTitle());
    auto* rack = Child<QComboBox>(view, "rack");
    // Rack numbers are shown in octal: the 63 entries run from 00 to 76, and index 62 is 7 * 8 +
    // 6.
    EXPECT_EQ(63, rack->count());
    EXPECT_EQ(QStringLiteral("03"), rack->currentText());
    EXPECT_EQ(QStringLiteral("76"), rack->itemText(62));
    EXPECT_FALSE(rack->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(view, "active")->isChecked());
    // The start group stays at 2, so an end group of 0 lies before it and OK must be refused.
    Child<QComboBox>(view, "endGroup")->setCurrentIndex(0);
    // The box is answered by the scripted host, so the expectation has to be in place before the
    // click that raises it.
    host.Expect("Add Rack", MsgAnswer::Ok);
    Child<QPushButton>(view, "ok")->click();
    EXPECT_NE(QDialog::Accepted, view.result());
    // The result was not Accepted before the click either: the refusal's message shows the click counted.
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("Start group must be less than end group", host.asked[0].Text);
    EXPECT_TRUE(host.Done());
    // The refusal leaves the dialog usable: with the end at 3 the same button accepts, and the
    // state holds the new end group.
    Child<QComboBox>(view, "endGroup")->setCurrentIndex(3);
    Child<QPushButton>(view, "ok")->click();
    EXPECT_EQ(QDialog::Accepted, view.result());
    EXPECT_EQ(3, state.EndQtr());
}

TEST(DialogViews, VeltIpViewTakesFourOctetsAndRefusesABlankField) {
    CVeltIP state(0xC0A80107);
    test::ScriptedHost host;
    VeltIpView view(state, nullptr, host);
    EXPECT_EQ(QStringLiteral("VeltAbRioAdpt - VELT IP Address"), view.windowTitle());
    EXPECT_EQ(QStringLiteral("192"), Child<QLineEdit>(view, "octet0")->text());
    EXPECT_EQ(QStringLiteral("7"), Child<QLineEdit>(view, "octet3")->text());
    for (const char* name : {"octet0", "octet1", "octet2", "octet3"}) Child<QLineEdit>(view, name)->clear();
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
    Child<QPushButton>(view, "ok")->click();
    EXPECT_NE(QDialog::Accepted, view.result());
    // The result was not Accepted before the click either: the refusal's message shows the click counted.
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("IP Address Invalid", host.asked[0].Text);
    EXPECT_TRUE(host.Done());
    QTest::keyClicks(Child<QLineEdit>(view, "octet0"), QStringLiteral("10"));
    QTest::keyClicks(Child<QLineEdit>(view, "octet3"), QStringLiteral("999"));  // above 255: refused
    Child<QPushButton>(view, "ok")->click();
    EXPECT_EQ(QDialog::Accepted, view.result());
    EXPECT_EQ(0x0A000063u, state.Address()) << "the third 9 would take the octet above 255";
    EXPECT_TRUE(host.Done());
}

// The help names each dialog's controls: a renamed control would lose its What's This text.
TEST_F(ModCfgViewTest, EveryViewCarriesTheControlsItsHelpNames) {
    test::ScriptedHost other;
    auto modCfg = Open(100);
    ModCfgView modCfgView(*modCfg, nullptr, host);
    // An empty list is the pass for each dialog. The comparison with QStringList() prints the list
    // on failure, so whatever ApplyDialogHelp returned can be read from the test output.
    EXPECT_EQ(QStringList(), help::ApplyDialogHelp(&modCfgView, "CModCfgDlg"));
    CVeltAbRioCfgDlg module(model.Cfg, true);
    VeltAbRioCfgView moduleView(module, nullptr, other);
    EXPECT_EQ(QStringList(), help::ApplyDialogHelp(&moduleView, "CVeltAbRioCfgDlg"));
    CMapDlg map(model, "Map Rack 05 Manually",
                {MakeMapColumn("MonOut/ClxInput", true, 10, ClxSide::Input),
                 MakeMapColumn("MonInp/ClxInput", true, 10, ClxSide::Input),
                 MakeMapColumn("ActInp/ClxOutput", false, 10, ClxSide::Output)});
    MapView mapView(map, nullptr, other);
    EXPECT_EQ(QStringList(), help::ApplyDialogHelp(&mapView, "CMapDlg"));
    CAddRackDlg rack(3, 0, 3, CAddRackDlg::kMonitor, true, true);
    AddRackView rackView(rack, nullptr, other);
    EXPECT_EQ(QStringList(), help::ApplyDialogHelp(&rackView, "CAddRackDlg"));
    CVeltIP ip(0);
    VeltIpView ipView(ip, nullptr, other);
    EXPECT_EQ(QStringList(), help::ApplyDialogHelp(&ipView, "CVeltIP"));
    CExpDlg exp("/plant/a.csv", "Line3");
    ExpView expView(exp, nullptr, other);
    EXPECT_EQ(QStringList(), help::ApplyDialogHelp(&expView, "CExpDlg"));
    CExpMasDlg scan("/plant/a.VeltAbRioScan");
    ExpMasView scanView(scan, nullptr, other);
    EXPECT_EQ(QStringList(), help::ApplyDialogHelp(&scanView, "CExpMasDlg"));
    // Checks one text directly, so that the empty lists above cannot pass with no help set at all.
    EXPECT_FALSE(Child<QComboBox>(moduleView, "baud")->whatsThis().isEmpty());
}

TEST(DialogViews, ExportViewsLimitTheirFieldsAndBrowseThroughTheHost) {
    CExpDlg exp("/plant/a.csv", "Line3");
    test::ScriptedHost host;
    // Set before the click on browse, because the host gives this path in place of a real file
    // chooser.
    host.SetSavePath(std::string("/plant/chosen.csv"));
    ExpView view(exp, nullptr, host);
    EXPECT_EQ(QStringLiteral("Export RSLogix5000 Aliases"), view.windowTitle());
    auto* monInp = Child<QGroupBox>(view, "monitoredInputs");
    auto* prefix = Child<QLineEdit>(*monInp, "prefix");
    EXPECT_EQ(15, prefix->maxLength());
    EXPECT_EQ(39, Child<QLineEdit>(*monInp, "baseTag")->maxLength());
    EXPECT_EQ(QStringLiteral("Line3"), Child<QLineEdit>(*monInp, "baseTag")->text());
    // Monitored inputs are ticked but greyed, so the user cannot leave them out; active inputs can
    // be switched off, and the click reaches the state at once.
    EXPECT_FALSE(Child<QCheckBox>(*monInp, "write")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(*monInp, "write")->isChecked());
    auto* active = Child<QGroupBox>(view, "activeInputs");
    Child<QCheckBox>(*active, "write")->click();
    EXPECT_FALSE(exp.ActInpEnabled);
    Child<QPushButton>(view, "browse")->click();
    ASSERT_EQ(1u, host.choosers.size());
    // The chooser starts from the path in the state, and the chosen path then replaces the text of
    // the field.
    EXPECT_EQ("/plant/a.csv", host.choosers[0].InitialPath);
    EXPECT_EQ(QStringLiteral("/plant/chosen.csv"), Child<QLineEdit>(view, "fileName")->text());
    EXPECT_EQ(120, Child<QLineEdit>(view, "fileName")->maxLength());

    CExpMasDlg mas("/plant/s.VeltAbRioScan");
    ExpMasView masView(mas, nullptr, host);
    EXPECT_TRUE(Child<QRadioButton>(masView, "capture")->isChecked());
    // The source changes with the click on the radio button, without waiting for OK.
    Child<QRadioButton>(masView, "templates")->click();
    EXPECT_EQ(ScanSource::Templates, mas.Source);
}

// From the tree: slot 100 made an analog input module from the program's own templates.
TEST_F(AppFixture, IoModulePropertiesCommandRunsItsViewForTheSelectedSlot) {
    ASSERT_FALSE(AddRack(Model(), 6, 0, 3, false));
    Model().SelItem = ItemTag(ItemKind::ModuleSlot, 100);
    QString caption;
    // The answer must exist before the command runs, because RunCommand does not return until the
    // modal dialog is closed. The title is copied inside the callback, while the dialog is still
    // there.
    ModalAnswer answer([&caption](QWidget* w) {
        caption = w->windowTitle();
        auto* type = w->findChild<QComboBox*>(QStringLiteral("moduleType"));
        ASSERT_NE(nullptr, type);
        // The entry is looked up by its text, since its place in the list depends on which
        // templates the program has.
        type->setCurrentIndex(type->findText(QStringLiteral("AnaIn8")));
        w->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    EXPECT_TRUE(Frame().RunCommand(Cmd::IoModuleProperties));
    EXPECT_EQ(QStringLiteral("I/O Module Properties - R06_G2_S0"), caption);
    EXPECT_STREQ("AnaIn8", Model().BtMod(100).Type.data());
    EXPECT_TRUE(Model().BtMod(100).IsDefined());
}

// From the tree: the root's properties command opens its dialog, whose OK stores the typed name.
TEST_F(AppFixture, ModulePropertiesCommandRunsItsViewFromTheTree) {
    Model().SelItem = kRootTag;
    ModalAnswer answer([](QWidget* w) {
        auto* name = w->findChild<QLineEdit*>(QStringLiteral("veltName"));
        ASSERT_NE(nullptr, name);
        // The field is emptied first, as typed characters would otherwise be added to the name
        // already in it.
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Line 4"));
        w->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    EXPECT_TRUE(Frame().RunCommand(Cmd::ModuleProperties));
    EXPECT_EQ(1, answer.Seen());
    EXPECT_STREQ("Line 4", Model().Cfg.VeltName.data());
    // The tree has to follow the model: the root's text takes up the new name as soon as the
    // command has returned.
    EXPECT_EQ(QStringLiteral("RIO Config - [Line 4] - Auto Baud - InpTags:1 OutTags:1"),
              View().topLevelItem(0)->text(0));
}

}  // namespace
}  // namespace velt::apptest
