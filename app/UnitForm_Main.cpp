/*
 * Builds and runs the program's main window. The constructor lays out the panels (out-bar,
 * transcript and highlight panels over the transcript window, task-pane column, status bar), then
 * the actions, menus and toolbars, and registers the case window and a DDE item list with the
 * transcript list's change notifier. The first show is deferred to FormFirstShow, which loads
 * toolbars, shortcuts and the stored layout and acts on the start parameter; closeEvent closes the
 * case and writes the layout back through TMainPrefStore. Opening runs DoOpenCase then
 * AfterCaseOpen, closing runs DoCloseCase, and both tell the task panes through NotifyTaskPanes.
 * m_pinned decides whether the transcript panel sits in Splitter_Top or pops out over the
 * workspace from the out-bar.
 */
#include "app/UnitForm_Main.h"

#include "app/UnitCode_DdeService.h"
#include "app/UnitCode_PersistentStore.h"
#include "app/UnitCode_Preferences.h"
#include "app/UnitForm_RecentCases.h"
#include "app/UnitForm_Splash.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_Settings.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "platform/UnitForm_lnForm.h"
#include "search/UnitForm_WordSearch.h"
#include "store/UnitCode_NotifyLink.h"
#include "store/UnitCode_TaskPaneNotify.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_Text.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <filesystem>

namespace lintara {

namespace {

// Shown by ShowEmptyReminder when an open case still has no transcripts once the reminder timer
// fires.
const char *kNoTranscripts =
    "There are no transcripts in this Lintara case.\n\nTo add transcripts, select Import on the Transcript menu.";
// AfterCaseOpen starts the single-shot reminder timer with this delay, and ShowEmptyReminder
// checks the case again when it fires.
constexpr int kEmptyReminderDelayMs = 700;
// Fixed height of Panel_OutBar; SetOutBarDown places the popped-out list on the first row below
// it.
constexpr int kOutBarHeight = 34;
// Set by the constructor and cleared by the destructor only while it still points at that form;
// Form_Main() returns it.
TForm_Main *g_mainForm = nullptr;

// The client area without a case: the application-workspace colour.
class TWorkspace : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Fills the whole rectangle with the palette's Dark brush. Panel_Main has its own filled
    // background, so this colour shows only while Panel_Main is hidden.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().brush(QPalette::Dark));
    }
};

// A caption strip over a panel.
QLabel *NewHeader(const QString &caption, QWidget *parent)
{
    // autoFillBackground makes the label paint its Window colour, which is set to the Highlight
    // colour, with HighlightedText for the text.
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

// A flat tool button with a 12-pixel icon for the caption strips. The icon and hint may be empty,
// as for the menu buttons that show only a down arrow.
QToolButton *HeaderButton(QWidget *parent, const QIcon &icon, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setIcon(icon);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIconSize(QSize(12, 12));
    return b;
}

} // namespace

// Keeps exceptions from reaching Qt's event loop. EAbort is caught first, so it stays silent even
// if it derives from std::exception; any other std::exception is shown with ErrorBox. Exceptions
// of other types pass through.
void RunCommand(const std::function<void()> &command)
{
    try {
        command();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ErrorBox(e.what());
    }
}

// Null before the main form is built and after it is destroyed.
TForm_Main *Form_Main()
{
    return g_mainForm;
}

namespace {
// A function-local static, so the probe exists on first use whatever the order of static
// initialisation. It is empty by default.
std::function<bool(Qt::Key)> &KeyDownProbe()
{
    static std::function<bool(Qt::Key)> probe;
    return probe;
}
} // namespace

// Assigning an empty function brings back the real keyboard query in IsKeyDown.
void SetKeyDownProbe(std::function<bool(Qt::Key)> probe)
{
    KeyDownProbe() = std::move(probe);
}

// Only the four modifier keys are read from queryKeyboardModifiers, which asks for the keyboard
// state now rather than at the last event; any other key gives false unless a probe is set. For
// example, with Shift held at first show this returns true, and FormFirstShow offers the toolbar
// reset.
bool IsKeyDown(Qt::Key key)
{
    if (KeyDownProbe())
        return KeyDownProbe()(key);
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
    case Qt::Key_Shift:
        return m & Qt::ShiftModifier;
    case Qt::Key_Control:
        return m & Qt::ControlModifier;
    case Qt::Key_Alt:
        return m & Qt::AltModifier;
    case Qt::Key_Meta:
        return m & Qt::MetaModifier;
    default:
        return false;
    }
}

// The order matters. g_mainForm and the task-pane host are set first. The panels are built before
// the actions, and the actions before the transcript pop-up menu, which finds them by name with
// Act.
TForm_Main::TForm_Main(std::string startParameter, QWidget *parent)
    : QMainWindow(parent), m_startParameter(std::move(startParameter))
{
    setObjectName("Form_Main");
    g_mainForm = this;
    m_lnForm = new TlnFormBehaviour(this);
    RegisterHost(this);
    setAcceptDrops(true);

    // The timeout runs through RunCommand, so an exception in the reminder shows as an error box.
    m_emptyReminderTimer = new QTimer(this);
    m_emptyReminderTimer->setSingleShot(true);
    m_emptyReminderTimer->setInterval(kEmptyReminderDelayMs);
    connect(m_emptyReminderTimer, &QTimer::timeout, this, [this] { RunCommand([this] { ShowEmptyReminder(); }); });

    // The dialogs start in the preferred folders (set again at first show).
    m_openDialogDir = m_newDialogDir = Preferences().DataDir;
    m_exportDialogDir = Preferences().DataDirExport;
    m_importDialogDir = Preferences().DataDirImport;

    CreatePanels();
    CreateActions();
    CreateMenus();
    CreateToolbars();

    // The transcript tree's pop-up menu and the "Transcripts" header's own menu.
    for (const char *n : {"Action_TranscriptRename", "Action_TranscriptDelete", "Action_TranscriptUpdate",
                          "Action_TranscriptExport", "-", "Action_TranscriptDetail", "Action_TranscriptGoToCV",
                          "Action_TranscriptConcordance", "-", "Action_TranscriptProperties"}) {
        // An entry of "-" stands for a separator; every other entry names an action that Act looks
        // up.
        if (std::string(n) == "-")
            Form_Case->Popup_Tree->addSeparator();
        else
            Form_Case->Popup_Tree->addAction(Act(n));
    }
    Form_Case->Popup_Tree->setDefaultAction(Act("Action_TranscriptProperties"));
    // Enabling is refreshed each time the pop-up opens, so its items match the current selection.
    connect(Form_Case->Popup_Tree, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

    CreateTranscriptWindow();
    CreateHighlightList();

    // Like the word-search pane created next, the recent-cases pane is parented to the task-pane
    // client area.
    Form_RecentCases = new TForm_RecentCases(*this, Panel_TaskPaneClient);
    CreateWordSearchPane();
    CreateSearchPanes();
    RegisterSortedWordsHook();

    // The DDE item "ItemList" follows the transcript list.
    m_itemListClient = std::make_unique<TNotifyLinkClient>([this](void *) {
        // Rebuilt from scratch on each notification: emptied first, and left empty while no case
        // is open.
        m_itemList.clear();
        if (DataModule_Lintara && DataModule_Lintara->IsCaseOpen())
            m_itemList = BuildItemList(DataModule_Lintara->TranscriptList());
    });
    // Without a data module neither client is registered. FormFirstShow registers the case window
    // later if by then it still has no server.
    if (DataModule_Lintara) {
        DataModule_Lintara->TranscriptList().Notifier().AddClient(*m_itemListClient);
        // The case window follows the transcript list from the start, so that no
        // change before the first show is missed.
        DataModule_Lintara->TranscriptList().Notifier().AddClient(Form_Case->TranscriptListClient());
    }

    // Normal placement: the work area less one inch on every side.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // logicalDotsPerInch is the number of pixels in one inch. For example, at 96 dpi a
        // 1920×1040 work area gives a 1728×848 window placed at (96, 96).
        const int inch = static_cast<int>(screen->logicalDotsPerInch());
        setGeometry(screen->availableGeometry().adjusted(inch, inch, -inch, -inch));
    }
    // An empty text gives the case window no title. SetOutBarCaption(nullopt) shows the program
    // name and icon.
    SetTitle();
    SetOutBarCaption(std::nullopt);
    UpdateActions();
}

TForm_Main::~TForm_Main()
{
    // Removed first, so that eventFilter cannot run on a form that is being torn down.
    qApp->removeEventFilter(this);
    // The highlight list goes with the children, after the members its hooks use.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    Form_Highlights = nullptr;
    // Stopped so that a pending reminder cannot fire during destruction.
    m_emptyReminderTimer->stop();
    // Hiding the active pane calls its SetPaneShown(false) while the pane still exists.
    ShowTaskPane(nullptr);
    // Unregisters only if this form is still the registered host.
    if (TaskPaneHost() == this)
        RegisterHost(nullptr);
    if (g_mainForm == this)
        g_mainForm = nullptr;
    // Deleted here, ahead of the remaining children, and the pointer nulled so that later null
    // checks see it gone.
    delete Form_RecentCases;
    Form_RecentCases = nullptr;
    // Form_Case stops pointing at the transcript window before the child widgets are deleted.
    Form_Case->SetTranscriptWindow(nullptr);
}

void TForm_Main::CreatePanels()
{
    // Builds the widget tree. The central layout holds the hidden out-bar above Splitter_TaskPane,
    // which holds the workspace and the hidden task-pane column. The workspace holds Panel_Main,
    // whose Splitter_Main has the top panel (Splitter_Top, with the transcript and highlight
    // panels) above the bottom panel that holds the transcript window.
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);

    // The out-bar: one drop-down button that pops the transcript list out.
    Panel_OutBar = new QWidget(central);
    Panel_OutBar->setFixedHeight(kOutBarHeight);
    auto *outLayout = new QHBoxLayout(Panel_OutBar);
    outLayout->setContentsMargins(2, 2, 2, 2);
    Button_OutBar = new QToolButton(Panel_OutBar);
    Button_OutBar->setCheckable(true);
    Button_OutBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Button_OutBar->setArrowType(Qt::NoArrow);
    // Disabled until a case is open while the list is unpinned; AfterCaseOpen and UnpinTranscripts
    // enable it.
    Button_OutBar->setEnabled(false);
    outLayout->addWidget(Button_OutBar);
    outLayout->addStretch();
    Panel_OutBar->hide();
    // Connected to toggled rather than clicked, so a setChecked(false) from eventFilter,
    // ReleaseOutBarButton or DoCloseCase also closes the popped-out list.
    connect(Button_OutBar, &QToolButton::toggled, this, [this](bool down) { SetOutBarDown(down); });
    centralLayout->addWidget(Panel_OutBar);

    Splitter_TaskPane = new QSplitter(Qt::Horizontal, central);
    Splitter_TaskPane->setChildrenCollapsible(false);
    // Stretch 1 gives the splitter all the height that the fixed-height out-bar does not take.
    centralLayout->addWidget(Splitter_TaskPane, 1);

    Panel_Workspace = new TWorkspace(Splitter_TaskPane);
    auto *workspaceLayout = new QVBoxLayout(Panel_Workspace);
    workspaceLayout->setContentsMargins(0, 0, 0, 0);

    Panel_Main = new QWidget(Panel_Workspace);
    // The filled background covers TWorkspace's dark paint while a case is shown.
    Panel_Main->setAutoFillBackground(true);
    workspaceLayout->addWidget(Panel_Main);
    auto *mainLayout = new QVBoxLayout(Panel_Main);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    Splitter_Main = new QSplitter(Qt::Vertical, Panel_Main);
    Splitter_Main->setChildrenCollapsible(false);
    mainLayout->addWidget(Splitter_Main);

    Panel_Top = new QWidget(Splitter_Main);
    Panel_Top->setMinimumHeight(60);
    auto *topLayout = new QHBoxLayout(Panel_Top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    Splitter_Top = new QSplitter(Qt::Horizontal, Panel_Top);
    Splitter_Top->setChildrenCollapsible(false);
    topLayout->addWidget(Splitter_Top);

    // "Transcripts": the case window under a caption with a push pin and a menu.
    Panel_Transcripts = new QFrame(Splitter_Top);
    Panel_Transcripts->setObjectName("Panel_Transcripts");
    Panel_Transcripts->setFrameShape(QFrame::StyledPanel);
    Panel_Transcripts->setFrameShadow(QFrame::Sunken);
    Panel_Transcripts->setMinimumWidth(60);
    auto *transLayout = new QVBoxLayout(Panel_Transcripts);
    transLayout->setContentsMargins(0, 0, 0, 0);
    transLayout->setSpacing(0);
    auto *transHeader = new QWidget(Panel_Transcripts);
    auto *transHeaderLayout = new QHBoxLayout(transHeader);
    transHeaderLayout->setContentsMargins(0, 0, 0, 0);
    transHeaderLayout->setSpacing(0);
    QLabel *transCaption = NewHeader(QStringLiteral("Transcripts"), transHeader);
    transHeaderLayout->addWidget(transCaption, 1);
    auto *transMenuButton = HeaderButton(transHeader, QIcon(), QString());
    transMenuButton->setArrowType(Qt::DownArrow);
    transMenuButton->setPopupMode(QToolButton::InstantPopup);
    transHeaderLayout->addWidget(transMenuButton);
    Button_Pin = HeaderButton(
        transHeader,
        QIcon::fromTheme(QStringLiteral("window-pin"), style()->standardIcon(QStyle::SP_TitleBarShadeButton)),
        QStringLiteral("Click push pin to keep open"));
    Button_Pin->setObjectName("Button_Pin");
    transHeaderLayout->addWidget(Button_Pin);
    transLayout->addWidget(transHeader);
    // Form_Case sits under the caption strip and takes the remaining height with stretch 1.
    Form_Case = new TForm_Case(*this, Panel_Transcripts);
    transLayout->addWidget(Form_Case, 1);
    // One button both pins and unpins, depending on m_pinned.
    connect(Button_Pin, &QToolButton::clicked, this, [this] {
        if (m_pinned)
            UnpinTranscripts();
        else
            PinTranscripts();
    });
    // The header's own menu: the two import commands (filled once the actions exist).
    QTimer::singleShot(0, this, [this, transMenuButton] {
        // The menu is parented to the button, so it is deleted with it. Its aboutToShow refreshes
        // enabling before the two imports are shown.
        auto *menu = new QMenu(transMenuButton);
        menu->addAction(Act("Action_TranscriptImport"));
        menu->addAction(Act("Action_TranscriptImportClipboard"));
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
        transMenuButton->setMenu(menu);
    });

    // The highlight list's area; the list itself arrives with its window.
    Panel_Highlights = new QFrame(Splitter_Top);
    Panel_Highlights->setObjectName("Panel_Highlights");
    static_cast<QFrame *>(Panel_Highlights)->setFrameShape(QFrame::StyledPanel);
    auto *hlLayout = new QVBoxLayout(Panel_Highlights);
    hlLayout->setContentsMargins(0, 0, 0, 0);
    hlLayout->setSpacing(0);
    // AlignTop keeps the caption at the top of the panel.
    hlLayout->addWidget(NewHeader(QStringLiteral("Fact Highlights"), Panel_Highlights), 0, Qt::AlignTop);
    // Adding the panels here fixes their order in the splitter: transcripts at index 0, highlights
    // at 1.
    Splitter_Top->addWidget(Panel_Transcripts);
    Splitter_Top->addWidget(Panel_Highlights);
    // Initial widths in pixels. Stretch factor 1 on index 1 means extra width goes to the
    // highlights when the window grows.
    Splitter_Top->setSizes({155, 600});
    Splitter_Top->setStretchFactor(1, 1);

    Panel_Bottom = new QFrame(Splitter_Main);
    static_cast<QFrame *>(Panel_Bottom)->setFrameShape(QFrame::StyledPanel);
    auto *bottomLayout = new QVBoxLayout(Panel_Bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    Splitter_Main->addWidget(Panel_Top);
    Splitter_Main->addWidget(Panel_Bottom);
    // Initial heights; only the bottom panel grows with the window. ApplyPanelSizes later replaces
    // these with the stored sizes.
    Splitter_Main->setSizes({120, 400});
    Splitter_Main->setStretchFactor(1, 1);
    // Hidden until AfterCaseOpen. ApplyPanelSizes waits until it is visible.
    Panel_Main->hide();

    // Task pane area: a header with the pane's caption, a menu of all panes and a close button.
    Panel_TaskPane = new QFrame(Splitter_TaskPane);
    Panel_TaskPane->setObjectName("Panel_TaskPane");
    Panel_TaskPane->setMinimumWidth(100);
    Panel_TaskPane->setFrameShape(QFrame::StyledPanel);
    auto *paneLayout = new QVBoxLayout(Panel_TaskPane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    auto *paneHeader = new QWidget(Panel_TaskPane);
    auto *paneHeaderLayout = new QHBoxLayout(paneHeader);
    paneHeaderLayout->setContentsMargins(0, 0, 0, 0);
    paneHeaderLayout->setSpacing(0);
    // ShowTaskPane sets the caption from the shown pane's Caption.
    Label_TaskHeader = NewHeader(QString(), paneHeader);
    paneHeaderLayout->addWidget(Label_TaskHeader, 1);
    Button_TaskMenu = HeaderButton(paneHeader, QIcon(), QString());
    Button_TaskMenu->setArrowType(Qt::DownArrow);
    Button_TaskMenu->setPopupMode(QToolButton::InstantPopup);
    Menu_TaskPanes = new QMenu(Button_TaskMenu);
    Button_TaskMenu->setMenu(Menu_TaskPanes);
    // The list of panes is rebuilt each time the menu opens.
    connect(Menu_TaskPanes, &QMenu::aboutToShow, this, [this] { FillTaskPaneMenu(); });
    paneHeaderLayout->addWidget(Button_TaskMenu);
    Button_TaskClose = HeaderButton(paneHeader, style()->standardIcon(QStyle::SP_TitleBarCloseButton), QString());
    // Closing goes through ShowTaskPane(nullptr), which also records the column's width for next
    // time.
    connect(Button_TaskClose, &QToolButton::clicked, this, [this] { ShowTaskPane(nullptr); });
    paneHeaderLayout->addWidget(Button_TaskClose);
    paneLayout->addWidget(paneHeader);
    Panel_TaskPaneClient = new QWidget(Panel_TaskPane);
    auto *clientLayout = new QVBoxLayout(Panel_TaskPaneClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(Panel_TaskPaneClient, 1);
    Splitter_TaskPane->addWidget(Panel_Workspace);
    Splitter_TaskPane->addWidget(Panel_TaskPane);
    // Only the workspace stretches, so the pane column keeps its width when the window is resized.
    Splitter_TaskPane->setStretchFactor(0, 1);
    Splitter_TaskPane->setStretchFactor(1, 0);
    Panel_TaskPane->hide();

    // The transcript panel has a fixed width of 150; the caret panel takes the rest of the status
    // bar through stretch 1.
    StatusPanel_Transcript = new QLabel(this);
    StatusPanel_Transcript->setFixedWidth(150);
    StatusPanel_Caret = new QLabel(this);
    StatusPanel_Caret->setMinimumWidth(50);
    statusBar()->addWidget(StatusPanel_Transcript);
    statusBar()->addWidget(StatusPanel_Caret, 1);

    // The filter is installed on the whole application, so eventFilter sees mouse presses on every
    // widget and can close the popped-out transcript list.
    qApp->installEventFilter(this);
}

void TForm_Main::SetTranscriptWindow(ITranscriptWindow *window)
{
    // The old window is hidden only if it sits in Panel_Bottom. Adding the new window to
    // Panel_Bottom's layout reparents it there. Null only detaches the old window.
    ITranscriptWindow *old = Form_Case->TranscriptWindow();
    if (old && old->Widget()->parentWidget() == Panel_Bottom)
        old->Widget()->hide();
    Form_Case->SetTranscriptWindow(window);
    if (window) {
        Panel_Bottom->layout()->addWidget(window->Widget());
        window->Widget()->show();
    }
}

void TForm_Main::SetHighlightState(std::function<int()> rowCount, std::function<bool()> focusedWithSelection)
{
    m_highlightRows = std::move(rowCount);
    m_highlightFocused = std::move(focusedWithSelection);
}

// --- first show, close, placement -------------------------------------------------

void TForm_Main::showEvent(QShowEvent *event)
{
    // m_firstShow makes the rest run once; later shows only call the base class.
    QMainWindow::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    // After the window is on screen, so that messages of the start-up open show over it.
    QTimer::singleShot(0, this, [this] {
        // m_firstShowDone is set even when FormFirstShow fails, because RunCommand catches the
        // error.
        RunCommand([this] { FormFirstShow(); });
        m_firstShowDone = true;
    });
}

void TForm_Main::FormFirstShow()
{
    // 1. Dialog folders.
    TPreferences &prefs = Preferences();
    m_openDialogDir = prefs.DataDir;
    m_newDialogDir = prefs.DataDir;
    m_exportDialogDir = prefs.DataDirExport;
    m_importDialogDir = prefs.DataDirImport;

    // 2.-3. Toolbars and shortcuts, unless the user resets them with Shift held.
    bool reset = IsKeyDown(Qt::Key_Shift) && ConfirmYesNo("Reset Lintara's toolbars to the defaults?");
    // After a reset the stored toolbar layout is not loaded, and the toolbars stay as
    // CreateToolbars built them.
    if (!reset && prefs.ToolbarLayoutValid())
        LoadToolbarLayout();
    menuBar()->setVisible(true);
    LoadShortcuts();
    // 4. The menu bar is a standard window menu already, which screen readers read.

    // 5. Layout.
    TMainPrefStore store;
    // The store is seeded from the current state and then given the default placement and sizes.
    // LoadStore then fills the same store, and ApplyPrefStore applies the result.
    TakePrefStore(store);
    if (QScreen *screen = this->screen()) {
        const int inch = static_cast<int>(screen->logicalDotsPerInch());
        const QRect area = screen->availableGeometry().adjusted(inch, inch, -inch, -inch);
        TMainPrefStore::TPlacement p;
        p.ShowCmd = TMainPrefStore::kShowMaximized;
        p.Left = area.left();
        p.Top = area.top();
        // Right and Bottom are stored one past the edge, because QRect::right() is left + width −
        // 1. For example, left 96 with width 1728 gives right() 1823, stored as 1824.
        // ApplyPrefStore subtracts the 1 again.
        p.Right = area.right() + 1;
        p.Bottom = area.bottom() + 1;
        store.SetPlacement(p);
    }
    store.PanelTopHeight = 120;
    store.PanelTransWidth = 155;
    store.TaskPaneWidth = 255;
    LoadStore(store);
    ApplyPrefStore(store);

    // 6. Enabling.
    UpdateActions();

    // 7. Wiring: the case window follows the transcript list.
    if (DataModule_Lintara && !Form_Case->TranscriptListClient().Server())
        DataModule_Lintara->TranscriptList().Notifier().AddClient(Form_Case->TranscriptListClient());

    // 8. Start parameter.
    if (TForm_Splash *splash = Splash())
        splash->raise();
    // The start parameter decides the path. "/quick" closes the splash and opens nothing. A file
    // name is opened as a case. An empty parameter shows the start pane.
    const std::string &param = m_startParameter;
    if (param == "/quick") {
        UI().CloseSplash(0);
    } else if (!param.empty()) {
        DoOpenCase(param);
        UI().ProcessMessages();
        UI().CloseSplash(1000);
    } else {
        UI().ProcessMessages();
        // false: the recent-cases pane appears only if its show-at-startup setting is on.
        ShowStartPane(false);
        UI().ProcessMessages();
        UI().CloseSplash(1500);
    }
}

void TForm_Main::CreateWordSearchPane()
{
    auto *pane = new TForm_WordSearch(Panel_TaskPaneClient);
    // Without a data module the pane is created but not connected to a session.
    if (DataModule_Lintara)
        pane->ConnectSession(*DataModule_Lintara);
    // A hit chosen in the pane shows its lines in the transcript window.
    pane->WordListBox->OnWordHitClick = [this](TWordListBox &box, const std::string &word, int transcriptID,
                                               int pageNum, int lineNum, int linePos) {
        // RunCommand calls the lambda before returning, so the by-reference captures of the
        // callback's arguments are still alive when it runs.
        RunCommand([&] { Form_Case->OnWordHitClick(&box, word, transcriptID, pageNum, lineNum, linePos); });
    };
    pane->OnEditHintTimeOut = [] {
        // Lets the user edit the hint time-out, then applies the new value through the class-wide
        // static setter.
        Preferences().EditHitHintTimeOut();
        TCustomHitHintWindow::SetHideTimeOut(Preferences().HitHintHideTimeOut);
    };
    SetWordSearchPane(pane);
}

void TForm_Main::ApplyPrefStore(const TMainPrefStore &store)
{
    m_panelTopHeight = store.PanelTopHeight;
    m_panelTransWidth = store.PanelTransWidth;
    // The sizes wait in m_panelTopHeight and m_panelTransWidth. ApplyPanelSizes returns at once
    // while Panel_Main is hidden, and AfterCaseOpen calls it again after showing it.
    m_panelSizesPending = true;
    ApplyPanelSizes();
    // The task-pane width is kept as a dynamic property; ShowTaskPane uses it when the column next
    // appears.
    Panel_TaskPane->setProperty("paneWidth", store.TaskPaneWidth);
    if (Form_RecentCases)
        Form_RecentCases->SetShowAtStartup(store.ShowRecent);
    // The word-search options are kept as properties too, so TakePrefStore can write them back
    // even when there is no word-search pane.
    setProperty("wordSearchFilter", store.WordSearchFilter);
    setProperty("wordSearchShowHits", store.WordSearchShowHits);
    if (auto *pane = dynamic_cast<TForm_WordSearch *>(m_wordSearchPane)) {
        pane->SetFilterEnabled(store.WordSearchFilter);
        pane->SetShowHitCounts(store.WordSearchShowHits);
    }
    const TMainPrefStore::TPlacement p = store.Placement();
    // A placement is used only if it has positive width and height; otherwise the geometry stays
    // as it is.
    if (p.Right > p.Left && p.Bottom > p.Top)
        setGeometry(QRect(QPoint(p.Left, p.Top), QPoint(p.Right - 1, p.Bottom - 1)));
    // A minimised state is not restored: maximised and minimised both come back maximised, and any
    // other command comes back normal.
    if (p.ShowCmd == TMainPrefStore::kShowMaximized || p.ShowCmd == TMainPrefStore::kShowMinimized)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void TForm_Main::ApplyPanelSizes()
{
    if (!m_panelSizesPending || !Panel_Main->isVisible())
        return;
    m_panelSizesPending = false;
    // activate() makes the layout give the splitters their sizes now, so height() and width()
    // below are current.
    Panel_Main->layout()->activate();
    // The total is at least the wanted size plus 100, so the second panel always gets at least
    // 100. For example, a top height of 120 in a 90-pixel splitter gives max(90, 220) = 220 and
    // sizes {120, 100}.
    const int height = std::max(Splitter_Main->height(), m_panelTopHeight + 100);
    Splitter_Main->setSizes({m_panelTopHeight, height - m_panelTopHeight});
    const int width = std::max(Splitter_Top->width(), m_panelTransWidth + 100);
    Splitter_Top->setSizes({m_panelTransWidth, width - m_panelTransWidth});
}

void TForm_Main::NotePanelSizes()
{
    // Keeps the user's splitter positions for the next case and for saving. Nothing is read while
    // sizes are still waiting to be applied. Heights are read only from a visible panel with a
    // positive size, and the transcript width only while the panel is pinned, since popped out it
    // has a fixed width.
    if (m_panelSizesPending)
        return;
    const QList<int> main = Splitter_Main->sizes();
    if (Panel_Top->isVisible() && !main.isEmpty() && main[0] > 0)
        m_panelTopHeight = main[0];
    if (m_pinned && Panel_Transcripts->isVisible() && Panel_Transcripts->width() > 0)
        m_panelTransWidth = Panel_Transcripts->width();
}

void TForm_Main::TakePrefStore(TMainPrefStore &store) const
{
    // Starts from the remembered sizes and takes the live splitter sizes instead when they have
    // been applied and are visible, by the same rules as NotePanelSizes.
    store.PanelTopHeight = m_panelTopHeight;
    store.PanelTransWidth = m_panelTransWidth;
    const QList<int> main = Splitter_Main->sizes();
    if (!m_panelSizesPending && Panel_Top->isVisible() && !main.isEmpty() && main[0] > 0)
        store.PanelTopHeight = main[0];
    if (!m_panelSizesPending && m_pinned && Panel_Transcripts->isVisible() && Panel_Transcripts->width() > 0)
        store.PanelTransWidth = Panel_Transcripts->width();
    // Without the recent-cases pane, it is stored as shown at startup.
    store.ShowRecent = Form_RecentCases ? Form_RecentCases->ShowAtStartup() : true;
    store.TaskPaneWidth =
        Panel_TaskPane->isVisible() ? Panel_TaskPane->width() : Panel_TaskPane->property("paneWidth").toInt();
    if (store.TaskPaneWidth <= 0)
        store.TaskPaneWidth = 255;
    // The properties set by ApplyPrefStore come first, and a live word-search pane overrides them.
    // An unset property leaves the store's own value.
    if (property("wordSearchFilter").isValid())
        store.WordSearchFilter = property("wordSearchFilter").toBool();
    if (property("wordSearchShowHits").isValid())
        store.WordSearchShowHits = property("wordSearchShowHits").toBool();
    if (auto *pane = dynamic_cast<TForm_WordSearch *>(m_wordSearchPane)) {
        store.WordSearchFilter = pane->FilterEnabled();
        store.WordSearchShowHits = pane->ShowHitCounts();
    }
    TMainPrefStore::TPlacement p;
    // normalGeometry is the restored size of a maximised window; when it is invalid, the current
    // geometry is used.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    p.Left = normal.left();
    p.Top = normal.top();
    p.Right = normal.right() + 1;
    p.Bottom = normal.bottom() + 1;
    // A minimised window comes back maximised.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        p.ShowCmd = TMainPrefStore::kShowMaximized;
    else
        p.ShowCmd = TMainPrefStore::kShowNormal;
    store.SetPlacement(p);
}

void TForm_Main::closeEvent(QCloseEvent *event)
{
    if (m_preview)
        m_preview->close();
    // The case is closed through RunCommand, so a failure shows an error and closing continues;
    // the event is always accepted.
    RunCommand([this] { DoCloseCase(); });
    // Layout, toolbars and shortcuts are saved only while the window is visible; a window that was
    // never shown writes nothing.
    if (isVisible()) {
        TMainPrefStore store;
        TakePrefStore(store);
        SaveStore(store);
        SaveToolbarLayout();
        SaveShortcuts();
        Settings().Flush();
    }
    event->accept();
}

// --- opening and closing ------------------------------------------------------------

void TForm_Main::SetTitle(const std::string &text)
{
    // An empty text passes nullopt to the case window.
    Form_Case->SetTitle(text.empty() ? std::nullopt : std::optional<std::string>(text));
}

void TForm_Main::SetCaption(const std::string &title)
{
    // The window's title is what the desktop shows for the program too.
    setWindowTitle(QString::fromStdString(title));
}

void TForm_Main::SetOutBarCaption(const std::optional<std::string> &text)
{
    // With text, the button shows only the text. Without it, the button shows the program name
    // with the application's icon, or a standard computer icon when the application has none.
    if (text) {
        Button_OutBar->setText(QString::fromStdString(*text));
        Button_OutBar->setIcon(QIcon());
    } else {
        Button_OutBar->setText(QStringLiteral("Lintara"));
        Button_OutBar->setIcon(QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                                   : QApplication::windowIcon());
    }
}

void TForm_Main::SetStatusTranscript(const std::string &text)
{
    StatusPanel_Transcript->setText(QString::fromStdString(text));
}

void TForm_Main::SetStatusCaret(const std::string &text)
{
    StatusPanel_Caret->setText(QString::fromStdString(text));
}

bool TForm_Main::DoOpenCase(const std::string &fileName)
{
    TWaitCursor wait;
    // A file that is no case must not cost the user the case that is open (a
    // request-channel macro can name any file).
    if (!TDataModule_Lintara::CheckCaseFile(fileName))
        return false;
    // The open case is closed only after the new file has passed the check. Panes hear
    // UM_CASEOPENING before the open, and, through AfterCaseOpen, UM_CASEOPENED only if it
    // succeeds.
    DoCloseCase();
    UI().ProcessMessages();
    NotifyTaskPanes(UM_CASEOPENING);
    const bool ok = Form_Case->OpenExistingCase(fileName);
    if (ok)
        AfterCaseOpen();
    // Enabling is refreshed whether or not the open worked.
    UpdateActions();
    return ok;
}

void TForm_Main::AfterCaseOpen()
{
    // Once a case is open, the recent-cases pane is closed, and the word-search pane is shown if
    // there is one. The static_cast converts to the TTaskPane base for the comparison.
    if (m_activePane && m_activePane == static_cast<TTaskPane *>(Form_RecentCases))
        ShowTaskPane(nullptr);
    Preferences().AddRecentCase(DataModule_Lintara->CaseFileName());
    NotifyTaskPanes(UM_CASEOPENED);
    if (m_wordSearchPane)
        ShowTaskPane(m_wordSearchPane);
    Panel_Main->show();
    ApplyPanelSizes();
    // Opening loads the list through its change notification; a list that did
    // not announce itself is loaded here.
    if (Form_Case->Tree_Transcripts->topLevelItemCount() != DataModule_Lintara->TranscriptList().Count())
        Form_Case->LoadTranscriptList(-1);
    // Unpinned, the out-bar appears with the case and focus goes to the transcript window's
    // header; otherwise focus goes to the transcript tree.
    Panel_OutBar->setVisible(!m_pinned);
    Button_OutBar->setEnabled(!m_pinned);
    if (!m_pinned && TranscriptWindow())
        TranscriptWindow()->FocusHeader();
    else
        Form_Case->Tree_Transcripts->setFocus();
    UI().CloseSplash(0);
    UI().ProcessMessages();
    // The timer delays the reminder; ShowEmptyReminder checks again when it fires.
    if (EmptyReminderOn() && DataModule_Lintara->TranscriptList().Count() == 0)
        m_emptyReminderTimer->start();
    UpdateActions();
}

bool TForm_Main::EmptyReminderOn() const
{
    // The override, when set, wins over the preference.
    return m_emptyReminderOverride.value_or(Preferences().EmptyReminder);
}

void TForm_Main::ShowEmptyReminder()
{
    // The case may have gone, or gained transcripts, during the wait.
    if (DataModule_Lintara && DataModule_Lintara->IsCaseOpen() && DataModule_Lintara->TranscriptList().Count() == 0)
        InfoBox(kNoTranscripts);
}

void TForm_Main::DoCloseCase()
{
    // Sizes are noted before Panel_Main is hidden, while the splitters still show them. Panes get
    // UM_CASECLOSING before the case window closes and UM_CASECLOSED after. This also runs when no
    // case is open, from closeEvent and DoOpenCase.
    NotePanelSizes();
    m_emptyReminderTimer->stop();
    NotifyTaskPanes(UM_CASECLOSING);
    // Unchecking emits toggled, which hides a popped-out list through SetOutBarDown.
    Button_OutBar->setChecked(false);
    Panel_OutBar->hide();
    Button_OutBar->setEnabled(false);
    Panel_Main->hide();
    Form_Case->CloseCaseWindow();
    NotifyTaskPanes(UM_CASECLOSED);
    UpdateActions();
}

// --- task panes -------------------------------------------------------------------

void TForm_Main::ShowStartPane(bool force)
{
    // force shows the recent-cases pane even when its show-at-startup setting is off.
    if (Form_RecentCases && (force || Form_RecentCases->ShowAtStartup()))
        ShowTaskPane(Form_RecentCases);
}

QWidget *TForm_Main::GetPaneParent()
{
    return Panel_TaskPaneClient;
}

void TForm_Main::ShowTaskPane(TTaskPane *pane)
{
    // When switching, the old pane is removed from m_activePane before SetPaneShown(false), so
    // anything that call triggers sees no active pane. The new pane is reparented if needed, added
    // to the client layout and shown. Asking for the same pane again only reactivates it; null
    // hides the column after recording its width.
    if (pane != m_activePane) {
        if (m_activePane) {
            TTaskPane *old = m_activePane;
            m_activePane = nullptr;
            old->SetPaneShown(false);
        }
        m_activePane = pane;
        if (pane) {
            if (pane->parentWidget() != Panel_TaskPaneClient)
                pane->setParent(Panel_TaskPaneClient);
            Panel_TaskPaneClient->layout()->addWidget(pane);
            Label_TaskHeader->setText(TTaskPane::HeaderCaption(pane->Caption()));
            pane->SetPaneShown(true);
            const bool wasHidden = !Panel_TaskPane->isVisible();
            Panel_TaskPane->show();
            if (wasHidden) {
                // On first appearance the column gets its remembered width, or 254. For example, a
                // 1000-pixel splitter with a width of 255 gives sizes {745, 255}.
                int width = Panel_TaskPane->property("paneWidth").toInt();
                if (width <= 0)
                    width = 254;
                const int total = Splitter_TaskPane->width();
                Splitter_TaskPane->setSizes({std::max(0, total - width), width});
            }
            UI().ProcessMessages();
            pane->Activate();
        } else {
            if (Panel_TaskPane->isVisible())
                Panel_TaskPane->setProperty("paneWidth", Panel_TaskPane->width());
            Panel_TaskPane->hide();
        }
    } else if (pane) {
        pane->Activate();
    }
    UpdateActions();
}

// --- pinning the transcript list --------------------------------------------------

void TForm_Main::UnpinTranscripts()
{
    if (!m_pinned)
        return;
    // Noted while still pinned, because NotePanelSizes records the transcript width only then.
    NotePanelSizes();
    m_pinned = false;
    Panel_Transcripts->hide();
    const bool open = DataModule_Lintara && DataModule_Lintara->IsCaseOpen();
    // The out-bar appears only while a case is open.
    Panel_OutBar->setVisible(open);
    Button_OutBar->setEnabled(open);
}

void TForm_Main::SetOutBarDown(bool down)
{
    if (m_pinned)
        return;
    // Popped out, the panel is reparented to the central widget and placed below the out-bar, 155
    // pixels wide plus a raised border of the splitter's handle width on each side; a handle width
    // of 5 gives 165. It stays there while hidden, until PinTranscripts puts it back in
    // Splitter_Top.
    const int border = Splitter_Top->handleWidth();
    if (down) {
        // Pops out over the workspace, from the out-bar down.
        Panel_Transcripts->setParent(centralWidget());
        Panel_Transcripts->setFrameShadow(QFrame::Raised);
        Panel_Transcripts->setLineWidth(border);
        // bottom() + 1 is the first row below the out-bar.
        const int top = Panel_OutBar->geometry().bottom() + 1;
        Panel_Transcripts->setGeometry(0, top, 155 + 2 * border, centralWidget()->height() - top);
        Panel_Transcripts->show();
        Panel_Transcripts->raise();
        Form_Case->Tree_Transcripts->setFocus();
    } else {
        Panel_Transcripts->hide();
        Panel_Transcripts->setLineWidth(1);
        Panel_Transcripts->setFrameShadow(QFrame::Sunken);
    }
}

void TForm_Main::ReleaseOutBarButton()
{
    // Does nothing while pinned or when the button is already up.
    if (!m_pinned && Button_OutBar->isChecked())
        Button_OutBar->setChecked(false);
}

void TForm_Main::PinTranscripts()
{
    if (m_pinned)
        return;
    // Unchecking first hides a popped-out list; m_pinned is still false here, so SetOutBarDown
    // does the hiding.
    Button_OutBar->setChecked(false);
    m_pinned = true;
    Panel_OutBar->hide();
    Button_OutBar->setEnabled(false);
    Panel_Transcripts->setLineWidth(1);
    Panel_Transcripts->setFrameShadow(QFrame::Sunken);
    // insertWidget at index 0 takes the panel back from the central widget and places it before
    // the highlights.
    Splitter_Top->insertWidget(0, Panel_Transcripts);
    Panel_Transcripts->show();
    // Pinning also shows the top area. TogglePanes(true) calls PinTranscripts again, which returns
    // at once because m_pinned is already set.
    if (!Action_ViewHighlights->isChecked()) {
        Action_ViewHighlights->setChecked(true);
        TogglePanes(true);
    }
}

void TForm_Main::TogglePanes(bool showTop)
{
    // Sizes are noted before hiding, while the panels are still visible.
    if (!showTop)
        NotePanelSizes();
    Panel_Highlights->setVisible(showTop);
    Panel_Top->setVisible(showTop);
    if (showTop)
        PinTranscripts();
    else
        UnpinTranscripts();
    // Repaints the transcript window after the layout change.
    if (TranscriptWindow())
        TranscriptWindow()->Widget()->update();
}

bool TForm_Main::eventFilter(QObject *watched, QEvent *event)
{
    // A click outside the popped-out list and its header closes it.
    if (event->type() == QEvent::MouseButtonPress && !m_pinned && Button_OutBar->isChecked()) {
        auto *w = qobject_cast<QWidget *>(watched);
        // A press closes the list only for a non-window widget inside this main window that is
        // neither the list, inside the list, nor the out-bar button, whose own toggle handles the
        // click.
        if (w && w->isWindow() == false && !Panel_Transcripts->isAncestorOf(w) && w != Panel_Transcripts &&
            w != Button_OutBar && isAncestorOf(w))
            Button_OutBar->setChecked(false);
    }
    // The event is never consumed; it goes on to its target.
    return QMainWindow::eventFilter(watched, event);
}

// Another program (a second copy on this case, or a colleague's) may have
// imported or deleted transcripts while the user worked elsewhere: coming back
// to the window shows its lists as they are in the file.
void TForm_Main::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Reacts only when the window becomes active, and the reload waits until the next event-loop
    // turn.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { ReloadChangedLists(); });
}

void TForm_Main::ReloadChangedLists()
{
    // Not in the middle of a command of our own (its lists are being written).
    if (!DataModule_Lintara || !DataModule_Lintara->IsCaseOpen() || !isEnabled() || QApplication::activeModalWidget() ||
        QApplication::overrideCursor() || Form_Case->Busy())
        return;
    RunCommand([this] {
        TWordList &words = DataModule_Lintara->WordList();
        // A word list never loaded is loaded when first needed, not here.
        if (!DataModule_Lintara->TranscriptList().NeedsRefresh() && !(words.Loaded() && words.NeedsRefresh()))
            return;
        // The reader's place is kept across the reload and restored after the panes have been told
        // of the update.
        const TReaderPlace place = RememberPlace();
        DataModule_Lintara->ReloadLists();
        // The panes over the lists stepped aside at the change; the other
        // program's operation has ended, so they come back as after our own.
        NotifyTaskPanes(UM_CASEUPDATED);
        // EnsureLoaded is called only when the active pane is the word-search pane.
        if (auto *pane = dynamic_cast<TForm_WordSearch *>(m_activePane))
            pane->EnsureLoaded();
        RestorePlace(place);
        UpdateActions();
    });
}

// --- preview host -------------------------------------------------------------------

void TForm_Main::PreviewClosed(QWidget *preview)
{
    // Only the tracked preview is cleared, but SetTitle() runs for any preview that closes.
    if (m_preview == preview)
        m_preview = nullptr;
    SetTitle();
}

void TForm_Main::PreviewOpened(QWidget *preview)
{
    m_preview = preview;
    // While the preview is open, the main window shows the preview's title.
    setWindowTitle(preview->windowTitle());
}

// --- drag and drop ------------------------------------------------------------------

void TForm_Main::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted here; non-local ones are dropped in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm_Main::dropEvent(QDropEvent *event)
{
    std::vector<std::string> files;
    // Only local files are kept, so the list may end up empty.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    // Opened after the drop has finished, so that the source is not kept waiting.
    QTimer::singleShot(0, this, [this, files] { RunCommand([this, files] { OpenDroppedFiles(files); }); });
}

void TForm_Main::OpenDroppedFiles(const std::vector<std::string> &files)
{
    if (files.empty())
        return;
    // Only the first file is used. A ".lnk" extension is matched without regard to case and passed
    // to std::filesystem::canonical, which gives an absolute path with symbolic links followed; on
    // error ec is set and the trimmed path is kept.
    std::string path = Trim(files.front());
    if (SameTextAscii(ExtractFileExt(path), ".lnk")) {
        // A shortcut opens its target; one that cannot be resolved is opened as given.
        std::error_code ec;
        auto target = std::filesystem::canonical(path, ec);
        if (!ec)
            path = target.string();
    }
    // DoOpenCase checks that the file is a case before it closes the open one.
    DoOpenCase(path);
}

} // namespace lintara
