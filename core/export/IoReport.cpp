#include "export/IoReport.h"

#include <filesystem>

#include "export/HtmlText.h"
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

// The I/O list's own rules, between the report pages' common ones.
constexpr const char* kStyle =
    "table.module { width: auto; }\n"
    "table.module th { min-width: 45mm; }\n"
    "thead { display: table-header-group; }\n"
    "tr, figure { break-inside: avoid; page-break-inside: avoid; }\n"
    "td.n { text-align: right; }\n"
    ".a { font-family: \"DejaVu Sans Mono\", monospace; white-space: pre; }\n"
    "figure { margin: 0 0 3mm; }\n"
    "figcaption { font-weight: bold; margin-bottom: 1mm; }\n"
    "svg { width: 100%; height: auto; }\n";

class ReportWriter {
  public:
    ReportWriter(const RioModel& model, std::string title, ReportPictures pictures)
        : model_(model), title_(std::move(title)), map_(BuildBlockMap(model)), pictures_(pictures) {}

    std::string Run() {
        out_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
        out_ += "<title>I/O Report - " + HtmlText(title_) + "</title>\n<style>\n" + kReportStyleHead +
                kStyle + kReportStyleTail + "</style>\n</head>\n<body>\n";
        out_ += "<h1>I/O Report - " + HtmlText(title_) + "</h1>\n";
        Module();
        Racks();
        Slots();
        Addresses();
        Picture();
        out_ += "</body>\n</html>\n";
        return std::move(out_);
    }

  private:
    void Row(std::initializer_list<std::string> cells, const char* tag = "td") {
        out_ += "<tr>";
        for (const std::string& cell : cells) out_ += Format("<%s>", tag) + cell + Format("</%s>", tag);
        out_ += "</tr>\n";
    }
    // A row of the module table: its name as the row's heading.
    void Field(const std::string& name, const std::string& value) {
        out_ += "<tr><th>" + name + "</th><td>" + value + "</td></tr>\n";
    }
    static std::string Addr(const std::string& text) {
        return "<span class=\"a\">" + HtmlText(text) + "</span>";
    }

    void Module() {
        int racks = 0;
        int partialRacks = 0;
        int btModules = 0;
        for (int r = 0; r < kRackCount; ++r) racks += model_.RackGrpMask[static_cast<size_t>(r)] != 0 ? 1 : 0;
        for (uint8_t v : model_.Cfg.RackTbl) partialRacks += v != 0 ? 1 : 0;
        for (const BtModRec& rec : model_.Cfg.BtModTbl) btModules += rec.IsDefined() ? 1 : 0;
        out_ += "<h2>Module</h2>\n<table class=\"module\">\n";
        Field("Module name", HtmlText(FieldText(model_.Cfg.VeltName)));
        Field("Baud", HtmlText(BaudName(model_.Cfg.Baud)));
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
            for (int q = rack * 4; q < rack * 4 + 4; ++q) {
                if (model_.Cfg.RackTbl[static_cast<size_t>(q)] == 0) continue;
                if (!partial.empty()) partial += "<br>";
                partial += HtmlText(PartialRackLabel(model_, q)) +
                           (model_.QtrActMask[static_cast<size_t>(q)] != 0 ? " active" : " monitored");
            }
            std::vector<ItemEntry> entries;
            AppendRackEntries(model_, rack, entries);
            std::string addresses;
            for (const ItemEntry& e : entries)
                addresses += (addresses.empty() ? "" : "<br>") + Addr(EntryAddress(e.Kind, e.Entry));
            Row({HtmlText(RackName(rack)), partial, addresses});
        }
        out_ += "</tbody>\n</table>\n";
    }

    void Slots() {
        out_ += "<h2>Slots</h2>\n";
        for (int q = 0; q < kRackQtrCount; ++q) {
            if (model_.Cfg.RackTbl[static_cast<size_t>(q)] == 0) continue;
            const bool active = model_.QtrActMask[static_cast<size_t>(q)] != 0;
            out_ += "<h3>" + HtmlText(PartialRackLabel(model_, q)) + (active ? " (active)" : " (monitored)") +
                    "</h3>\n";
            out_ += "<table>\n<thead>\n";
            Row({"Slot", "Module", "BtrLen", "BtwLen", "BT write", "BT read"}, "th");
            out_ += "</thead>\n<tbody>\n";
            for (int m = FirstSlotOfPartialRack(q); m <= LastSlotOfPartialRack(model_, q); ++m) {
                const BtModRec& rec = model_.BtMod(m);
                if (!rec.IsDefined()) {
                    Row({HtmlText(SlotName(m)), "Discrete", "", "", "", ""});
                    continue;
                }
                std::vector<ItemEntry> entries;
                AppendBtEntries(model_, m, entries);
                out_ += "<tr><td>" + HtmlText(SlotName(m)) + "</td><td>" + HtmlText(FieldText(rec.Type)) +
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
        for (int side = 0; side < 2; ++side) {
            const auto& blocks = side == 0 ? map_.InpBlocks : map_.OutBlocks;
            for (int b = 0; b < kBlockCount; ++b) {
                const BlockSummary& s = blocks[static_cast<size_t>(b)];
                if (s.WordsUsed == 0) continue;
                out_ += Format("<tr><td>%c%d</td><td class=\"n\">%d of %d</td><td class=\"n\">%d</td></tr>\n",
                               side == 0 ? 'I' : 'O', b, s.WordsUsed, kBlockWords, s.Entries);
            }
        }
        out_ += "</tbody>\n</table>\n<table>\n<thead>\n";
        Row({"Address", "Words", "Count", "Item"}, "th");
        out_ += "</thead>\n<tbody>\n";
        for (const BlockMapEntry& e : map_.Entries)
            out_ += "<tr><td>" + Addr(e.Address) +
                    Format("</td><td class=\"n\">%u-%u</td><td class=\"n\">%u</td><td>", e.Offset,
                           e.Offset + e.Words - 1u, e.Words) +
                    HtmlText(e.Item) + "</td></tr>\n";
        out_ += "</tbody>\n</table>\n";
    }

    // Each side as a drawing: one row per block, one unit per word, each entry a box in its item's colour
    // with its address as the box's title.
    void Picture() {
        out_ += "<h2>Block map</h2>\n";
        constexpr int kLeft = 28;
        constexpr int kUnit = 3;
        constexpr int kRow = 12;
        constexpr int kTop = 12;
        const int width = kLeft + kBlockWords * kUnit + 2;
        const int height = kTop + kBlockCount * kRow;
        for (int side = 0; side < 2; ++side) {
            const bool output = side == 1;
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
            for (int w = 0; w < kBlockWords; w += 31)
                out_ += Format("<text x=\"%d\" y=\"8\">%d</text>\n", kLeft + w * kUnit, w);
            for (int b = 0; b < kBlockCount; ++b) {
                const int y = kTop + b * kRow;
                out_ += Format("<text x=\"0\" y=\"%d\">%c%d</text>\n", y + 8, output ? 'O' : 'I', b);
                out_ += Format(
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#ffffff\" stroke=\"#999999\" "
                    "stroke-width=\"0.5\"/>\n",
                    kLeft, y, kBlockWords * kUnit, kRow - 2);
            }
            for (const BlockMapEntry& e : map_.Entries) {
                if (IsOutputEntry(e.Kind) != output) continue;
                out_ += Format(
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\" stroke=\"#333333\" "
                    "stroke-width=\"0.4\"><title>",
                    kLeft + e.Offset * kUnit, kTop + e.Block * kRow, e.Words * kUnit, kRow - 2,
                    BlockMapColourHex(e.Colour));
                out_ += HtmlText(e.Address) + " " + HtmlText(e.Item) + "</title></rect>\n";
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
    return WriteFileAtomically(path, IoReportHtml(model, title));
}

void OnExportReport(Host& host, const RioModel& model, const std::string& pathName,
                    const std::string& title) {
    constexpr const char* kCaption = "Export Report";
    const std::string initial = pathName.empty()
                                    ? std::string("IoReport.html")
                                    : Utf8FromPath(PathFromUtf8(pathName).replace_extension(".html"));
    const auto path = host.ChooseSaveFile({kCaption, "Web Pages (*.html)|*.html||", "html", initial, true});
    if (!path) return;
    if (ErrorText error = ExportIoReport(*path, model, title))
        ShowMessage(host, *error, kCaption, MsgIcon::Error);
}

}  // namespace velt
