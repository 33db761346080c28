/*
 * Tests the state of three small dialogs without showing them: the address entry, the alias export
 * and the scanner export. The address tests move between number, octets and text and check that a
 * blank field is told apart from 0.0.0.0. The export tests check default texts, length limits and
 * the file chooser, whose requests the scripted host records in call order.
 */
#include <gtest/gtest.h>

#include "dialogs/CExpDlg.h"
#include "dialogs/CExpMasDlg.h"
#include "dialogs/CVeltIP.h"
#include "support/ScriptedHost.h"

namespace velt {
namespace {

using test::ScriptedHost;

TEST(CVeltIPState, ShowsTheAddressAndReturnsItMostSignificantOctetFirst) {
    CVeltIP dlg(0x0A010203);
    EXPECT_EQ((std::array<std::optional<uint8_t>, 4>{10, 1, 2, 3}), dlg.Octets);
    dlg.Octets = {192, 168, 255, 7};
    // Spelled out by octet weight so that the expected value does not lean on the conversion under
    // test; the sum is 0xC0A8FF07.
    EXPECT_EQ(192u * (1u << 24) + 168u * (1u << 16) + 255u * (1u << 8) + 7u, dlg.Address());
    dlg.Octets[3].reset();  // a blank octet of a partly filled field reads as 0
    // One missing octet does not make the field blank; the address then ends in 00 instead of 07.
    EXPECT_FALSE(dlg.IsBlank());
    EXPECT_EQ(0xC0A8FF00u, dlg.Address());
}

TEST(CVeltIPState, TextFillsTheFieldOrIsRefused) {
    CVeltIP dlg(0x01020304);
    struct Case {
        // cppcheck-suppress unusedStructMember ; read in the loop below; cppcheck loses a braced list's type
        const char* text;
        // cppcheck-suppress unusedStructMember ; read in the loop below; cppcheck loses a braced list's type
        bool taken;
        // cppcheck-suppress unusedStructMember ; read in the loop below; cppcheck loses a braced list's type
        bool blank;
        // cppcheck-suppress unusedStructMember ; read in the loop below; cppcheck loses a braced list's type
        uint32_t address;
    };
    for (const auto& c : {Case{"10.1.2.3", true, false, 0x0A010203}, Case{"", true, true, 0},
                          Case{"255.255.255.255", true, false, 0xFFFFFFFF}, Case{"10.1.2", false, false, 0},
                          Case{"10.1.2.256", false, false, 0}, Case{" 10.1.2.3", false, false, 0}}) {
        dlg.SetAddress(0x01020304);
        EXPECT_EQ(c.taken, dlg.SetText(c.text)) << c.text;
        EXPECT_EQ(c.blank, dlg.IsBlank()) << c.text;
        EXPECT_EQ(c.taken ? c.address : 0x01020304u, dlg.Address()) << c.text;
    }
}

TEST(CVeltIPState, BlankFieldIsRefusedOnOkAndTheDialogStaysOpen) {
    ScriptedHost host;
    CVeltIP dlg(0);
    EXPECT_FALSE(dlg.IsBlank()) << "0.0.0.0 is shown, not a blank field";
    // Clear empties the octets, which setting address 0 does not do; OK refuses only this state.
    dlg.Clear();
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
    EXPECT_FALSE(dlg.OnOk(host));
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("IP Address Invalid", host.asked[0].Text);
    EXPECT_EQ(MsgButtons::Ok, host.asked[0].Buttons);
    EXPECT_EQ(MsgIcon::None, host.asked[0].Icon);

    dlg.SetAddress(0x7F000001);
    EXPECT_TRUE(dlg.OnOk(host));
    // Still the one message from the refused attempt, so the accepted OK asked nothing.
    EXPECT_EQ(1u, host.asked.size());
}

TEST(CExpDlgState, DefaultsComeFromTheSettings) {
    // The second argument becomes the base tag of both the monitored and the active inputs, while
    // the placeholders keep a fixed one of their own.
    CExpDlg dlg("/plant/aliases.csv", "Line3");
    EXPECT_EQ("/plant/aliases.csv", dlg.FileName.Text());
    EXPECT_EQ("RIO_", dlg.MonInpPrefix.Text());
    EXPECT_EQ("Line3", dlg.MonInpBaseTag.Text());
    EXPECT_EQ("RIO_MON_", dlg.MonOutPrefix.Text());
    EXPECT_FALSE(dlg.MonOutSkipCfgWords);
    EXPECT_TRUE(dlg.ActInpEnabled);
    EXPECT_EQ("RIO_ACT_", dlg.ActInpPrefix.Text());
    EXPECT_EQ("Line3", dlg.ActInpBaseTag.Text());
    EXPECT_TRUE(dlg.PlaceholdersEnabled);
    EXPECT_EQ("RIO_", dlg.PlaceholderPrefix.Text());
    EXPECT_EQ("RioTempOut", dlg.PlaceholderBaseTag.Text());
    EXPECT_FALSE(dlg.PlaceholderSkipCfgWords);
    EXPECT_TRUE(dlg.DiagnosticsEnabled);
}

TEST(CExpDlgState, FieldsAcceptUpToTheirLimit) {
    CExpDlg dlg("", "NoName");
    struct Case {
        // cppcheck-suppress unusedStructMember ; read in the loop below; cppcheck loses a braced list's type
        TextField* field;
        // cppcheck-suppress unusedStructMember ; read in the loop below; cppcheck loses a braced list's type
        size_t limit;
    };
    // The cases hold pointers into the dialog, so Set works on its real fields. Each field is
    // filled to its limit first and then offered one character more, for example 15 and 16 for a
    // prefix.
    for (auto [field, limit] :
         {Case{&dlg.FileName, 120}, Case{&dlg.MonInpPrefix, 15}, Case{&dlg.MonInpBaseTag, 39},
          Case{&dlg.MonOutPrefix, 15}, Case{&dlg.ActInpPrefix, 15}, Case{&dlg.ActInpBaseTag, 39},
          Case{&dlg.PlaceholderPrefix, 15}, Case{&dlg.PlaceholderBaseTag, 39}}) {
        EXPECT_TRUE(field->Set(std::string(limit, 'x')));
        EXPECT_EQ(limit, field->Text().size());
        EXPECT_FALSE(field->Set(std::string(limit + 1, 'y')));
        EXPECT_EQ(std::string(limit, 'x'), field->Text()) << "a refused text leaves the field as it was";
    }
}

TEST(ExportDialogBrowse, ChosenPathReplacesTheNameAndCancelKeepsIt) {
    ScriptedHost host;
    CExpDlg aliases("/old/a.csv", "NoName");
    // No path stands for a cancelled chooser. The request is still recorded, which is why the
    // scanner's request below has index 2.
    host.SetSavePath(std::nullopt);
    aliases.Browse(host);
    EXPECT_EQ("/old/a.csv", aliases.FileName.Text());
    host.SetSavePath("/new/b.csv");
    aliases.Browse(host);
    EXPECT_EQ("/new/b.csv", aliases.FileName.Text());

    CExpMasDlg scanner("/old/s.VeltAbRioScan");
    EXPECT_EQ(ScanSource::CaptureOnline, scanner.Source);
    host.SetSavePath("/new/t.VeltAbRioScan");
    scanner.Browse(host);
    EXPECT_EQ("/new/t.VeltAbRioScan", scanner.FileName.Text());

    ASSERT_EQ(3u, host.choosers.size());
    EXPECT_EQ("RSLogix5000 Alias File (*.csv)|*.csv||", host.choosers[0].Filter);
    EXPECT_EQ("csv", host.choosers[0].DefaultExt);
    // The chooser starts from the name in the field at that moment, before the chosen path
    // replaces it.
    EXPECT_EQ("/old/a.csv", host.choosers[0].InitialPath);
    EXPECT_EQ("VELT-AB-RIO-SCAN Config File (*.VeltAbRioScan)|*.VeltAbRioScan||", host.choosers[2].Filter);
    EXPECT_EQ("VeltAbRioScan", host.choosers[2].DefaultExt);
    EXPECT_EQ("/old/s.VeltAbRioScan", host.choosers[2].InitialPath);
}

}  // namespace
}  // namespace velt
