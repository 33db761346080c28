#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/IoReport.h"
#include "export/PlantFixture.h"
#include "model/MapEntries.h"
#include "support/ModelSamples.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace velt {
namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Names from a file or a module are text of the page, never markup: every markup character and every
// 8-bit character is escaped, control characters are dropped.
TEST(IoReportTest, EscapesEveryTextOfTheConfiguration) {
    RioModel model;
    test::BuildPlant(model);
    test::SetText(model.Cfg.VeltName, "A&B <i>\"q\" 'x'\xE9\x01");
    test::SetText(model.BtMod(53).Type, "<script>");
    const std::string html = IoReportHtml(model, "plant <1>.VeltAbRioAdpt");
    EXPECT_NE(std::string::npos, html.find("<td>A&amp;B &lt;i&gt;&quot;q&quot; &#39;x&#39;&#xE9;</td>"));
    EXPECT_NE(std::string::npos, html.find("<title>I/O Report - plant &lt;1&gt;.VeltAbRioAdpt</title>"));
    EXPECT_EQ(std::string::npos, html.find("<script>"));
    EXPECT_EQ(std::string::npos, html.find("<i>"));
    EXPECT_EQ(std::string::npos, html.find('\x01'));
    EXPECT_EQ(std::string::npos, html.find('\xE9'));
    // The slot row, and the item of its two addresses in the address list and in the picture.
    EXPECT_EQ(5u, Count(html, "&lt;script&gt;"));
}

// Every slot of every partial rack has its row and every mapped entry its address row and its box in
// the picture, also in the largest configuration.
TEST(IoReportTest, ListsEverySlotAndAddressOfTheLargestConfiguration) {
    auto model = std::make_unique<RioModel>();
    test::LargestModel(*model);
    int mapped = 0;
    for (const MapEntry& e : model->Cfg.BtrMapTbl) mapped += e.IsMapped() ? 1 : 0;
    for (const MapEntry& e : model->Cfg.BtwMapTbl) mapped += e.IsMapped() ? 1 : 0;
    for (const auto* tbl : {&model->Cfg.MonInpMapTbl, &model->Cfg.MonOutMapTbl, &model->Cfg.ActInpMapTbl})
        for (const MapEntry& e : *tbl) mapped += e.IsMapped() ? 1 : 0;
    const std::string html = IoReportHtml(*model, "largest");
    for (int m = 0; m < kBtModCount; ++m) ASSERT_EQ(1u, Count(html, "<td>" + SlotName(m) + "</td>")) << m;
    EXPECT_EQ(static_cast<size_t>(mapped) + 1u, Count(html, "<title>"));  // the page's own title too
    EXPECT_EQ(static_cast<size_t>(kRackQtrCount / 4), Count(html, "<h3>"));
    EXPECT_TRUE(html.ends_with("</html>\n"));
}

// For a renderer without SVG the two drawings become two images the reader supplies; the rest of the
// page stays as it is.
TEST(IoReportTest, ImagesTakeThePlaceOfTheDrawings) {
    RioModel model;
    test::BuildPlant(model);
    const std::string svg = IoReportHtml(model, "x");
    const std::string images = IoReportHtml(model, "x", ReportPictures::Images);
    EXPECT_EQ(2u, Count(svg, "<svg"));
    EXPECT_EQ(0u, Count(images, "<svg"));
    EXPECT_EQ(
        1u,
        Count(
            images,
            "<p><b>Input blocks (InpTags:3)</b></p>\n<p><img src=\"blockmap-input.png\" width=\"640\"></p>"));
    EXPECT_EQ(1u, Count(images,
                        "<p><b>Output blocks (OutTags:2)</b></p>\n<p><img src=\"blockmap-output.png\" "
                        "width=\"640\"></p>"));
    const size_t picture = svg.find("<h2>Block map</h2>");
    ASSERT_NE(std::string::npos, picture);
    EXPECT_EQ(svg.substr(0, picture), images.substr(0, picture));
    EXPECT_TRUE(images.ends_with("</body>\n</html>\n"));
}

TEST(IoReportTest, FailedWriteNamesThePathAndLeavesNoFile) {
    test::TempDir dir;
    RioModel model;
    const std::string path = (dir.Path() / "missing" / "report.html").string();
    const auto error = ExportIoReport(path, model, "x");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(std::string::npos, error->find(path)) << *error;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(ExportIoReport(dir.File("report.html"), model, "x"));
    EXPECT_EQ(IoReportHtml(model, "x"), test::ReadWholeFile(dir.File("report.html")));
}

// File > Export Report: the chooser starts at the configuration's own name, the report lands where the
// user says, and a failed write is shown under the command's caption.
TEST(IoReportTest, ExportReportCommandAsksWhereAndShowsAFailure) {
    test::TempDir dir;
    RioModel model;
    test::BuildPlant(model);
    {
        test::ScriptedHost host;
        host.SetSavePath(dir.File("report.html"));
        OnExportReport(host, model, "/plants/line3.VeltAbRioAdpt", "line3.VeltAbRioAdpt");
        ASSERT_EQ(1u, host.choosers.size());
        EXPECT_EQ("Export Report", host.choosers[0].Title);
        EXPECT_EQ("/plants/line3.html", host.choosers[0].InitialPath);
        EXPECT_TRUE(host.choosers[0].ConfirmOverwrite);
        EXPECT_TRUE(host.asked.empty());
        EXPECT_EQ(IoReportHtml(model, "line3.VeltAbRioAdpt"), test::ReadWholeFile(dir.File("report.html")));
    }
    {
        test::ScriptedHost host;  // never saved, and the chooser cancelled
        host.SetSavePath(std::nullopt);
        OnExportReport(host, model, "", "Untitled");
        ASSERT_EQ(1u, host.choosers.size());
        EXPECT_EQ("IoReport.html", host.choosers[0].InitialPath);
        EXPECT_TRUE(host.asked.empty());
    }
    {
        test::ScriptedHost host;
        const std::string missing = (dir.Path() / "missing" / "report.html").string();
        host.SetSavePath(missing);
        host.Expect("Export Report", MsgAnswer::Ok);
        OnExportReport(host, model, "", "Untitled");
        ASSERT_EQ(1u, host.asked.size());
        EXPECT_NE(std::string::npos, host.asked[0].Text.find(missing)) << host.asked[0].Text;
        EXPECT_EQ(MsgIcon::Error, host.asked[0].Icon);
        EXPECT_TRUE(host.Done());
        EXPECT_FALSE(std::filesystem::exists(missing));
    }
}

}  // namespace
}  // namespace velt
