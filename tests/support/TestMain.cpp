// The main of the core test executables: the data module's services are
// registered as in the programs.
#include "index/UnitCode_TranscriptIndex.h"
#include "search/UnitCode_Search.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    lintara::RegisterIndexServices();
    lintara::RegisterSearchServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
