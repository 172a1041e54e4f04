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

// "System Info:\r\nMem: %.0n KB \r\nAvailable:  %d%s\r\nScreen:  %d x %d\r\nFonts:  %d dpi".
std::string SystemInfoText(long long totalMemoryKB, int availablePercent, int screenWidth, int screenHeight, int dpi);
// Total memory in KB, and the memory available to programs (the kernel's
// MemAvailable: free memory and caches it can drop) in percent of it.
void ReadMemoryStatus(long long &totalKB, int &availablePercent);

} // namespace lintara
