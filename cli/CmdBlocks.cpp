/*
 * Shows the scheduled-block map of a configuration file as text or as JSON. RunBlocks takes the
 * flag, lets RunReadCommand open the file, and builds one BlockMap that the chosen printer reads
 * without changing it. The text form draws a row of characters for each block, inputs before
 * outputs, and then lists the entries in the map's order. The JSON form groups the same entries
 * under their blocks.
 */
#include <ostream>

#include "Cli.h"
#include "CommandArgs.h"
#include "ConfigDocument.h"
#include "JsonWriter.h"
#include "model/BlockMap.h"
#include "platform/Format.h"
#include "platform/VisibleText.h"

namespace velt::cli {
namespace {

// The character of an entry's words: its kind, upper or lower case by turns from one entry to the
// next in the block, so neighbours stay apart.
char EntryChar(EntryKind kind, bool lower) {
    // A kind that is not named below keeps the 'B', so a new kind needs its letter here.
    char c = 'B';
    if (kind == EntryKind::MonOut || kind == EntryKind::MonInp || kind == EntryKind::ActInp) c = 'R';
    if (kind == EntryKind::MonBtw) c = 'W';
    return lower ? static_cast<char>(c - 'A' + 'a') : c;
}

void PrintSide(CliContext& ctx, const BlockMap& map, bool output) {
    *ctx.Out << SideCaption(map, output) << "\n";
    for (int b = 0; b < kBlockCount; ++b) {
        std::string row(kBlockWords, '.');
        const BlockMapEntry* last = nullptr;
        // Starts true because the first entry flips it: each row begins in upper case.
        bool lower = true;
        for (int w = 0; w < kBlockWords; ++w) {
            const BlockMapEntry* e = map.At(output, b, w);
            if (e == nullptr) continue;
            // Words belong together when At gives the same pointer, whatever the kind. Two BT
            // reads of 3 and 2 words side by side come out as BBBbb. Free words are skipped before
            // this test, so they do not change the turn.
            if (e != last) lower = !lower;
            last = e;
            row[static_cast<size_t>(w)] = EntryChar(e->Kind, lower);
        }
        *ctx.Out << BlockCaption(map, output, b) << " " << row << "\n";
    }
}

void PrintText(CliContext& ctx, const BlockMap& map) {
    PrintSide(ctx, map, false);
    PrintSide(ctx, map, true);
    *ctx.Out << "Legend: . free, R rack (MonOut, MonInp, ActInp), W BT write (MonBTW), B BT read (MonBTR, "
                "ActBTR);\n"
                "        upper and lower case take turns from one entry to the next.\n";
    // The second number is the last word itself, not the one after it: offset 4 with 3 words is
    // shown as 4 to 6.
    for (const BlockMapEntry& e : map.Entries) {
        *ctx.Out << Format("%c%-2u %3u-%3u  %-26s %s\n", IsOutputEntry(e.Kind) ? 'O' : 'I', e.Block, e.Offset,
                           e.Offset + e.Words - 1u, VisibleText(e.Item).c_str(), e.Address.c_str());
    }
}

void PrintJson(CliContext& ctx, const BlockMap& map) {
    JsonWriter w;
    w.BeginObject().Member("inpTags", map.InpTags).Member("outTags", map.OutTags).Key("blocks").BeginArray();
    // Side 0 is the input side, so the array runs from I0 upward and then from O0 upward, with an
    // object also for a block that has no entries.
    for (int side = 0; side < 2; ++side) {
        const bool output = side == 1;
        for (int b = 0; b < kBlockCount; ++b) {
            const BlockSummary& s = (output ? map.OutBlocks : map.InpBlocks)[static_cast<size_t>(b)];
            w.BeginObject()
                .Member("name", Format("%c%d", output ? 'O' : 'I', b))
                .Member("side", output ? "output" : "input")
                .Member("block", b)
                .Member("wordsUsed", s.WordsUsed)
                .Key("entries")
                .BeginArray();
            for (const BlockMapEntry& e : map.Entries) {
                // Both sides number their blocks from 0, so an entry has to match the side as well
                // as the number.
                if (IsOutputEntry(e.Kind) != output || e.Block != b) continue;
                w.BeginObject()
                    .Member("offset", e.Offset)
                    .Member("words", e.Words)
                    .Member("entry", EntryKindName(e.Kind))
                    .Member("address", e.Address)
                    .Member("tag", e.Tag)
                    .Member("kind", JsonItemKind(e.Tag))
                    .Member("item", e.Item)
                    .Member("colour", e.Colour)
                    .EndObject();
            }
            w.EndArray().EndObject();
        }
    }
    w.EndArray().EndObject();
    *ctx.Out << w.Text();
}

}  // namespace

// blocks FILE [--json]: the scheduled-block map, one row of 248 characters per block, then every entry.
int RunBlocks(CliContext& ctx) {
    const bool json = TakeFlag(ctx, "--json");
    return RunReadCommand(ctx, [&ctx, json](const OpenedConfig& doc) {
        const BlockMap map = BuildBlockMap(*doc.Model);
        if (json)
            PrintJson(ctx, map);
        else
            PrintText(ctx, map);
        return kExitOk;
    });
}

}  // namespace velt::cli
