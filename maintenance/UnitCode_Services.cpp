#include "maintenance/UnitCode_Services.h"

#include "index/UnitCode_TranscriptIndex.h"
#include "maintenance/UnitCode_CaseSynchronize.h"
#include "maintenance/UnitDataModule_Convert1.h"
#include "search/UnitCode_Search.h"
#include "store/UnitDataModule_Lintara.h"

#include <string>

namespace lintara {

void InstallServices(const TServiceOptions &options)
{
    RegisterIndexServices();
    RegisterSearchServices();
    if (options.Synchronize)
        TCaseSynchronize::Register();
    if (options.ConvertVersion1) {
        // The data module is made after start-up: it is looked up when a file is opened.
        TDataModule_Lintara::RegisterVersion1Converter([](const std::string &file, int caseID) {
            return DataModule_Lintara && ConvertVersion1Case(*DataModule_Lintara, file, caseID);
        });
    }
}

} // namespace lintara
