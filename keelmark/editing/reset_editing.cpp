/*
 * Resets the editing state by handing over to ResetCodeFormats alone.
 */
#include "keelmark/editing/reset_editing.h"

#include "keelmark/editing/global_options.h"

namespace km::editing {

void ResetEditing()
{
    ResetCodeFormats();
}

} // namespace km::editing
