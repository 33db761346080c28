#include <benchmark/benchmark.h>

#include <istream>
#include <memory>
#include <streambuf>
#include <string>

#include "files/ConfigReader.h"
#include "files/ConfigWriter.h"
#include "support/ModelSamples.h"
#include "support/TempDir.h"

namespace {

// Answers nothing: with every template in place the reader asks no question.
class QuietHost : public velt::Host {
  public:
    velt::MsgAnswer Ask(const std::string&, const std::string&, velt::MsgButtons, velt::MsgIcon) override {
        ++asked;
        return velt::MsgAnswer::Ignore;
    }
    bool RunDialog(velt::DialogState&) override { return false; }
    std::optional<std::string> ChooseOpenFile(const velt::FileChooser&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const velt::FileChooser&) override { return std::nullopt; }
    int asked = 0;
};

// A stream buffer over a text held elsewhere, read in place.
class TextBuffer : public std::streambuf {
  public:
    explicit TextBuffer(const std::string& text) {
        char* first = const_cast<char*>(text.data());  // only ever read
        setg(first, first, first + text.size());
    }
};

// A template of ordinary size: lengths, configuration words, two parameters and a few aliases.
constexpr const char* kTemplateText =
    "Desc=\"Analog module\" Note=\"bench\"\r\n"
    "BtrLen=2 BtwLen=1 CfgLen=8\r\n"
    "CfgData[1]=0x0100 CfgData[2]=0x0200 CfgData[8]=-1\r\n"
    "ParmDesc=\"Range\" Col=0 Row=0 Ofs=1 Mask=0x0F00 Shift=8\r\n"
    "Select=\"0-10V\", 0 Select=\"4-20mA\", 1 Select=\"+-10V\", 2 ParmEnd\r\n"
    "ParmDesc=\"Filter\" BinUns MinVal=0 MaxVal=9999 Col=1 Row=0 Ofs=2 Mask=0xFFFF Shift=0 ParmEnd\r\n"
    "AliasInp[0]=\"Status\", \"Module status\" AliasInp[1]=\"Ch1\", \"Channel 1\"\r\n"
    "AliasOut[0]=\"Control\", \"Module control\"\r\n";

void BM_WriteConfigLargest(benchmark::State& state) {
    auto model = std::make_unique<velt::RioModel>();
    velt::test::LargestModel(*model);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = velt::WriteConfig(*model);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteConfigLargest)->Unit(benchmark::kMicrosecond);

void BM_ReadConfigLargest(benchmark::State& state) {
    auto source = std::make_unique<velt::RioModel>();
    velt::test::LargestModel(*source);
    const std::string text = velt::WriteConfig(*source);
    velt::test::TempDir templates;
    for (const char* type : velt::test::kLargestModelTypes)
        velt::test::WriteWholeFile(templates.File(std::string(type) + ".BtModTpl"), kTemplateText);

    auto model = std::make_unique<velt::RioModel>();
    auto tpl = std::make_unique<velt::BtModTpl>();
    QuietHost host;
    const std::string templatesDir = templates.Path().string();
    for (auto _ : state) {
        // The text is read where it lies, as a file is read through its buffer: an istringstream
        // would first copy all 140 KB, which is no part of the reader's work.
        TextBuffer buffer(text);
        std::istream in(&buffer);
        if (!velt::ReadConfig(in, *model, host, templatesDir, *tpl)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(model->Cfg);
    }
    if (host.asked != 0) state.SkipWithError("a template question was asked");
    size_t lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    state.counters["file_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReadConfigLargest)->Unit(benchmark::kMicrosecond);

}  // namespace
