// The main of the platform's test programs: the platform stands below the program, so its tests run
// without any of the program's modules (test_program.h runs them).
#include "tests/support/test_program.h"

int main(int argc, char** argv)
{
    return km::test::RunTests(argc, argv, nullptr);
}
