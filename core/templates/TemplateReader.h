#pragma once

#include <istream>
#include <string>

#include "model/RioCfg.h"
#include "platform/ErrorText.h"
#include "templates/BtModTpl.h"

namespace velt {

inline constexpr const char* kTemplateExtension = ".BtModTpl";

// True when the Type text can name a file in a folder: not empty of meaning as a path ("." or ".."),
// and without a path separator. A Type comes from configuration files and module images, so anything
// else must never reach the file system.
bool IsSafeTemplateType(const std::string& type);

// The Type text of a BT module record, up to its terminator.
std::string TypeOfModule(const BtModRec& rec);

// The file name of a Type's template: the Type followed by ".BtModTpl".
std::string TemplateFileName(const std::string& type);

// Loads the template of the given Type from templatesDir into record. On return the record holds the
// template (success), the Type alone (the file did not open) or all zeros (an error in the file).
// The message texts end in CR LF.
ErrorText LoadTemplate(const std::string& templatesDir, const std::string& type, BtModTpl& record);

// The same, reading the template text from a stream (the file of LoadTemplate, or a test's string).
ErrorText LoadTemplateFrom(std::istream& in, const std::string& type, BtModTpl& record);

// Parses one keyword and its value at cur into record and advances past the value.
ErrorText ParseTplLine(char*& cur, BtModTpl& record);

}  // namespace velt
