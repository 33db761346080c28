/*
 * Pins how the text of an inventory becomes modules, and with which words it is refused. Parse
 * hands each text to ParseInventory under one fixed file name and folder, so the expected messages
 * and paths can be spelled out in full. The tests go from one text of mixed spellings, over the
 * default port and a table of refusals, to rows commented out with '#' and names that come close
 * to device names. Line numbers count the physical lines from 1, with the header, comments and
 * blank lines included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plant/Inventory.h"

namespace velt {
namespace {

// Each call fills a fresh Inventory, so nothing carries over from one text to the next. A given
// error is overwritten on success too, which lets one variable serve several calls; without it a
// refusal goes unreported.
Inventory Parse(const std::string& text, ErrorText* error = nullptr) {
    Inventory inv;
    ErrorText e = ParseInventory(text, "plant.csv", "/plants/north/", kDefaultModulePort, inv);
    if (error != nullptr) *error = e;
    return inv;
}

// Everything a spreadsheet or an editor may write: a byte-order mark, CR LF, quoted fields with commas
// and doubled quotes, comments, blank lines, a missing or empty tags field, a port, absolute paths.
TEST(Inventory, ReadsWhatSpreadsheetsWrite) {
    // The physical lines are: 1 the header, 2 a comment, 3 blank, 4 PRESS-1, 5 the quoted press, 6
    // commas alone, 7 the name with the umlaut, 8 and 9 LINE-8, 10 LINE-10. The literal is split
    // after \xBC because a hex escape takes in every hex digit that follows it, and the d of the
    // name is one.
    const std::string text =
        "\xEF\xBB\xBF"
        "Name,Address,File,Tags\r\n"
        "# presses, hall 2\r\n"
        "\r\n"
        "PRESS-1,10.1.2.3,press1.VeltAbRioAdpt,hall2 sim:slow\r\n"
        "  \"PRESS, 2\" , 10.1.2.4:5000 ,\"approved/press \"\"2\"\".VeltAbRioAdpt\",\r\n"
        ",,,\r\n"
        "Presse-S\xC3\xBC"
        "d,10.1.2.5,/srv/approved/sued.VeltAbRioAdpt\r\n"
        "LINE-8,10.1.2.6,,\"a\tb\r\nc\"\r\n"
        "LINE-10,10.1.2.7,,\n";
    ErrorText error;
    const Inventory inv = Parse(text, &error);
    ASSERT_FALSE(error) << *error;
    // The row of commas alone is passed over like a blank line; read as a module it would be
    // refused for its empty name.
    ASSERT_EQ(5u, inv.Modules.size());

    const InventoryModule& p1 = inv.Modules[0];
    EXPECT_EQ(4, p1.Line);
    EXPECT_EQ("PRESS-1", p1.Name);
    // The first octet is the highest byte: 10, 1, 2, 3 become 0A, 01, 02, 03.
    EXPECT_EQ(0x0A010203u, p1.Address);
    EXPECT_EQ(42889, p1.Port);
    EXPECT_EQ("10.1.2.3", p1.AddressText());
    EXPECT_EQ("/plants/north/press1.VeltAbRioAdpt", p1.FilePath);
    EXPECT_EQ((std::vector<std::string>{"hall2", "sim:slow"}), p1.Tags);
    EXPECT_TRUE(p1.HasTag("sim:slow"));
    // A tag matches as a whole, so the part before the colon is not enough.
    EXPECT_FALSE(p1.HasTag("sim"));

    const InventoryModule& p2 = inv.Modules[1];
    EXPECT_EQ(5, p2.Line);
    // Blanks outside the quotes are dropped, while the comma inside them belongs to the name.
    EXPECT_EQ("PRESS, 2", p2.Name);
    EXPECT_EQ(5000, p2.Port);
    EXPECT_EQ("10.1.2.4:5000", p2.AddressText());
    // Each doubled quote in the quoted field stands for one. File keeps the entry as the inventory
    // has it, and FilePath puts the inventory's folder in front.
    EXPECT_EQ("approved/press \"2\".VeltAbRioAdpt", p2.File);
    EXPECT_EQ("/plants/north/approved/press \"2\".VeltAbRioAdpt", p2.FilePath);
    EXPECT_TRUE(p2.Tags.empty());

    const InventoryModule& p3 = inv.Modules[2];
    EXPECT_EQ(7, p3.Line);
    EXPECT_EQ(
        "Presse-S\xC3\xBC"
        "d",
        p3.Name);
    EXPECT_EQ("/srv/approved/sued.VeltAbRioAdpt", p3.FilePath);  // absolute: as written
    EXPECT_TRUE(p3.Tags.empty());                                // the field is missing

    const InventoryModule& p4 = inv.Modules[3];
    EXPECT_EQ(8, p4.Line);
    // Without this rule an empty entry would turn into the inventory's folder itself.
    EXPECT_EQ("", p4.FilePath);  // no approved file
    // A cell with line breaks (Alt+Enter in a spreadsheet) holds blanks too.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), p4.Tags);
    EXPECT_EQ(10, inv.Modules[4].Line);
}

TEST(Inventory, AnAddressWithoutPortTakesTheDefaultPort) {
    Inventory inv;
    ASSERT_FALSE(
        ParseInventory("name,address,file\nA,127.0.0.2,\nB,127.0.0.3:42889,\n", "p.csv", "", 7000, inv));
    EXPECT_EQ(7000, inv.Modules[0].Port);
    // AddressText leaves the port out only when it is 42889, whatever default the inventory was
    // read with: A took 7000 and has to show it, while the 42889 written for B disappears.
    EXPECT_EQ("127.0.0.2:7000", inv.Modules[0].AddressText());
    EXPECT_EQ("127.0.0.3", inv.Modules[1].AddressText());
}

// Every refusal names the file, the line and the field; the first error wins.
TEST(Inventory, RefusesWithTheLineAndTheField) {
    const std::string h = "name,address,file,tags\n";
    const struct {
        // The pairs beyond A-Z need more than one simple conversion: lowercasing alone turns the
        // capital sigma into the ordinary small one and misses the final sigma, and uppercasing
        // alone leaves the Kelvin sign different from K. Some literals are split so that a hex
        // escape does not take in the digit or letter after it.
        std::string Text;
        // Device names are refused in any case and with any extension, as NUL.txt and LPT9.x.y
        // show, and also with a blank before the dot or a superscript digit. The name of 201
        // letters is one byte over the limit.
        std::string Message;
    } cases[] = {
        {"", "plant.csv: no header line \"name,address,file,tags\""},
        {"# only a comment\n", "plant.csv: no header line \"name,address,file,tags\""},
        {"name,address\nA,10.0.0.1\n",
         "plant.csv line 1: the first line must be the header \"name,address,file,tags\""},
        {"A,10.0.0.1,,\n", "plant.csv line 1: the first line must be the header \"name,address,file,tags\""},
        {h, "plant.csv: the inventory lists no modules"},
        {h + "A,10.0.0.1,a,b,c\n", "plant.csv line 2: more fields than \"name,address,file,tags\""},
        {h + "A,10.0.0.1\n", "plant.csv line 2: the field \"file\" is missing"},
        {h + "\n\n#\nA,10.1.2,,\n", "plant.csv line 5: address \"10.1.2\" is not an IPv4 address"},
        {h + "A,10.1.2.256,,\n", "plant.csv line 2: address \"10.1.2.256\" is not an IPv4 address"},
        {h + "A,host.example,,\n", "plant.csv line 2: address \"host.example\" is not an IPv4 address"},
        {h + "A,10.1.2.3:0,,\n",
         "plant.csv line 2: address \"10.1.2.3:0\" has no port 1-65535 after its colon"},
        {h + "A,10.1.2.3:65536,,\n",
         "plant.csv line 2: address \"10.1.2.3:65536\" has no port 1-65535 after its colon"},
        {h + "A,10.1.2.3:,,\n",
         "plant.csv line 2: address \"10.1.2.3:\" has no port 1-65535 after its colon"},
        {h + "A,10.0.0.1,,\nB,10.0.0.1:42889,,\n",
         "plant.csv line 3: address \"10.0.0.1:42889\" is already on line 2"},
        {h + "A,10.0.0.1,,\nA,10.0.0.2,,\n", "plant.csv line 3: name \"A\" is already on line 2"},
        {h + "Press-1,10.0.0.1,,\nPRESS-1,10.0.0.2,,\n",
         "plant.csv line 3: name \"PRESS-1\" is already on line 2 (as \"Press-1\"; Windows file names ignore "
         "case)"},
        // Windows ignores case for every letter, not only for A-Z.
        {h + "\xC3\x96lpumpe,10.0.0.1,,\n\xC3\xB6lpumpe,10.0.0.2,,\n",
         "plant.csv line 3: name \"\xC3\xB6lpumpe\" is already on line 2 (as \"\xC3\x96lpumpe\"; Windows "
         "file "
         "names ignore case)"},
        {h + "\xCE\xA3\xCE\x99\xCE\xA3,10.0.0.1,,\n\xCF\x83\xCE\xB9\xCF\x82,10.0.0.2,,\n",
         "plant.csv line 3: name \"\xCF\x83\xCE\xB9\xCF\x82\" is already on line 2 (as "
         "\"\xCE\xA3\xCE\x99\xCE\xA3\"; "
         "Windows file names ignore case)"},
        {h + "\xE2\x84\xAA"
             "1,10.0.0.1,,\nk1,10.0.0.2,,\n",
         "plant.csv line 3: name \"k1\" is already on line 2 (as \"\xE2\x84\xAA"
         "1\"; Windows file names ignore "
         "case)"},
        {h + ",10.0.0.1,,\n", "plant.csv line 2: name \"\" cannot be a file name: it is empty"},
        {h + "..,10.0.0.1,,\n", "plant.csv line 2: name \"..\" cannot be a file name: it names a folder"},
        {h + "a/b,10.0.0.1,,\n",
         "plant.csv line 2: name \"a/b\" cannot be a file name: it holds the character '/'"},
        {h + "a\\b,10.0.0.1,,\n",
         "plant.csv line 2: name \"a\\b\" cannot be a file name: it holds the character '\\'"},
        {h + "a:b,10.0.0.1,,\n",
         "plant.csv line 2: name \"a:b\" cannot be a file name: it holds the character ':'"},
        {h + "a*,10.0.0.1,,\n",
         "plant.csv line 2: name \"a*\" cannot be a file name: it holds the character '*'"},
        {h + "\"a\"\"b\",10.0.0.1,,\n",
         "plant.csv line 2: name \"a\"b\" cannot be a file name: it holds the character '\"'"},
        {h + "\"a\nb\",10.0.0.1,,\n",
         "plant.csv line 2: name \"a\nb\" cannot be a file name: it holds a control character"},
        {h + "a\x7f,10.0.0.1,,\n",
         "plant.csv line 2: name \"a\x7f\" cannot be a file name: it holds a control character"},
        {h + "PRESS.,10.0.0.1,,\n",
         "plant.csv line 2: name \"PRESS.\" cannot be a file name: it ends in a dot"},
        {h + "\"PRESS \",10.0.0.1,,\n",
         "plant.csv line 2: name \"PRESS \" cannot be a file name: it ends in a blank"},
        {h + "con,10.0.0.1,,\n",
         "plant.csv line 2: name \"con\" cannot be a file name: it is a device name on Windows"},
        {h + "NUL.txt,10.0.0.1,,\n",
         "plant.csv line 2: name \"NUL.txt\" cannot be a file name: it is a device name on Windows"},
        {h + "Com7,10.0.0.1,,\n",
         "plant.csv line 2: name \"Com7\" cannot be a file name: it is a device name on Windows"},
        {h + "LPT9.x.y,10.0.0.1,,\n",
         "plant.csv line 2: name \"LPT9.x.y\" cannot be a file name: it is a device name on Windows"},
        // The rest of what Windows opens as a device: the inventory and every file open share one rule.
        {h + "CON .a,10.0.0.1,,\n",
         "plant.csv line 2: name \"CON .a\" cannot be a file name: it is a device name on Windows"},
        {h + "COM\xC2\xB9,10.0.0.1,,\n",
         "plant.csv line 2: name \"COM\xC2\xB9\" cannot be a file name: it is a device name on Windows"},
        {h + "lpt\xC2\xB3.log,10.0.0.1,,\n",
         "plant.csv line 2: name \"lpt\xC2\xB3.log\" cannot be a file name: it is a device name on Windows"},
        {h + "CONIN$,10.0.0.1,,\n",
         "plant.csv line 2: name \"CONIN$\" cannot be a file name: it is a device name on Windows"},
        {h + "conout$.txt,10.0.0.1,,\n",
         "plant.csv line 2: name \"conout$.txt\" cannot be a file name: it is a device name on Windows"},
        {h + std::string(201, 'x') + ",10.0.0.1,,\n",
         "plant.csv line 2: name \"" + std::string(201, 'x') +
             "\" cannot be a file name: it is longer than 200 bytes"},
        {h + "\"A,10.0.0.1,,\n", "plant.csv line 2: a quoted field is not closed"},
        {h + "\"A\"x,10.0.0.1,,\n", "plant.csv line 2: text after the closing quote of field 1"},
        {h + "A,10.0.0.1,,\nS\xFC"
             "d,10.0.0.2,,\n",
         "plant.csv line 3: the text is not UTF-8 (save the inventory as \"CSV UTF-8\")"},
    };
    for (const auto& c : cases) {
        ErrorText error;
        Parse(c.Text, &error);
        // Stops the test when a text is accepted, since the next line reads the message and there
        // would be none.
        ASSERT_TRUE(error) << c.Text;
        // The whole message is compared, so a change of wording in the parser has to be made in
        // this table as well.
        EXPECT_EQ(c.Message, *error) << c.Text;
    }
}

// A line that reads as a module but starts with '#' (a module taken out of the plant, or a name that a
// spreadsheet wrote without quotes) leaves that module out with a note naming it; the other modules stay.
// Comments that do not read as a module stay comments, and the quoted name is a module.
TEST(Inventory, ACommentLineThatReadsAsAModuleIsNamedAndLeftOut) {
    const std::string h = "name,address,file,tags\n";
    // The end that every note shares; the cases below add the line, the name with its '#' and the
    // address in front of it.
    const std::string left =
        " is commented out ('#'): not checked or backed up (put the name in double quotes "
        "if it starts with '#')";
    const struct {
        std::string Text;
        std::vector<std::string> Notes;
        std::vector<std::string> Modules;
    } cases[] = {
        {h + "A,10.0.0.1,,\n#3 Conveyor,10.0.0.3,conv.VeltAbRioAdpt,hall1\n",
         {"plant.csv line 3: the module \"#3 Conveyor\" at 10.0.0.3" + left},
         {"A"}},
        {h + "  # old press,10.0.0.4:5000,,\nA,10.0.0.1,,\n#B,10.0.0.2,\nC,10.0.0.5,,\n",
         {"plant.csv line 2: the module \"# old press\" at 10.0.0.4:5000" + left,
          "plant.csv line 4: the module \"#B\" at 10.0.0.2" + left},
         {"A", "C"}},
    };
    for (const auto& c : cases) {
        ErrorText error;
        const Inventory inv = Parse(c.Text, &error);
        ASSERT_FALSE(error) << *error;
        // One note for each module left out, in the order of the lines.
        EXPECT_EQ(c.Notes, inv.CommentedOut) << c.Text;
        std::vector<std::string> names;
        for (const auto& m : inv.Modules) names.push_back(m.Name);
        EXPECT_EQ(c.Modules, names) << c.Text;
    }

    // An error after such a line is still the inventory's error.
    ErrorText error;
    Parse(h + "#B,10.0.0.2,,\nA,10.1.2,,\n", &error);
    ASSERT_TRUE(error);
    // Position 0 means that the message starts with this text; the rest of it is covered by the
    // table of refusals.
    EXPECT_EQ(0u, error->find("plant.csv line 3: address \"10.1.2\" ")) << *error;

    // Each of the three comments breaks one condition for reading as a module, so none may leave a
    // note. The last row differs from a comment only by its quotes, which make the '#' an ordinary
    // first character of the name.
    const Inventory inv = Parse(h + "# hall 1, presses, 10.0.0.9\n"  // no address where the address stands
                                    "#,10.0.0.8\n"                   // no file field
                                    "# A,10.0.0.7,,,more\n"          // more fields than a module has
                                    "\"#3 Conveyor\",10.0.0.3,,\n",
                                &error);
    ASSERT_FALSE(error) << *error;
    ASSERT_EQ(1u, inv.Modules.size());
    EXPECT_EQ("#3 Conveyor", inv.Modules[0].Name);
    EXPECT_TRUE(inv.CommentedOut.empty());
}

// Names that look close to a refused one but are safe on both systems.
TEST(Inventory, TakesNamesThatOnlyResembleDeviceNames) {
    ErrorText error;
    // Each name sits just past the edge of a rule: COM10 has two digits, LPT0 has the digit 0,
    // NULL.x has one letter more than NUL, and CONIN lacks the '$'. The bytes \xC2\xB4 are an
    // acute accent, not a superscript digit. A dot is refused at the end of a name but not at its
    // start, and blanks and brackets inside are allowed.
    const Inventory inv = Parse(
        "name,address,file,tags\nCONSOLE,10.0.0.1,,\nCOM10,10.0.0.2,,\nLPT0,10.0.0.3,,\nNULL.x,10.0.0.4,,\n"
        ".hidden,10.0.0.5,,\nLINE 3 [west],10.0.0.6,,\nCOM\xC2\xB4,10.0.0.7,,\nCONIN,10.0.0.8,,\n",
        &error);
    ASSERT_FALSE(error) << *error;
    // All eight have to come through; a device rule that compared only the first letters would
    // refuse CONSOLE and COM10.
    EXPECT_EQ(8u, inv.Modules.size());
}

}  // namespace
}  // namespace velt
