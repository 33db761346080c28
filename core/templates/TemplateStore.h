#pragma once

#include <string>

#include "host/Host.h"
#include "model/RioModel.h"
#include "templates/BtModTpl.h"

namespace velt {

// Loads the template of every defined BT module into curTpl, so that a configuration naming a missing
// or faulty template is noticed. Each failure is asked as Abort, Retry or Ignore under the caption
// "BT Module Template". Returns MsgAnswer::Abort when the user chose Abort, else MsgAnswer::Ok.
MsgAnswer CheckAllTemplates(const RioModel& model, Host& host, const std::string& templatesDir,
                            BtModTpl& curTpl);

// File > Archive Templates: copies the template of every defined BT module from templatesDir into
// the folder of the project file. projectPath is empty for a configuration never saved.
void ArchiveTemplates(const RioModel& model, Host& host, const std::string& projectPath,
                      const std::string& templatesDir);

// File > Archive Template Check: compares the project folder's copies with the templates in
// templatesDir.
void ArchiveCheck(const RioModel& model, Host& host, const std::string& projectPath,
                  const std::string& templatesDir);

// Copies source to destination through a temporary file beside the destination, so that a failed
// copy never leaves a damaged destination. True when the whole source was copied.
bool CopyFile(const std::string& destination, const std::string& source);

// True when both files open and hold the same bytes.
bool SameFile(const std::string& a, const std::string& b);

// True when the path names a regular file that opens for reading.
bool FileExists(const std::string& path);

}  // namespace velt
