// "About Lintara": product, version, build and a few facts about the system.
#pragma once

#include "platform/UnitForm_lnForm.h"

#include <string>

class QLabel;
class QPushButton;

namespace lintara {

class TForm_About : public TlnForm {
public:
    explicit TForm_About(QWidget *parent = nullptr);
    QLabel *Label_SysInfo;
    QPushButton *Button_Close;
};

// "System Info:\r\nMem: %.0n KB \r\nFree:  %d%s\r\nScreen:  %d x %d\r\nFonts:  %d dpi".
std::string SystemInfoText(long long totalMemoryKB, int memoryLoad, int screenWidth, int screenHeight, int dpi);
// Total memory in KB and the memory load in percent, from /proc/meminfo.
void ReadMemoryStatus(long long &totalKB, int &loadPercent);

} // namespace lintara
