#include "app/UnitForm_Main.h"

#include "app/UnitForm_Splash.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "platform/UnitForm_lnForm.h"
#include "store/UnitCode_NotifyLink.h"
#include "store/UnitCode_TaskPaneNotify.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace lintara {

namespace {

const char *kNewCaseFilter = "Lintara Cases (*.ln2)|*.ln2|All Files (*.*)|*.*";
const char *kOpenCaseFilter =
    "Lintara Cases|*.ln2;*.lnt|Lintara 2 Cases (*.ln2)|*.ln2|Lintara 1 Cases (*.lnt)|*.lnt|All Files (*.*)|*.*";
const char *kCaseNameUsed = "The case name, \"%s,\" you have entered has already been used.  \n\nPlease enter a "
                            "unique name for your new case. ";
const char *kNoTranscripts =
    "There are no transcripts in this Lintara case.\n\nTo add transcripts, select Import on the Transcript menu.";
constexpr int kEmptyReminderDelayMs = 700;

// The client area without a case: the application-workspace colour.
class TWorkspace : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().brush(QPalette::Dark));
    }
};

// A header strip over a panel, as the case window's "Transcripts" caption.
QLabel *NewHeader(const QString &caption, QWidget *parent)
{
    auto *header = new QLabel(caption, parent);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    header->setPalette(pal);
    QFont f = header->font();
    f.setBold(true);
    header->setFont(f);
    header->setContentsMargins(4, 2, 4, 2);
    return header;
}

// Commands run from the event loop: a silent abort ends them quietly, any
// other failure is shown with its own message.
void RunCommand(const std::function<void()> &command)
{
    try {
        command();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ErrorBox(e.what());
    }
}

} // namespace

TForm_Main::TForm_Main(std::string startParameter, QWidget *parent)
    : QMainWindow(parent), m_startParameter(std::move(startParameter))
{
    setObjectName("Form_Main");
    m_lnForm = new TlnFormBehaviour(this);
    const std::string dataDir = InstallDir().empty() ? std::string() : InstallDir() + "Lintara Data/";
    m_openDialogDir = dataDir;
    m_newDialogDir = dataDir;

    m_emptyReminderTimer = new QTimer(this);
    m_emptyReminderTimer->setSingleShot(true);
    m_emptyReminderTimer->setInterval(kEmptyReminderDelayMs);
    connect(m_emptyReminderTimer, &QTimer::timeout, this, [this] { RunCommand([this] { ShowEmptyReminder(); }); });

    CreateActions();
    CreateMenus();
    CreatePanels();

    if (DataModule_Lintara) {
        m_transcriptListClient = std::make_unique<TNotifyLinkClient>([this](void *) { FillTranscriptList(); });
        DataModule_Lintara->TranscriptList().Notifier().AddClient(*m_transcriptListClient);
    }

    // Normal placement: the work area less one inch on every side.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const int inch = static_cast<int>(screen->logicalDotsPerInch());
        setGeometry(screen->availableGeometry().adjusted(inch, inch, -inch, -inch));
    }
    SetTitle();
    UpdateActions();
}

TForm_Main::~TForm_Main() = default;

void TForm_Main::CreateActions()
{
    auto make = [this](const char *caption, const char *hint, QKeySequence shortcut, void (TForm_Main::*handler)()) {
        auto *a = new QAction(QString::fromUtf8(caption), this);
        a->setStatusTip(QString::fromUtf8(hint));
        a->setToolTip(QString::fromUtf8(hint));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
        return a;
    };
    Action_FileNew =
        make("New Case...", "New case", QKeySequence(Qt::CTRL | Qt::Key_N), &TForm_Main::Action_FileNewExecute);
    Action_FileOpen =
        make("Open Case...", "Open case", QKeySequence(Qt::CTRL | Qt::Key_O), &TForm_Main::Action_FileOpenExecute);
    Action_FileClose = make("Close Case", "Close case", {}, &TForm_Main::Action_FileCloseExecute);
    Action_FileExit = make("Exit", "Close Lintara", {}, &TForm_Main::Action_FileExitExecute);
}

void TForm_Main::CreateMenus()
{
    Menu_File = menuBar()->addMenu(QStringLiteral("&File"));
    Menu_File->addAction(Action_FileNew);
    Menu_File->addAction(Action_FileOpen);
    Menu_File->addAction(Action_FileClose);
    Menu_File->addSeparator();
    Menu_File->addAction(Action_FileExit);
    connect(Menu_File, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
}

void TForm_Main::CreatePanels()
{
    auto *workspace = new TWorkspace(this);
    setCentralWidget(workspace);
    auto *workspaceLayout = new QVBoxLayout(workspace);
    workspaceLayout->setContentsMargins(0, 0, 0, 0);

    Panel_Main = new QWidget(workspace);
    Panel_Main->setAutoFillBackground(true);
    workspaceLayout->addWidget(Panel_Main);
    auto *mainLayout = new QVBoxLayout(Panel_Main);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    Splitter_Main = new QSplitter(Qt::Vertical, Panel_Main);
    mainLayout->addWidget(Splitter_Main);

    Panel_Top = new QWidget(Splitter_Main);
    Panel_Top->setMinimumHeight(60);
    auto *topLayout = new QHBoxLayout(Panel_Top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto *topSplitter = new QSplitter(Qt::Horizontal, Panel_Top);
    topLayout->addWidget(topSplitter);

    auto *transcripts = new QFrame(topSplitter);
    transcripts->setFrameShape(QFrame::StyledPanel);
    transcripts->setMinimumWidth(60);
    auto *transLayout = new QVBoxLayout(transcripts);
    transLayout->setContentsMargins(0, 0, 0, 0);
    transLayout->setSpacing(0);
    transLayout->addWidget(NewHeader(QStringLiteral("Transcripts"), transcripts));
    List_Transcripts = new QListWidget(transcripts);
    List_Transcripts->setFrameShape(QFrame::NoFrame);
    transLayout->addWidget(List_Transcripts);

    auto *highlights = new QFrame(topSplitter);
    highlights->setFrameShape(QFrame::StyledPanel);
    topSplitter->addWidget(transcripts);
    topSplitter->addWidget(highlights);
    topSplitter->setSizes({155, 600});
    topSplitter->setStretchFactor(1, 1);

    Panel_Bottom = new QFrame(Splitter_Main);
    static_cast<QFrame *>(Panel_Bottom)->setFrameShape(QFrame::StyledPanel);
    Splitter_Main->addWidget(Panel_Top);
    Splitter_Main->addWidget(Panel_Bottom);
    Splitter_Main->setSizes({120, 400});
    Splitter_Main->setStretchFactor(1, 1);
    Panel_Main->hide();

    StatusPanel_Transcript = new QLabel(this);
    StatusPanel_Transcript->setFixedWidth(150);
    StatusPanel_Caret = new QLabel(this);
    StatusPanel_Caret->setMinimumWidth(50);
    statusBar()->addWidget(StatusPanel_Transcript);
    statusBar()->addWidget(StatusPanel_Caret, 1);
}

void TForm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    // After the window is on screen, so that messages of the start-up open show over it.
    QTimer::singleShot(0, this, [this] {
        RunCommand([this] { FormFirstShow(); });
        m_firstShowDone = true;
    });
}

void TForm_Main::FormFirstShow()
{
    // Keep the splash in front of the window now on screen, with or without a window manager.
    if (TForm_Splash *splash = Splash())
        splash->raise();
    const std::string &param = m_startParameter;
    if (param == "/quick") {
        UI().CloseSplash(0);
    } else if (!param.empty()) {
        DoOpenCase(param);
        UI().ProcessMessages();
        UI().CloseSplash(1000);
    } else {
        UI().ProcessMessages();
        ShowStartPane(false);
        UI().ProcessMessages();
        UI().CloseSplash(1500);
    }
}

void TForm_Main::closeEvent(QCloseEvent *event)
{
    RunCommand([this] { DoCloseCase(); });
    event->accept();
}

void TForm_Main::SetTitle(const std::string &text)
{
    std::string title = text;
    bool open = DataModule_Lintara && DataModule_Lintara->IsCaseOpen();
    if (title.empty())
        title = open ? MessageCaption() + " - " + DataModule_Lintara->GetCaseName() : MessageCaption();
    setWindowTitle(QString::fromStdString(title));
    if (!open)
        StatusPanel_Transcript->clear();
}

void TForm_Main::UpdateActions()
{
    bool open = DataModule_Lintara && DataModule_Lintara->IsCaseOpen();
    Action_FileClose->setEnabled(open);
}

bool TForm_Main::DoOpenCase(const std::string &fileName)
{
    TWaitCursor wait;
    DoCloseCase();
    UI().ProcessMessages();
    NotifyTaskPanes(UM_CASEOPENING);
    bool ok = DataModule_Lintara && DataModule_Lintara->OpenCase(fileName);
    SetTitle();
    if (ok)
        AfterCaseOpen();
    UpdateActions();
    return ok;
}

void TForm_Main::AfterCaseOpen()
{
    NotifyTaskPanes(UM_CASEOPENED);
    FillTranscriptList();
    Panel_Main->show();
    List_Transcripts->setFocus();
    UI().CloseSplash(0);
    UI().ProcessMessages();
    if (m_emptyReminder && DataModule_Lintara->TranscriptList().Count() == 0)
        m_emptyReminderTimer->start();
}

void TForm_Main::ShowEmptyReminder()
{
    // The case may have gone, or gained transcripts, during the wait.
    if (DataModule_Lintara && DataModule_Lintara->IsCaseOpen() && DataModule_Lintara->TranscriptList().Count() == 0)
        InfoBox(kNoTranscripts);
}

void TForm_Main::DoCloseCase()
{
    m_emptyReminderTimer->stop();
    NotifyTaskPanes(UM_CASECLOSING);
    Panel_Main->hide();
    if (DataModule_Lintara)
        DataModule_Lintara->CloseCase();
    List_Transcripts->clear();
    SetTitle();
    NotifyTaskPanes(UM_CASECLOSED);
    UpdateActions();
}

void TForm_Main::ShowStartPane(bool force)
{
    // The start pane comes with the task pane area; until then nothing is shown.
    (void)force;
}

void TForm_Main::FillTranscriptList()
{
    List_Transcripts->clear();
    if (!DataModule_Lintara || !DataModule_Lintara->IsCaseOpen())
        return;
    const TTranscriptList &list = DataModule_Lintara->TranscriptList();
    for (int i = 0; i < list.Count(); ++i)
        List_Transcripts->addItem(QString::fromStdString(list.Texts(i)));
}

void TForm_Main::Action_FileNewExecute()
{
    DoCloseCase();
    TFileDialogOptions options;
    options.Title = "Select Name and Location for New Case";
    options.Filter = kNewCaseFilter;
    options.DefaultExt = ".ln2";
    options.Save = true;
    options.OverwritePrompt = false;
    options.FileName = "New Case";
    std::string fileName;
    for (;;) {
        options.InitialDir = m_newDialogDir;
        auto chosen = UI().PromptForFileName(options);
        if (chosen.empty()) {
            ShowStartPane(false);
            return;
        }
        fileName = chosen.front();
        m_newDialogDir = ExtractFileDir(fileName);
        if (!FileExists(fileName))
            break;
        WarningBox(FormatStr(kCaseNameUsed, FileTitle(fileName).c_str()));
        options.FileName = fileName;
    }
    UI().ProcessMessages();
    bool ok = DataModule_Lintara && DataModule_Lintara->CreateCase(fileName);
    SetTitle();
    if (ok)
        AfterCaseOpen();
    else
        ShowStartPane(false);
    UpdateActions();
}

void TForm_Main::Action_FileOpenExecute()
{
    DoCloseCase();
    TFileDialogOptions options;
    options.Title = "Select Case to Open";
    options.Filter = kOpenCaseFilter;
    options.DefaultExt = ".ln2";
    options.InitialDir = m_openDialogDir;
    auto chosen = UI().PromptForFileName(options);
    if (chosen.empty()) {
        ShowStartPane(false);
        return;
    }
    m_openDialogDir = ExtractFileDir(chosen.front());
    DoOpenCase(chosen.front());
}

void TForm_Main::Action_FileCloseExecute()
{
    DoCloseCase();
    ShowStartPane(false);
}

void TForm_Main::Action_FileExitExecute()
{
    close();
}

} // namespace lintara
