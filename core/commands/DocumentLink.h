#pragma once

#include <string>

#include "host/Host.h"
#include "model/RioModel.h"

namespace velt {

// What the commands need of the document that stands for the configuration file: its modified flag,
// its save, its title. The desktop program's document implements it; veltcfg has a plain one.
class DocumentLink {
  public:
    virtual ~DocumentLink() = default;

    [[nodiscard]] virtual bool IsModified() const = 0;
    // The name in the save question: the file name, or the title for a configuration never saved.
    [[nodiscard]] virtual std::string SaveName() const = 0;
    // File > Save; false when the configuration was not saved (failed, or the user cancelled).
    virtual bool Save() = 0;
    // Clears the path name and the modified flag and sets the title from "Untitled".
    virtual void SetUntitled() = 0;
    // Recomputes the title after ConnectedModuleName changed.
    virtual void RefreshTitle() = 0;
};

// The save question of a modified configuration ("Save changes to %1?"): Yes saves, No goes on,
// Cancel stops. True when the caller may go on (saved, declined, or nothing to save).
bool OfferToSave(Host& host, DocumentLink& doc);

// File > New: a modified configuration is offered for saving first ("Save changes to %1?"; Yes saves,
// No discards, Cancel stops), then the model becomes an empty, untitled configuration.
// False when the user cancelled or the save failed: nothing was changed then.
bool NewConfiguration(Host& host, RioModel& model, DocumentLink& doc);

}  // namespace velt
