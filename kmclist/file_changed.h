#pragma once

namespace kmclist {

// "File has Changed": whether the user wants the changed series file read again.
bool AskReloadChangedFile();

} // namespace kmclist
