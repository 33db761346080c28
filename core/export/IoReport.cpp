/*
 * Produces the I/O report as one self-contained HTML page, or with references to two pictures in
 * place of its drawings. OnExportReport asks for a file name and passes it to ExportIoReport,
 * which writes what IoReportHtml returns. ReportWriter makes the page: it builds the block map
 * once on construction, then its section methods append to one string in page order. The rack and
 * slot tables read the model directly, while the address tables and drawings read the block map,
 * so the model must not change while a report is being made.
 */
#include "export/IoReport.h"

#include <filesystem>

#include "model/BlockMap.h"
#include "model/ImageText.h"
#include "model/ItemTag.h"
#include "model/MapEntries.h"
#include "model/TreeLabels.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/PathNames.h"

namespace velt {
namespace {

// The table-header-group rule repeats a table's headings on each printed page, and the
// break-inside rules keep a row or a drawing from being split across two. Class a keeps the spaces
// within an address, and the last rule has browsers print the box colours instead of dropping
// them.
constexpr const char* kStyle =
    "@page { size: A4; margin: 14mm 12mm; }\n"
    "body { font-family: \"DejaVu Sans\", Arial, sans-serif; font-size: 9pt; color: #000; }\n"
    "@media screen { body { max-width: 186mm; margin: 8mm auto; } }\n"
    "h1 { font-size: 15pt; margin: 0 0 3mm; }\n"
    "h2 { font-size: 12pt; margin: 6mm 0 2mm; break-after: avoid; page-break-after: avoid; }\n"
    "h3 { font-size: 10pt; margin: 4mm 0 1mm; break-after: avoid; page-break-after: avoid; }\n"
    "table { border-collapse: collapse; width: 100%; margin-bottom: 2mm; }\n"
    "th, td { border: 0.2mm solid #777; padding: 0.5mm 1.2mm; text-align: left; vertical-align: top; }\n"
    "th { background: #e8e8e8; }\n"
    "table.module { width: auto; }\n"
    "table.module th { min-width: 45mm; }\n"
    "thead { display: table-header-group; }\n"
    "tr, figure { break-inside: avoid; page-break-inside: avoid; }\n"
    "td.n { text-align: right; }\n"
    ".a { font-family: \"DejaVu Sans Mono\", monospace; white-space: pre; }\n"
    "figure { margin: 0 0 3mm; }\n"
    "figcaption { font-weight: bold; margin-bottom: 1mm; }\n"
    "svg { width: 100%; height: auto; }\n"
    "* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }\n";

// Text as HTML: the markup characters as entities, 8-bit characters as numeric references, control
// characters dropped.
std::string Html(const std::string& text) {
    std::string out;
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and fail both range tests
        // below, so they would be lost.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                // Latin-1 codes equal the Unicode ones, so the byte's own value serves as the
                // reference: 0xB0 gives the degree sign. This also keeps raw 8-bit bytes out of a
                // page that declares itself UTF-8.
                if (c >= 0x80)
                    out += Format("&#x%X;", c);
                else if (c >= 0x20 && c != 0x7F)
                    out += ch;
        }
    }
    return out;
}

// Meant for a single Run, which appends to out_ without clearing it first and then moves it away.
// The model is held by reference and must outlive the writer.
class ReportWriter {
  public:
    ReportWriter(const RioModel& model, std::string title, ReportPictures pictures)
        : model_(model), title_(std::move(title)), map_(BuildBlockMap(model)), pictures_(pictures) {}

    std::string Run() {
        out_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
        // The title is kept as given and escaped at both places where it enters the page.
        out_ += "<title>I/O Report - " + Html(title_) + "</title>\n<style>\n" + kStyle +
                "</style>\n</head>\n<body>\n";
        out_ += "<h1>I/O Report - " + Html(title_) + "</h1>\n";
        Module();
        Racks();
        Slots();
        Addresses();
        Picture();
        out_ += "</body>\n</html>\n";
        return std::move(out_);
    }

  private:
    // Cells go in unescaped, because some hold line breaks or address spans. Callers pass
    // configuration text through Html or Addr first.
    void Row(std::initializer_list<std::string> cells, const char* tag = "td") {
        out_ += "<tr>";
        for (const std::string& cell : cells) out_ += Format("<%s>", tag) + cell + Format("</%s>", tag);
        out_ += "</tr>\n";
    }
    // A row of the module table: its name as the row's heading.
    void Field(const std::string& name, const std::string& value) {
        // The value is inserted as it stands, so text from the configuration has to be escaped by
        // the caller.
        out_ += "<tr><th>" + name + "</th><td>" + value + "</td></tr>\n";
    }
    // Does its own escaping, so text given to it must not have been through Html already, or its
    // entities would show as text.
    static std::string Addr(const std::string& text) { return "<span class=\"a\">" + Html(text) + "</span>"; }

    void Module() {
        int racks = 0;
        int partialRacks = 0;
        int btModules = 0;
        // A rack counts once when any of its groups is in use, while the next loop counts its
        // partial racks one by one, up to four per rack. The model is const here, so its masks are
        // taken as they stand and must be current.
        for (int r = 0; r < kRackCount; ++r) racks += model_.RackGrpMask[static_cast<size_t>(r)] != 0 ? 1 : 0;
        for (uint8_t v : model_.Cfg.RackTbl) partialRacks += v != 0 ? 1 : 0;
        for (const BtModRec& rec : model_.Cfg.BtModTbl) btModules += rec.IsDefined() ? 1 : 0;
        out_ += "<h2>Module</h2>\n<table class=\"module\">\n";
        Field("Module name", Html(FieldText(model_.Cfg.VeltName)));
        Field("Baud", Html(BaudName(model_.Cfg.Baud)));
        Field("ClrActInpOnClxPrg", (model_.Cfg.CfgFlags & kClrActInpOnClxPrg) != 0 ? "set" : "clear");
        Field("Input tags (InpTags)", std::to_string(map_.InpTags));
        Field("Output tags (OutTags)", std::to_string(map_.OutTags));
        Field("Racks", std::to_string(racks));
        Field("Partial racks", std::to_string(partialRacks));
        Field("BT modules", std::to_string(btModules));
        out_ += "</table>\n";
    }

    void Racks() {
        out_ += "<h2>Racks</h2>\n<table>\n<thead>\n";
        Row({"Rack", "Partial racks", "Scheduled-block addresses"}, "th");
        out_ += "</thead>\n<tbody>\n";
        for (int rack = 0; rack < kRackCount; ++rack) {
            if (model_.RackGrpMask[static_cast<size_t>(rack)] == 0) continue;
            std::string partial;
            // The four RackTbl entries of the rack: rack 2 has entries 8 to 11.
            for (int q = rack * 4; q < rack * 4 + 4; ++q) {
                if (model_.Cfg.RackTbl[static_cast<size_t>(q)] == 0) continue;
                if (!partial.empty()) partial += "<br>";
                // Active or monitored is decided per partial rack, so one rack can show both in
                // the same cell.
                partial += Html(PartialRackLabel(model_, q)) +
                           (model_.QtrActMask[static_cast<size_t>(q)] != 0 ? " active" : " monitored");
            }
            // A rack can have several map entries; their addresses share one cell, a line each, in
            // the order AppendRackEntries gives them.
            std::vector<ItemEntry> entries;
            AppendRackEntries(model_, rack, entries);
            std::string addresses;
            for (const ItemEntry& e : entries)
                addresses += (addresses.empty() ? "" : "<br>") + Addr(EntryAddress(e.Kind, e.Entry));
            Row({Html(RackName(rack)), partial, addresses});
        }
        out_ += "</tbody>\n</table>\n";
    }

    void Slots() {
        out_ += "<h2>Slots</h2>\n";
        // One table per partial rack in use, where the table above has one row per rack.
        for (int q = 0; q < kRackQtrCount; ++q) {
            if (model_.Cfg.RackTbl[static_cast<size_t>(q)] == 0) continue;
            const bool active = model_.QtrActMask[static_cast<size_t>(q)] != 0;
            out_ += "<h3>" + Html(PartialRackLabel(model_, q)) + (active ? " (active)" : " (monitored)") +
                    "</h3>\n";
            out_ += "<table>\n<thead>\n";
            Row({"Slot", "Module", "BtrLen", "BtwLen", "BT write", "BT read"}, "th");
            out_ += "</thead>\n<tbody>\n";
            // The last slot is included and depends on the model, since a partial rack may span
            // more than one quarter.
            for (int m = FirstSlotOfPartialRack(q); m <= LastSlotOfPartialRack(model_, q); ++m) {
                const BtModRec& rec = model_.BtMod(m);
                // A slot without a BT module still gets a row, so the table shows the partial rack
                // without gaps; lengths and addresses stay empty.
                if (!rec.IsDefined()) {
                    Row({Html(SlotName(m)), "Discrete", "", "", "", ""});
                    continue;
                }
                // The row below takes entry 0 for the BT write column and entry 1 for BT read.
                // AppendBtEntries must therefore supply both, in that order; a change there would
                // swap the columns.
                std::vector<ItemEntry> entries;
                AppendBtEntries(model_, m, entries);
                // Put together by hand instead of through Row, because the two length cells need
                // the class that aligns numbers to the right.
                out_ += "<tr><td>" + Html(SlotName(m)) + "</td><td>" + Html(FieldText(rec.Type)) +
                        Format("</td><td class=\"n\">%u</td><td class=\"n\">%u</td><td>", rec.BtrLen,
                               rec.BtwLen) +
                        Addr(EntryAddress(entries[0].Kind, entries[0].Entry)) + "</td><td>" +
                        Addr(EntryAddress(entries[1].Kind, entries[1].Entry)) + "</td></tr>\n";
            }
            out_ += "</tbody>\n</table>\n";
        }
    }

    void Addresses() {
        out_ += "<h2>Scheduled-block addresses</h2>\n";
        out_ += "<table>\n<thead>\n";
        Row({"Block", "Words used", "Entries"}, "th");
        out_ += "</thead>\n<tbody>\n";
        // Side 0 is input and side 1 output, as in the drawings.
        for (int side = 0; side < 2; ++side) {
            const auto& blocks = side == 0 ? map_.InpBlocks : map_.OutBlocks;
            for (int b = 0; b < kBlockCount; ++b) {
                const BlockSummary& s = blocks[static_cast<size_t>(b)];
                // Blocks without used words are left out of this table, though the drawings show
                // them as empty bars.
                if (s.WordsUsed == 0) continue;
                out_ += Format("<tr><td>%c%d</td><td class=\"n\">%d of %d</td><td class=\"n\">%d</td></tr>\n",
                               side == 0 ? 'I' : 'O', b, s.WordsUsed, kBlockWords, s.Entries);
            }
        }
        out_ += "</tbody>\n</table>\n<table>\n<thead>\n";
        Row({"Address", "Words", "Count", "Item"}, "th");
        out_ += "</thead>\n<tbody>\n";
        // The word range includes its last word: offset 10 with 8 words reads 10-17. Subtracting
        // 1u keeps the sum unsigned, as the format expects.
        for (const BlockMapEntry& e : map_.Entries)
            out_ += "<tr><td>" + Addr(e.Address) +
                    Format("</td><td class=\"n\">%u-%u</td><td class=\"n\">%u</td><td>", e.Offset,
                           e.Offset + e.Words - 1u, e.Words) +
                    Html(e.Item) + "</td></tr>\n";
        out_ += "</tbody>\n</table>\n";
    }

    // Each side as a drawing: one row per block, one unit per word, each entry a box in its item's colour
    // with its address as the box's title.
    void Picture() {
        out_ += "<h2>Block map</h2>\n";
        // These are units of the drawing, not pixels; the style stretches it to the page width.
        // The left margin holds the block names and the top one the word numbers.
        constexpr int kLeft = 28;
        constexpr int kUnit = 3;
        constexpr int kRow = 12;
        constexpr int kTop = 12;
        const int width = kLeft + kBlockWords * kUnit + 2;
        const int height = kTop + kBlockCount * kRow;
        for (int side = 0; side < 2; ++side) {
            const bool output = side == 1;
            // This choice draws nothing: it refers to the pictures by their fixed names, and
            // whoever asked for the page has to supply them.
            if (pictures_ == ReportPictures::Images) {
                out_ += "<p><b>" + SideCaption(map_, output) +
                        Format("</b></p>\n<p><img src=\"%s\" width=\"%d\"></p>\n",
                               output ? kReportOutputPicture : kReportInputPicture, kReportPictureWidth);
                continue;
            }
            out_ += "<figure>\n<figcaption>" + SideCaption(map_, output) + "</figcaption>\n";
            out_ += Format(
                "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" "
                "font-size=\"8\">\n",
                width, height);
            // A word number stands above every 31st word: 0, 31 and 62 come at x = 28, 121 and
            // 214.
            for (int w = 0; w < kBlockWords; w += 31)
                out_ += Format("<text x=\"%d\" y=\"8\">%d</text>\n", kLeft + w * kUnit, w);
            for (int b = 0; b < kBlockCount; ++b) {
                // The bar is two units lower than the row, which leaves a gap to the next block.
                // The name's baseline lies 8 units down, within the bar's height of 10.
                const int y = kTop + b * kRow;
                out_ += Format("<text x=\"0\" y=\"%d\">%c%d</text>\n", y + 8, output ? 'O' : 'I', b);
                // The white bars have to come before the entry boxes, since SVG paints in document
                // order and a later bar would cover them.
                out_ += Format(
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#ffffff\" stroke=\"#999999\" "
                    "stroke-width=\"0.5\"/>\n",
                    kLeft, y, kBlockWords * kUnit, kRow - 2);
            }
            for (const BlockMapEntry& e : map_.Entries) {
                // The map keeps the entries of both sides in one list, so each drawing picks out
                // its own.
                if (IsOutputEntry(e.Kind) != output) continue;
                // An entry of 8 words at offset 10 in block 2 becomes a box at x = 28 + 30 = 58
                // and y = 12 + 24 = 36, 24 wide and 10 high.
                out_ += Format(
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\" stroke=\"#333333\" "
                    "stroke-width=\"0.4\"><title>",
                    kLeft + e.Offset * kUnit, kTop + e.Block * kRow, e.Words * kUnit, kRow - 2,
                    BlockMapColourHex(e.Colour));
                out_ += Html(e.Address) + " " + Html(e.Item) + "</title></rect>\n";
            }
            out_ += "</svg>\n</figure>\n";
        }
    }

    const RioModel& model_;
    std::string title_;
    BlockMap map_;
    ReportPictures pictures_;
    std::string out_;
};

}  // namespace

std::string IoReportHtml(const RioModel& model, const std::string& title, ReportPictures pictures) {
    return ReportWriter(model, title, pictures).Run();
}

ErrorText ExportIoReport(const std::string& path, const RioModel& model, const std::string& title) {
    // The page is complete in memory before the write starts. An empty result means success;
    // otherwise it holds the text to show.
    return WriteFileAtomically(path, IoReportHtml(model, title));
}

void OnExportReport(Host& host, const RioModel& model, const std::string& pathName,
                    const std::string& title) {
    constexpr const char* kCaption = "Export Report";
    // Proposes the document's own name with its extension replaced, so "Line1.VeltAbRioAdpt"
    // suggests "Line1.html" in the same folder. A document without a file gets the fixed name.
    const std::string initial = pathName.empty()
                                    ? std::string("IoReport.html")
                                    : Utf8FromPath(PathFromUtf8(pathName).replace_extension(".html"));
    const auto path = host.ChooseSaveFile({kCaption, "Web Pages (*.html)|*.html||", "html", initial, true});
    // Cancelling the file dialog ends the command without a message.
    if (!path) return;
    if (ErrorText error = ExportIoReport(*path, model, title))
        ShowMessage(host, *error, kCaption, MsgIcon::Error);
}

}  // namespace velt
