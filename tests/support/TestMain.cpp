// The main of the core test executables: the data module's services are
// registered as in the programs.
#include "maintenance/UnitCode_Services.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    lintara::InstallServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
