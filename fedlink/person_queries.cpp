#include "fedlink/person_queries.h"

namespace fedlink {

int FRMISAFID_FETCHBYID(FedlinkState&, SailorGrid&, bool)
{
    return 0;
}

int FRMFINDC_SHOW(FedlinkState&)
{
    return 0;
}

} // namespace fedlink
