/*
 * Keeps the one set of desktop functions that the whole process shares; until SetDesktop replaces
 * it the functions are empty, which is why Beep tests before calling.
 */
#include "keelmark/services/desktop.h"

#include <utility>

#include "keelmark/services/slot.h"

namespace km::services {
namespace {

Desktop& TheDesktop()
{
    static Desktop desktop;
    return desktop;
}

} // namespace

void SetDesktop(Desktop desktop)
{
    TheDesktop() = std::move(desktop);
}

const Desktop& GetDesktop()
{
    return TheDesktop();
}

void Beep()
{
    if (TheDesktop().beep) {
        TheDesktop().beep();
    }
}

void ReportNoMessageWindows()
{
    ReportUnconnectedSlot("message windows");
}

} // namespace km::services
