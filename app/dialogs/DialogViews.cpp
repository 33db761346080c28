#include "DialogViewTable.h"

void RegisterDialogViews(DialogViewTable& /*table*/) {
    // Each dialog's view registers here.
}
