#include "keelmark/publishing/reset_publishing.h"

#include "keelmark/publishing/template_lists.h"

namespace km::publishing {

void ResetPublishing()
{
    ResetTemplateLists();
}

} // namespace km::publishing
