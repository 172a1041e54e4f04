/*
 * Builds the About dialog: product name, version and build from the program's constants, and a
 * system summary made from /proc/meminfo and the primary screen. SystemInfoText writes the summary
 * with CRLF line breaks, and the dialog strips the carriage returns for its label.
 */
#include "app/UnitForm_About.h"

#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_StringUtils.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <fstream>
#include <sstream>

namespace lintara {

std::string SystemInfoText(long long totalMemoryKB, int availablePercent, int screenWidth, int screenHeight, int dpi)
{
    return "System Info:\r\nMem: " + FormatNumberGrouped(totalMemoryKB) +
           " KB \r\nAvailable:  " + std::to_string(availablePercent) + "%" +
           "\r\nScreen:  " + std::to_string(screenWidth) + " x " + std::to_string(screenHeight) +
           "\r\nFonts:  " + std::to_string(dpi) + " dpi";
}

// Reads lines such as "MemTotal: 16000000 kB". A later line with the same key wins, and a missing
// file or key leaves that value 0.
void ReadMemoryStatus(long long &totalKB, int &availablePercent)
{
    totalKB = 0;
    long long available = 0;
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ss(line);
        std::string key;
        long long value = 0;
        ss >> key >> value;
        if (key == "MemTotal:")
            totalKB = value;
        else if (key == "MemAvailable:")
            available = value;
    }
    // E.g. 4000000 available of 16000000 gives 25. A total of 0 gives 0 instead of dividing by
    // zero.
    availablePercent = totalKB > 0 ? static_cast<int>(available * 100 / totalKB) : 0;
}

TForm_About::TForm_About(QWidget *parent) : TlnForm(parent)
{
    setObjectName("Form_About");
    setWindowTitle(QStringLiteral("About Lintara"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    auto *name = new QLabel(QString::fromUtf8(kMessageCaption), this);
    QFont f = name->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    name->setFont(f);
    text->addWidget(name);
    text->addWidget(new QLabel(QStringLiteral("Version %1").arg(QString::fromUtf8(kProductVersion)), this));
    text->addWidget(new QLabel(QStringLiteral("(%1)").arg(QString::fromUtf8(kProductBuild)), this));
    long long total = 0;
    int available = 0;
    ReadMemoryStatus(total, available);
    QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen, the size is a default QSize and the dpi falls back to 96.
    const QSize size = screen ? screen->size() : QSize();
    const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
    Label_SysInfo = new QLabel(
        QString::fromStdString(SystemInfoText(total, available, size.width(), size.height(), dpi)).remove('\r'), this);
    text->addWidget(Label_SysInfo);
    top->addLayout(text);
    layout->addLayout(top);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_Close = new QPushButton(QStringLiteral("Close"), this);
    Button_Close->setDefault(true);
    // Close accepts the dialog, and as the default button it also answers Enter.
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(Button_Close);
    layout->addLayout(buttons);
}

} // namespace lintara
