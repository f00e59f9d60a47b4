// Keelmark: scores sailing race series. The program's start lives in the view module.
#include "keelmark/view/program.h"

int main(int argc, char** argv)
{
    return km::view::RunKeelmark(argc, argv);
}
