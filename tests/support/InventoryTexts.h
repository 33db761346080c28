/*
 * Supplies a fixed table of inventory files for tests of reading and editing them. Each entry
 * pairs a file's exact bytes with the module names expected from it, then gives one cell edit and
 * the exact bytes expected afterwards. Between them the entries cover quoting, both line endings,
 * comments, blank and empty rows, a byte-order mark and a missing tags column.
 */
#pragma once

#include <string>
#include <vector>

namespace velt::test {

// An inventory as people and spreadsheets write them, the names of its modules in order, and one cell
// edited by the user with the text the file then has: only the edited row is written anew.
struct InventoryText {
    // Says what is special about the case.
    const char* Label;
    std::string Text;
    // Names as read, without their quotes but with blanks inside them kept. Commented-out modules
    // such as #OLD and the empty row ",,," give no entry.
    std::vector<std::string> Names;
    // Zero-based index into Names, not a line of the file: in the last case row 1 is SPARE,
    // although a blank line, a two-line field and an empty row come before it.
    size_t EditRow;
    size_t EditColumn;  // name, address, file, tags
    // The text as typed, which may differ from what is stored: "  north\t" in the first case ends
    // up as north, without quotes.
    std::string EditTyped;
    // The whole file after the edit. Line endings, comments and the quoting of the other rows must
    // match Text byte for byte, including a last line that has no line end.
    std::string Edited;
};

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid until the program ends.
inline const std::vector<InventoryText>& InventoryTexts() {
    static const std::vector<InventoryText> texts = {
        {"quoted fields keep their blanks, CR LF",
         "name,address,file,tags\r\n"
         "\" Press 1\",10.0.0.1,\" press1.VeltAbRioAdpt \",\"  north   south \"\r\n"
         "Mixer,10.0.0.2,mixer.VeltAbRioAdpt,south\r\n",
         {" Press 1", "Mixer"},
         0,
         3,
         "  north\t",
         "name,address,file,tags\r\n"
         "\" Press 1\",10.0.0.1,\" press1.VeltAbRioAdpt \",north\r\n"
         "Mixer,10.0.0.2,mixer.VeltAbRioAdpt,south\r\n"},
        {"commas and quotes in fields, LF",
         "name,address,file,tags\n"
         "\"Press, big\",10.0.0.4,,\"north,south\"\n"
         "Oven 7,10.0.0.7:5000,ovens/oven7.VeltAbRioAdpt,\"a \"\"b\"\"\"\n",
         {"Press, big", "Oven 7"},
         0,
         1,
         "10.0.0.40",
         "name,address,file,tags\n"
         "\"Press, big\",10.0.0.40,,\"north,south\"\n"
         "Oven 7,10.0.0.7:5000,ovens/oven7.VeltAbRioAdpt,\"a \"\"b\"\"\"\n"},
        {"names that start with '#' beside comments and a module commented out",
         "name,address,file,tags\r\n"
         "# north hall\r\n"
         "\"#7 Oven\",10.0.0.7,,\r\n"
         "#OLD,10.0.0.9,,\r\n"
         "  # indented, with a comma\r\n"
         "\"#3, Conveyor\",10.0.0.3,,\r\n",
         {"#7 Oven", "#3, Conveyor"},
         0,
         3,
         "south",
         "name,address,file,tags\r\n"
         "# north hall\r\n"
         "\"#7 Oven\",10.0.0.7,,south\r\n"
         "#OLD,10.0.0.9,,\r\n"
         "  # indented, with a comma\r\n"
         "\"#3, Conveyor\",10.0.0.3,,\r\n"},
        {"no tags column, empty tags, a last line without its end",
         "name,address,file\n"
         "SPARE,10.0.0.5,\n"
         "LINE3-RIO,10.0.0.3,line3.VeltAbRioAdpt,\n"
         "LAST,10.0.0.6,,",
         {"SPARE", "LINE3-RIO", "LAST"},
         0,
         2,
         "spare.VeltAbRioAdpt",
         "name,address,file\n"
         "SPARE,10.0.0.5,spare.VeltAbRioAdpt,\n"
         "LINE3-RIO,10.0.0.3,line3.VeltAbRioAdpt,\n"
         "LAST,10.0.0.6,,"},
        {"a byte-order mark, then a comment line",
         "\xEF\xBB\xBF# plant of hall 2\r\n"
         "name,address,file,tags\r\n"
         "PRESS-1,10.0.0.1,press1.VeltAbRioAdpt,north\r\n"
         "PRESS-2,10.0.0.2,,\r\n",
         {"PRESS-1", "PRESS-2"},
         1,
         1,
         "10.0.0.20",
         "\xEF\xBB\xBF# plant of hall 2\r\n"
         "name,address,file,tags\r\n"
         "PRESS-1,10.0.0.1,press1.VeltAbRioAdpt,north\r\n"
         "PRESS-2,10.0.0.20,,\r\n"},
        {"a byte-order mark before the header, blank lines, an empty row and a field over two lines",
         "\xEF\xBB\xBFname,address,file,tags\n"
         "\n"
         "\"Press, big\",10.0.0.4,,\"north\nline4\"\n"
         "   \n"
         ",,,\n"
         "SPARE,10.0.0.5,,\n",
         {"Press, big", "SPARE"},
         1,
         3,
         "spare",
         "\xEF\xBB\xBFname,address,file,tags\n"
         "\n"
         "\"Press, big\",10.0.0.4,,\"north\nline4\"\n"
         "   \n"
         ",,,\n"
         "SPARE,10.0.0.5,,spare\n"},
    };
    return texts;
}

}  // namespace velt::test
