// KMCList: sorted competitor lists of a series file, as a page and as a CSV list.
#include "kmclist/program.h"

int main(int argc, char** argv)
{
    return kmclist::RunKmcList(argc, argv);
}
