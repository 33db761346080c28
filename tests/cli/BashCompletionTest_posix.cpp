#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using Words = std::set<std::string>;

// What the completion of veltcfg (made at build time from its usage texts) offers for the words of a
// command line, the last one the word being completed: bash sources the script and calls its function
// as bash's completion would.
Words Complete(const std::vector<std::string>& line, const std::string& workDir = "") {
    const std::string script =
        "source \"$1\" && shift && COMP_WORDS=(\"$@\") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && "
        "_veltcfg && printf '%s\\n' \"${COMPREPLY[@]}\"";
    std::vector<std::string> args = {"-c", script, "bash", VELT_VELTCFG_COMPLETION_PATH, "veltcfg"};
    args.insert(args.end(), line.begin(), line.end());
    const test::ProcessResult r = test::RunProcess("/bin/bash", args, 60000, workDir);
    EXPECT_EQ(0, r.ExitCode) << r.Err;
    EXPECT_EQ("", r.Err);
    Words words;
    std::istringstream out(r.Out);
    for (std::string word; std::getline(out, word);)
        if (!word.empty()) words.insert(word);
    return words;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

TEST(BashCompletion, CompletesCommandsSubcommandsOptionsAndTheirValues) {
    struct Case {
        std::vector<std::string> Line;
        Words Offered;
    };
    const Case cases[] = {
        {{"pl"}, {"plant"}},
        {{"ex"}, {"export-aliases", "export-scanner"}},
        {{"plant", "re"}, {"report", "restore"}},
        {{"plant", "res"}, {"restore"}},
        {{"plant", "restore", "--a"}, {"--allow-empty", "--any-name", "--approved"}},
        // Global options and their values come before the command too.
        {{"--port", "42889", "--templates", "T", "pl"}, {"plant"}},
        {{"--str"}, {"--strict-templates"}},
        // A command's options, then the global ones.
        {{"check", "x", "--s"}, {"--strict-templates"}},
        {{"export-scanner", "x", "--f"}, {"--from-templates"}},
        {{"show", "--j"}, {"--json"}},
        // The options that the usage's HOOKS stand for.
        {{"plant", "check", "inv.csv", "--on-"}, {"--on-change", "--on-failure"}},
        // restore's --version takes a stamp; elsewhere --version is the global option.
        {{"plant", "restore", "--vers"}, {"--version"}},
        {{"plant", "restore", "inv.csv", "--version", ""}, {}},
        {{"--port", ""}, {}},
        {{"identify", "--ip", ""}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Offered, Complete(c.Line)) << Joined(c.Line);
}

TEST(BashCompletion, FoldersForAFolderFilesForAFileAndProgramsForAHook) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "backups");
    test::WriteWholeFile(dir.File("bplant.csv"), "name,address,file,tags\n");
    // A value that names a folder: folders only.
    EXPECT_EQ(Words({"backups"}), Complete({"plant", "backup", "bplant.csv", "--into", "b"}, dir.File("")));
    EXPECT_EQ(Words({"backups"}), Complete({"--templates", "b"}, dir.File("")));
    // A file, and the arguments that are no option: files and folders.
    EXPECT_EQ(Words({"backups", "bplant.csv"}), Complete({"plant", "report", "x", "-o", "b"}, dir.File("")));
    EXPECT_EQ(Words({"backups", "bplant.csv"}), Complete({"plant", "backup", "b"}, dir.File("")));
    // The program a hook runs.
    EXPECT_TRUE(Complete({"plant", "backup", "bplant.csv", "--on-change", "ba"}).contains("bash"));
}

// The options a command's usage names, each in its own list: a command without subcommands has one,
// "plant" one for each of "plant check", "plant backup", ...
std::vector<std::pair<std::vector<std::string>, Words>> OptionsOfUsage(const cli::CommandSpec& cmd) {
    std::vector<std::pair<std::vector<std::string>, Words>> lists;
    const std::regex sub("^ *" + std::string(cmd.Name) + " ([a-z]+) ");
    const std::regex option("(^|[\\s\\[(|])(--?[a-z0-9][a-z0-9-]*)");
    std::istringstream lines(cmd.Synopsis);
    for (std::string line; std::getline(lines, line);) {
        std::smatch found;
        const bool subcommand = std::regex_search(line, found, sub);
        if (lists.empty() || subcommand) {
            std::vector<std::string> words = {cmd.Name};
            if (subcommand) words.push_back(found[1]);
            lists.push_back({words, {}});
        }
        for (auto it = std::sregex_iterator(line.begin(), line.end(), option); it != std::sregex_iterator();
             ++it)
            lists.back().second.insert((*it)[2]);
    }
    return lists;
}

TEST(BashCompletion, OffersEveryCommandOfTheTableAndEveryOptionOfItsUsage) {
    Words commands;
    for (const auto& cmd : cli::Commands()) commands.insert(cmd.Name);
    EXPECT_EQ(commands, Complete({""}));

    for (const auto& cmd : cli::Commands()) {
        for (const auto& [words, options] : OptionsOfUsage(cmd)) {
            std::vector<std::string> line = words;
            line.push_back("-");
            const Words offered = Complete(line);
            for (const auto& o : options) EXPECT_TRUE(offered.contains(o)) << o << " after " << Joined(words);
            EXPECT_TRUE(offered.contains("--templates")) << Joined(words);
        }
    }
}

}  // namespace
}  // namespace velt
