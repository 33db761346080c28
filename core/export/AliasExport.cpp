/*
 * Builds the alias file as one string of alias and comment rows and writes it out in a single
 * step. ExportAliases drives the work: it stops on unmapped entries, runs the dialog, keeps the
 * chosen file name, refreshes the model's summaries, then has AliasBuilder make the text before
 * any file is touched. The builder appends its sections one after the other to the same string,
 * reaching racks and BT modules through two walkers that pass over unused table entries. Data word
 * names come from the caller's template record, which every load overwrites, so rows are made
 * right after the load they depend on.
 */
#include "export/AliasExport.h"

#include <algorithm>
#include <cstring>

#include "export/AliasRows.h"
#include "model/FieldText.h"
#include "model/FindUnmapped.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "templates/TemplateReader.h"

namespace velt {
namespace {

constexpr const char* kTemplateCaption = "Export Aliases - BT MOD Template";

// Where a row's target lies on the CLX side.
enum class Target { Input, Output, Placeholder };

// Block 3 and word 7 under base "Rio" give "Rio:3:I.Data[7]" for Input, "Rio:3:O.Data[7]" for
// Output and "Rio[3,7]" for Placeholder, where the same two numbers index an array instead.
std::string Specifier(Target target, const std::string& base, unsigned block, unsigned word) {
    switch (target) {
        case Target::Input:
            return Format("%s:%u:I.Data[%u]", base.c_str(), block, word);
        case Target::Output:
            return Format("%s:%u:O.Data[%u]", base.c_str(), block, word);
        case Target::Placeholder:
            return Format("%s[%u,%u]", base.c_str(), block, word);
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new target lacks its case.
    return {};
}

// The partial racks in RackTbl order: rack, first and last I/O group, and the RackTbl byte.
template <typename Fn>
void ForEachPartialRack(const RioModel& model, Fn fn) {
    // RackTbl holds four entries per rack in ascending rack order, so fn sees the partial racks of
    // one rack directly after each other. MonitoredInputs counts on that.
    for (unsigned q = 0; q < static_cast<unsigned>(kRackQtrCount); ++q) {
        const uint8_t v = model.Cfg.RackTbl[q];
        if (v == 0) continue;
        // Quarters turn into I/O groups two at a time. With q = 6 the rack is 1 and the quarter 2,
        // so the first group is 4; if the masked bits of v are 3, the last group is 2 * 3 + 1 = 7.
        fn(q / 4, 2 * (q % 4), 2 * (v & kRackLastQtr) + 1u, v);
    }
}

// Passes the module's index, not its record, because the same index also selects the module's
// entries in BtrMapTbl and BtwMapTbl.
template <typename Fn>
void ForEachBtModule(const RioModel& model, Fn fn) {
    for (int i = 0; i < kBtModCount; ++i)
        if (model.BtMod(i).IsDefined()) fn(i);
}

// The rack is in octal, group and slot in decimal: prefix "X_", rack 9, group 3, slot 1 and suffix
// "BTR_STS" give "X_r11g3s1_BTR_STS".
std::string BtName(const std::string& prefix, int i, const std::string& suffix) {
    return Format("%sr%02og%us%u_%s", prefix.c_str(), static_cast<unsigned>(BtRack(i)),
                  static_cast<unsigned>(BtGroup(i)), static_cast<unsigned>(BtSlot(i)), suffix.c_str());
}

// The rows of one rack entry's group words, groups g0..g1 (word offset + g + 2): names "%sI%03o" or
// "%sO%03o" by letter, descriptions "Rack-%02o Grp-%u " followed by what the word carries.
void AppendGroupRows(std::string& out, char letter, const char* what, const std::string& prefix,
                     Target target, const std::string& base, unsigned r, unsigned g0, unsigned g1,
                     const MapEntry& e) {
    // Both ends are included. In octal, r * 8 + g reads as the rack followed by the group: rack 10
    // and group 3 make 83, printed as 123. The word skips the two at the head of the entry, so
    // offset 20 and group 3 lead to word 25.
    for (unsigned g = g0; g <= g1; ++g) {
        AppendAliasRow(out, Format("%s%c%03o", prefix.c_str(), letter, r * 8 + g),
                       Format("Rack-%02o Grp-%u %s", r, g, what),
                       Specifier(target, base, e.Block, e.Offset + g + 2));
    }
}

class AliasBuilder {
  public:
    AliasBuilder(const RioModel& model, const CExpDlg& dlg, bool velt2, Host& host,
                 const std::string& templatesDir, BtModTpl& curTpl)
        : model_(model), dlg_(dlg), velt2_(velt2), host_(host), templatesDir_(templatesDir), tpl_(curTpl) {}

    std::string Build() {
        // Sets the string rather than appending to it, so the text starts afresh with the heading
        // lines. The calls below fix the order of the rows; the two monitored sections are not
        // optional, the other three follow the dialog.
        out_ = "0.1\r\nTYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER\r\n\r\n";
        MonitoredInputs();
        MonitoredOutputs();
        if (dlg_.ActInpEnabled) ActiveInputs();
        if (dlg_.PlaceholdersEnabled) Placeholders();
        if (dlg_.DiagnosticsEnabled) DiagnosticCounters();
        // Because out_ is a member, a plain return would copy the whole text.
        return std::move(out_);
    }

  private:
    void MonitoredInputs() {
        const std::string& p = dlg_.MonInpPrefix.Text();
        const std::string& b = dlg_.MonInpBaseTag.Text();
        // A1: the status word of each rack, at its first partial rack.
        int lastRack = -1;
        // The walk brings a rack's partial racks together, so remembering the last rack is enough
        // to write one status row for it. The start value of -1 matches no rack and lets rack 0
        // through.
        ForEachPartialRack(model_, [&](unsigned r, unsigned, unsigned, uint8_t) {
            if (static_cast<int>(r) == lastRack) return;
            lastRack = static_cast<int>(r);
            // The status word is the first word of the rack's monitored output entry, not of its
            // input entry. The group rows of that entry start two words further on.
            const MapEntry& e = model_.Cfg.MonOutMapTbl[r];
            if (!e.IsMapped()) return;
            AppendAliasRow(out_, Format("%sR%02o_STS", p.c_str(), r),
                           Format("Rack-%02o Status - Active/Monitored", r),
                           Specifier(Target::Input, b, e.Block, e.Offset));
        });
        // A2: the input groups of the monitored partial racks.
        ForEachPartialRack(model_, [&](unsigned r, unsigned g0, unsigned g1, uint8_t v) {
            const MapEntry& e = model_.Cfg.MonInpMapTbl[r];
            // Active partial racks are left to ActiveInputs, which tests the same bit the other
            // way round, so a partial rack's inputs cannot appear in both sections.
            if ((v & kRackActive) != 0 || !e.IsMapped()) return;
            AppendGroupRows(out_, 'I', "Discrete Input - Monitored", p, Target::Input, b, r, g0, g1, e);
        });
        // A3-A6: the status words of every BT module and their error bits, one pass each.
        struct StatusRow {
            const char* suffix;
            const char* description;
            unsigned word;
            const char* bit;
        };
        static constexpr StatusRow kStatusRows[] = {
            {"BTR_STS", "0-7:BtrCtr, 8-10:BtrErrCde, 11:BTR.ERR", 0, ""},
            {"BTW_STS", "0-7:BtwCtr, 8-10:BtwErrCde, 11:BTW.ERR", 1, ""},
            {"BTR_ER", "BTR Error Bit", 0, ".11"},
            {"BTW_ER", "BTW Error Bit", 1, ".11"},
        };
        // The rows are the outer loop, so the file lists BTR_STS for all mapped modules, then
        // BTW_STS for all of them, and so on, instead of four rows module by module.
        for (const StatusRow& row : kStatusRows) {
            ForEachBtModule(model_, [&](int i) {
                // Both status words, the BTR one included, sit at the head of the module's BTW
                // entry: word 0 for BTR, word 1 for BTW. Its data words follow from word 2.
                const MapEntry& e = model_.Cfg.BtwMapTbl[static_cast<size_t>(i)];
                if (!e.IsMapped()) return;
                // The bit suffix goes behind the finished specifier. For an entry at offset 12,
                // BTW_ER ends in "Data[13].11", which is the BTW.ERR bit named in the BTW_STS
                // description; the whole-word rows add nothing.
                AppendAliasRow(out_, BtName(p, i, row.suffix), row.description,
                               Specifier(Target::Input, b, e.Block, e.Offset + row.word) + row.bit);
            });
        }
        // A7: the aliased BTR data words of the modules in monitored groups.
        ForEachBtModule(model_, [&](int i) {
            if (!model_.IsBtGroupActive(i)) BtrDataRows(i, p, b, Target::Input, " - Monitored");
        });
    }

    void MonitoredOutputs() {
        const std::string& p = dlg_.MonOutPrefix.Text();
        // Monitored outputs have a prefix of their own but share the base tag of the monitored
        // inputs, since the CLX reads both as input data.
        const std::string& b = dlg_.MonInpBaseTag.Text();
        // B1: the output groups of every partial rack.
        ForEachPartialRack(model_, [&](unsigned r, unsigned g0, unsigned g1, uint8_t) {
            const MapEntry& e = model_.Cfg.MonOutMapTbl[r];
            if (!e.IsMapped()) return;
            // The letter O tells that the word carries rack outputs, while Target::Input tells
            // that it arrives as input data on the CLX side; the two are independent.
            AppendGroupRows(out_, 'O', "Discrete Output - Monitored", p, Target::Input, b, r, g0, g1, e);
        });
        // B2: the aliased BTW data words of every module.
        ForEachBtModule(model_, [&](int i) {
            BtwDataRows(i, p, b, Target::Input, " - Monitored", dlg_.MonOutSkipCfgWords);
        });
    }

    void ActiveInputs() {
        const std::string& p = dlg_.ActInpPrefix.Text();
        const std::string& b = dlg_.ActInpBaseTag.Text();
        // C1: the input groups of the active partial racks, supplied by the CLX.
        ForEachPartialRack(model_, [&](unsigned r, unsigned g0, unsigned g1, uint8_t v) {
            const MapEntry& e = model_.Cfg.ActInpMapTbl[r];
            if ((v & kRackActive) == 0 || !e.IsMapped()) return;
            AppendGroupRows(out_, 'I', "Discrete Input - Active", p, Target::Output, b, r, g0, g1, e);
        });
        // C2: the aliased BTR data words of the modules in active groups.
        ForEachBtModule(model_, [&](int i) {
            if (model_.IsBtGroupActive(i)) BtrDataRows(i, p, b, Target::Output, " - Active");
        });
    }

    void Placeholders() {
        const std::string& p = dlg_.PlaceholderPrefix.Text();
        // The rows reuse the map entries of the monitored outputs, so block 2, word 9 there turns
        // into element [2,9] of the array with this base tag.
        const std::string& b = dlg_.PlaceholderBaseTag.Text();
        // D1: as B1, aimed at the placeholder array.
        ForEachPartialRack(model_, [&](unsigned r, unsigned g0, unsigned g1, uint8_t) {
            const MapEntry& e = model_.Cfg.MonOutMapTbl[r];
            if (!e.IsMapped()) return;
            AppendGroupRows(out_, 'O', "Discrete Output - Place Holder", p, Target::Placeholder, b, r, g0, g1,
                            e);
        });
        // D2: as B2.
        ForEachBtModule(model_, [&](int i) {
            BtwDataRows(i, p, b, Target::Placeholder, " - Place Holder", dlg_.PlaceholderSkipCfgWords);
        });
    }

    // E: comments naming the module's diagnostic words (input slot 15) and the update times of the
    // slots in use.
    void DiagnosticCounters() {
        const std::string& p = dlg_.MonInpPrefix.Text();
        const std::string& b = dlg_.MonInpBaseTag.Text();
        // The input comment rows all carry this one name; the word they describe appears in the
        // specifier alone.
        const std::string inName = b + ":15:I";
        auto row = [&](unsigned word, const std::string& text) {
            AppendCommentRow(out_, inName, p + " " + text, Format("%s:15:I.Data[%u]", b.c_str(), word));
        };
        static constexpr const char* kCounters[] = {
            "Receive  - Good Frames",     "Receive  - Timeouts",
            "Receive  - CRC Errors",      "Receive  - Noise",
            "Receive  - Aborts",          "Transmit - Frames",
            "Receive  - Protocol Errors", "Protocol Error Type-Low/Arg-Hi",
        };
        // The eight counters take words 2 to 9, which leads up to the rack status words at 10 to
        // 25 and the scan times from 26. Adding a counter to the list would run into the rack
        // words.
        unsigned word = 2;
        for (const char* text : kCounters) row(word++, text);
        for (unsigned k = 0; k < 16; ++k) {
            // One word covers four racks, numbered in octal: k = 2 gives racks 8 to 11, shown as
            // 10-13. The minimum keeps the last range from naming a rack beyond the table.
            row(10 + k, Format("Rack Status Table - Racks %02o-%02o, Start Mod Group 0,2,4,6", 4 * k,
                               std::min(4 * k + 3, static_cast<unsigned>(kRackCount - 1))));
        }
        row(26, "Scan Time Current (ms)");
        row(27, "Scan Time Average (ms)");
        row(28, "Scan Time Minimum (ms)");
        row(29, "Scan Time Maximum (ms)");
        if (velt2_) {
            row(35, "UDP TX Count");
            row(36, "UDP RX Count");
            row(37, "UDP EthErr Ctr(Lo) Typ(Hi)");
            row(38, "UDP PrtErr Ctr(Lo) Typ/Slt(Hi)");
            // The one comment row that points at an output word, so it cannot go through the row
            // helper, which is tied to the input words.
            AppendCommentRow(out_, b + ":15:O", p + " Zero Diagnostic Counters on bit 0 transition to 1",
                             b + ":15:O.Data[0]");
        }

        // The ten words of a slot's update times; a null direction is "Reserved", a null entry no row.
        struct UpdWord {
            const char* direction;
            const char* what;
        };
        static constexpr const char* kToVelt = "CLX -> VELT";
        static constexpr const char* kToClx = "VELT -> CLX";
        static constexpr UpdWord kReserved{nullptr, "Reserved"};
        static constexpr UpdWord kNoRow{nullptr, nullptr};
        static constexpr UpdWord kFirstGeneration[10] = {
            {kToVelt, "Avg"}, {kToVelt, "Min"}, {kToVelt, "Max"}, {kToVelt, "Running Max"}, kNoRow,
            {kToClx, "Avg"},  {kToClx, "Min"},  {kToClx, "Max"},  {kToClx, "Running Max"},  kNoRow,
        };
        static constexpr UpdWord kSecondGeneration[10] = {
            {kToVelt, "Avg"}, kReserved, {kToVelt, "Min"}, kReserved, {kToVelt, "Max"},
            kReserved,        kReserved, kReserved,        kReserved, kReserved,
        };
        // Both tables need exactly ten entries, because the loop below runs over ten words
        // whichever is chosen.
        const UpdWord* words = velt2_ ? kSecondGeneration : kFirstGeneration;
        for (unsigned s = 0; s < 16; ++s) {
            // Slot 15 is listed even when no entry uses it, as the diagnostic words lie there. The
            // other slots depend on ClxBlockUsed, which has to be current by now.
            if (s != 15 && model_.ClxBlockUsed[s] == 0) continue;
            for (unsigned k = 0; k < 10; ++k) {
                const UpdWord& w = words[k];
                // Skipping the row does not skip the word: k still advances, so the words after a
                // gap keep their addresses.
                if (w.what == nullptr) continue;
                // A slot owns ten words from 40 on. Slot 3 with k = 6 is word 76, which in the
                // first-generation table is the VELT -> CLX minimum.
                row(40 + 10 * s + k, w.direction == nullptr ? std::string(w.what)
                                                            : Format("%s Slot %2u Upd Time (*100us, %s)",
                                                                     w.direction, s, w.what));
            }
        }
    }

    // Loads the module's template into the shared record; a failure is shown and the module's data
    // rows of this section are left out.
    bool LoadModuleTemplate(int i) {
        const std::string type = FieldText(model_.BtMod(i).Type);
        if (auto msg = LoadTemplate(templatesDir_, type, tpl_)) {
            // The message comes up again in every section that needs this module's data words, so
            // one template that fails to load can show it up to three times in an export.
            host_.Ask(*msg, kTemplateCaption, MsgButtons::Ok, MsgIcon::None);
            return false;
        }
        return true;
    }

    void DataRows(int i, const std::array<TplAlias, kTplAliasWords>& aliases, unsigned words,
                  const char* kind, const std::string& p, const std::string& b, Target target,
                  const MapEntry& e, const char* descSuffix) {
        // The length comes from the module's record or the template, so it is capped at the size
        // of the alias array before it serves as an index limit.
        words = std::min(words, static_cast<unsigned>(kTplAliasWords));
        for (unsigned j = 0; j < words; ++j) {
            const std::string name = FieldText(aliases[j].Name);
            // A word without a name gets no row, yet j moves on, so the named words behind it keep
            // their true positions.
            if (name.empty()) continue;
            // Kind and alias name are joined without a separator: "BTR" and "Temp" end the name in
            // "_BTRTemp". Alias 5 of an entry at offset 40 lies at word 47, past the two leading
            // words.
            AppendAliasRow(out_, BtName(p, i, kind + name), FieldText(aliases[j].Description) + descSuffix,
                           Specifier(target, b, e.Block, e.Offset + j + 2));
        }
    }

    void BtrDataRows(int i, const std::string& p, const std::string& b, Target target,
                     const char* descSuffix) {
        const MapEntry& e = model_.Cfg.BtrMapTbl[static_cast<size_t>(i)];
        // The mapping is tested first, so an unmapped module neither loads its template nor brings
        // up a message.
        if (!e.IsMapped() || !LoadModuleTemplate(i)) return;
        DataRows(i, tpl_.AliasInp, model_.BtMod(i).BtrLen, "BTR", p, b, target, e, descSuffix);
    }

    void BtwDataRows(int i, const std::string& p, const std::string& b, Target target, const char* descSuffix,
                     bool skipCfgWords) {
        const MapEntry& e = model_.Cfg.BtwMapTbl[static_cast<size_t>(i)];
        if (!e.IsMapped() || !LoadModuleTemplate(i)) return;
        // The length in the module's record covers configuration words too. With 20 words here and
        // a template BtwLen of 14, skipping leaves the first 14.
        unsigned words = model_.BtMod(i).BtwLen;
        // The template's BtwLen counts its data words only; the configuration words follow them.
        if (skipCfgWords) words = std::min(words, static_cast<unsigned>(tpl_.BtwLen));
        DataRows(i, tpl_.AliasOut, words, "BTW", p, b, target, e, descSuffix);
    }

    const RioModel& model_;
    const CExpDlg& dlg_;
    bool velt2_;
    Host& host_;
    const std::string& templatesDir_;
    // Not const, because LoadTemplate fills it. After the export the caller's record holds
    // whatever the last load left there.
    BtModTpl& tpl_;
    std::string out_;
};

}  // namespace

std::string BuildAliasFile(const RioModel& model, const CExpDlg& dlg, bool velt2Module, Host& host,
                           const std::string& templatesDir, BtModTpl& curTpl) {
    // The builder keeps references to its arguments, which is sound because it lives no longer
    // than this expression.
    return AliasBuilder(model, dlg, velt2Module, host, templatesDir, curTpl).Build();
}

bool ExportAliases(Host& host, RioModel& model, StartupSettings& settings, BtModTpl& curTpl) {
    // The builder passes over unmapped entries without a word, so without this check the file
    // could lack rows and nobody would be told.
    if (auto unmapped = FindUnmapped(model)) {
        ShowMessage(host, *unmapped, "Check Scheduled Addresses", MsgIcon::Error);
        return false;
    }
    CExpDlg dlg(settings.ExportFile, settings.ConnectedModuleName);
    // Cancelling leaves both the settings and the model as they were.
    if (!host.RunDialog(dlg)) return false;
    // Stored before the text is built, so the name is remembered even if writing fails later.
    settings.ExportFile = dlg.FileName.Text();

    // Has to come before the build, since the update time rows are chosen by ClxBlockUsed. This
    // call is also why the model is not const here.
    model.RecomputeClxSummaries();
    const std::string text =
        BuildAliasFile(model, dlg, settings.Velt2Module, host, settings.TemplatesDir, curTpl);
    // The whole file replaces the old one at once; a failure leaves the old one as it was.
    if (WriteFileAtomically(settings.ExportFile, text)) {
        // A returned error text means failure. The message names the path and does not pass that
        // text on.
        host.Ask(Format("Unable to Open RSLogix5000 Alias File %s\n", settings.ExportFile.c_str()),
                 "Export Aliases", MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    return true;
}

}  // namespace velt
