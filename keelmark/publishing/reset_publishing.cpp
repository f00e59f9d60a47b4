#include "keelmark/publishing/reset_publishing.h"

#include "keelmark/publishing/page_queue.h"
#include "keelmark/publishing/template_lists.h"

namespace km::publishing {

void ResetPublishing()
{
    ResetPageQueue();
    ResetTemplateLists();
}

} // namespace km::publishing
