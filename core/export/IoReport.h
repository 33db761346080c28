#pragma once

#include <string>

#include "host/Host.h"
#include "model/RioModel.h"
#include "platform/ErrorText.h"

namespace velt {

// How the report carries the block map: drawn in the page (SVG, for browsers and the exported file), or
// as two images the reader supplies ("blockmap-input.png" and "blockmap-output.png", kReportPictureWidth
// pixels wide at the page's scale), for renderers without SVG such as a print preview.
enum class ReportPictures { Svg, Images };
inline constexpr const char* kReportInputPicture = "blockmap-input.png";
inline constexpr const char* kReportOutputPicture = "blockmap-output.png";
inline constexpr int kReportPictureWidth = 640;

// The printable I/O list of a configuration as one HTML page (A4, print styles): the module, every rack
// and partial rack, every slot with its BT type and lengths, every scheduled-block address, and the
// block map as a picture. title names the configuration (its file name) in the heading. Every text of
// the configuration is escaped; 8-bit characters are written as character references.
std::string IoReportHtml(const RioModel& model, const std::string& title,
                         ReportPictures pictures = ReportPictures::Svg);

// Writes the report through a temporary file renamed over path, so a failure leaves an existing file
// as it was.
ErrorText ExportIoReport(const std::string& path, const RioModel& model, const std::string& title);

// File > "Export Report...": asks where (the configuration's file with ".html" in place of its
// extension, "IoReport.html" for one never saved; an existing file is confirmed), writes the report
// there and shows a failure under the command's caption. pathName is the configuration's file, empty
// when none; title names it in the report.
void OnExportReport(Host& host, const RioModel& model, const std::string& pathName, const std::string& title);

}  // namespace velt
