#pragma once

#include "keelmark/publishing/list_forms.h"

namespace km::publishing {

// The options window of a printed list (the window of `form`): its title with the title history,
// its columns, rows and notes, and for the competitor lists the competitors to list. Next stores
// them in the series options and gives 1; Cancel or closing stores nothing and gives 2. In the
// headless message mode (tools) no window opens: the options are taken as they stand, as Next
// would take them.
int WinPublishListOptions(const ListForm& form);

} // namespace km::publishing
