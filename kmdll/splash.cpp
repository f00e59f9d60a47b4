#include "kmdll/kmdll.h"

extern "C" long ShowSplash(long /*n*/)
{
    return 0;
}
