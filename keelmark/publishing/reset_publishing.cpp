/*
 * Returns publishing to its starting state: the template lists first, then the XRR window.
 */
#include "keelmark/publishing/reset_publishing.h"

#include "keelmark/publishing/template_lists.h"
#include "keelmark/publishing/xrr_window.h"

namespace km::publishing {

void ResetPublishing()
{
    ResetTemplateLists();
    ResetXrrWindow();
}

} // namespace km::publishing
