/*
 * Shows a generated report one page at a time, drawing the current page as an image at the zoom
 * the fit mode gives. A toolbar offers paging, zoom, printing and PDF output. Run blocks in a
 * local event loop until the window closes. With a host, the host form is hidden while the preview
 * stands in its place, and is shown again at the preview's geometry on close. Without a host, the
 * preview is application modal. m_page, m_fit and m_zoom are the shared view state, and each
 * change ends in Redraw.
 */
#include "print/UnitForm_PrintPreview.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "print/UnitComp_RenderPDF.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lintara {

namespace {
const char *const SSaveError =
    "An error occurred while trying to save the report to a file.\n\nError Class:  %s\nError Message:  %s";
// Screen pixels per inch at 100 %.
constexpr double kScreenDpi = 96;
// This is the gap around the page, as a percent of the viewport's larger side. It also trims the
// room the fit modes measure on each side.
constexpr double kMarginPercent = 2.5;
// This is the offset, in pixels, of the black shadow behind the page.
constexpr int kShadow = 5;
} // namespace

TForm_PrintPreview::TForm_PrintPreview(const TGeneratedReport &report, IPrintPreviewHost *host, QWidget *parent)
    : QWidget(parent, Qt::Window), m_report(report), m_host(host)
{
    setWindowTitle(QStringLiteral("Lintara - Print Preview"));
    // The preview is not deleted on close: Run owns it on its stack.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar_Preview = new QToolBar(QStringLiteral("Print Preview"), this);
    layout->addWidget(ToolBar_Preview);
    Action_PriorPage = ToolBar_Preview->addAction(QStringLiteral("Prior Page"), this, [this] { SetPage(m_page - 1); });
    Action_NextPage = ToolBar_Preview->addAction(QStringLiteral("Next Page"), this, [this] { SetPage(m_page + 1); });
    ToolBar_Preview->addWidget(new QLabel(QStringLiteral("Page:"), this));
    Combo_Page = new QComboBox(this);
    for (int i = 0; i < PageCount(); ++i)
        Combo_Page->addItem(QString::asprintf("%d of %d", i + 1, PageCount()));
    ToolBar_Preview->addWidget(Combo_Page);
    connect(Combo_Page, &QComboBox::activated, this, [this](int index) { SetPage(index); });
    Action_FitWidth = ToolBar_Preview->addAction(QStringLiteral("Fit to Page Width"), this,
                                                 [this] { SetFit(TPreviewFit::PageWidth); });
    Action_FitPage =
        ToolBar_Preview->addAction(QStringLiteral("Fit To Page"), this, [this] { SetFit(TPreviewFit::WholePage); });
    Action_ZoomIn = ToolBar_Preview->addAction(QStringLiteral("Zoom In"), this, &TForm_PrintPreview::ZoomIn);
    Action_ZoomOut = ToolBar_Preview->addAction(QStringLiteral("Zoom Out"), this, &TForm_PrintPreview::ZoomOut);
    Action_Print = ToolBar_Preview->addAction(QStringLiteral("&Print"), this, [this] {
        try {
            // The whole report goes to the printer in PrinterSettings. EPrintAbort ends quietly,
            // and other errors are shown with their class name.
            PrintPagesToPrinter(m_report, PrinterSettings());
        } catch (const EPrintAbort &) {
        } catch (const std::exception &e) {
            ErrorBox(std::string(ExceptionClassName(e)) + "\n\n" + e.what());
        }
    });
    Action_Print->setShortcut(QKeySequence(QStringLiteral("Alt+P")));
    // For example, the tooltip shows " Print (Default)" when no printer name is stored.
    const QString printer =
        PrinterSettings().PrinterName.isEmpty() ? QStringLiteral("Default") : PrinterSettings().PrinterName;
    Action_Print->setToolTip(QStringLiteral(" Print (") + printer + QStringLiteral(")"));
    auto *pdfMenu = new QMenu(QStringLiteral("P&DF"), this);
    Action_SavePDF = pdfMenu->addAction(QStringLiteral("Save as Adobe PDF..."), this, [this] { RenderToPdf(false); });
    Action_EmailPDF = pdfMenu->addAction(QStringLiteral("Email as Adobe PDF..."), this, [this] { RenderToPdf(true); });
    auto *pdfButton = new QToolButton(this);
    pdfButton->setText(QStringLiteral("P&DF"));
    pdfButton->setMenu(pdfMenu);
    pdfButton->setPopupMode(QToolButton::InstantPopup);
    ToolBar_Preview->addWidget(pdfButton);
    Action_Close = ToolBar_Preview->addAction(QStringLiteral("&Close"), this, &QWidget::close);
    Action_Close->setShortcut(QKeySequence(QStringLiteral("Alt+C")));

    ScrollArea_Page = new QScrollArea(this);
    ScrollArea_Page->setAlignment(Qt::AlignCenter);
    ScrollArea_Page->setBackgroundRole(QPalette::Dark);
    m_pageLabel = new QLabel;
    ScrollArea_Page->setWidget(m_pageLabel);
    // The scroll area takes no focus, so keys reach this form's keyPressEvent.
    ScrollArea_Page->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(ScrollArea_Page, 1);
    setFocusPolicy(Qt::StrongFocus);
    // This sets the page combo, the paging actions and the first image.
    PageChanged();
}

TForm_PrintPreview::~TForm_PrintPreview() = default;

void TForm_PrintPreview::Run(const TGeneratedReport &report, IPrintPreviewHost *host)
{
    QWidget *hostForm = host ? host->GetHostForm() : nullptr;
    TForm_PrintPreview preview(report, host);
    // The geometry comes from the host form, else the active window, else a 900 by 1000 window.
    if (hostForm)
        preview.setGeometry(hostForm->geometry());
    else if (QWidget *main = QApplication::activeWindow())
        preview.setGeometry(main->geometry());
    else
        preview.resize(900, 1000);
    QEventLoop loop;
    // Closed is emitted by closeEvent and ends the loop.
    connect(&preview, &TForm_PrintPreview::Closed, &loop, &QEventLoop::quit);
    if (host) {
        host->PreviewOpened(&preview);
        if (hostForm)
            hostForm->hide();
    } else {
        preview.setWindowModality(Qt::ApplicationModal);
        preview.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    }
    preview.show();
    // Fitting after show uses the viewport's real size.
    preview.SetFit(TPreviewFit::WholePage);
    // The loop starts only while the window is shown, because a window already closed has emitted
    // Closed and nothing would quit the loop.
    if (preview.isVisible())
        loop.exec();
}

void TForm_PrintPreview::closeEvent(QCloseEvent *event)
{
    if (m_host) {
        if (QWidget *hostForm = m_host->GetHostForm()) {
            // The host form takes the preview's geometry before it is shown and before the host
            // hears of the close.
            hostForm->setGeometry(geometry());
            hostForm->show();
        }
        m_host->PreviewClosed(this);
    }
    event->accept();
    emit Closed();
}

void TForm_PrintPreview::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && m_host) {
        if (QWidget *hostForm = m_host->GetHostForm()) {
            // The main window follows, hidden, so that restoring it later shows the same state.
            if (isMinimized())
                hostForm->setWindowState(hostForm->windowState() | Qt::WindowMinimized);
            else if (isMaximized())
                hostForm->setWindowState(Qt::WindowMaximized);
        }
    }
    QWidget::changeEvent(event);
}

// Out-of-range indices and the current page are ignored, so Prior on page 0 or choosing the same
// combo entry does nothing.
void TForm_PrintPreview::SetPage(int index)
{
    if (index < 0 || index >= PageCount() || index == m_page)
        return;
    m_page = index;
    PageChanged();
}

void TForm_PrintPreview::PageChanged()
{
    Combo_Page->setCurrentIndex(m_page);
    Action_PriorPage->setEnabled(m_page > 0);
    Action_NextPage->setEnabled(m_page < PageCount() - 1);
    Redraw();
}

void TForm_PrintPreview::SetFit(TPreviewFit fit)
{
    m_fit = fit;
    Redraw();
}

void TForm_PrintPreview::ZoomIn()
{
    // Zooming switches to Zoom mode, so resizing no longer refits the page.
    m_fit = TPreviewFit::Zoom;
    m_zoom += kZoomStep;
    Redraw();
}

void TForm_PrintPreview::ZoomOut()
{
    // Zoom never drops to kZoomStep or below, so it stays positive.
    if (m_zoom <= kZoomStep)
        return;
    m_fit = TPreviewFit::Zoom;
    m_zoom -= kZoomStep;
    Redraw();
}

void TForm_PrintPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the fit modes follow a resize.
    if (m_fit != TPreviewFit::Zoom)
        Redraw();
}

void TForm_PrintPreview::Redraw()
{
    if (PageCount() == 0)
        return;
    const QSize view = ScrollArea_Page->viewport()->size();
    // The page is taken as 8.5 by 11 inches, so it is 816 by 1056 pixels at 100 %. With a 1000 by
    // 800 viewport, room is 0.95, the width gives (950-5)/816 = 1.158 and the height (760-5)/1056
    // = 0.715. Whole page therefore uses 71.5 %, a dpi of about 68.6. Zoom never falls below 1 %.
    const double pageW = 8.5 * kScreenDpi, pageH = 11 * kScreenDpi;
    const double room = 1 - 2 * kMarginPercent / 100;
    if (m_fit == TPreviewFit::PageWidth)
        m_zoom = std::max(1.0, 100 * (view.width() * room - kShadow) / pageW);
    else if (m_fit == TPreviewFit::WholePage)
        m_zoom = std::max(
            1.0, 100 * std::min((view.width() * room - kShadow) / pageW, (view.height() * room - kShadow) / pageH));
    const double dpi = kScreenDpi * m_zoom / 100;
    const QImage page = TPageWriter::RenderPage(m_report.Pages[static_cast<size_t>(m_page)], dpi,
                                                m_report.PageNumbers[static_cast<size_t>(m_page)], m_report.TotalPages);
    // With a 1000-pixel side the margin is 25. The image is the page plus both margins plus the
    // shadow.
    const int margin = static_cast<int>(std::max(view.width(), view.height()) * kMarginPercent / 100);
    m_image = QImage(page.width() + 2 * margin + kShadow, page.height() + 2 * margin + kShadow, QImage::Format_RGB32);
    m_image.fill(palette().color(QPalette::Dark));
    QPainter p(&m_image);
    // The shadow is drawn first, offset by kShadow, then the page over it, then a one-pixel
    // border.
    p.fillRect(margin + kShadow, margin + kShadow, page.width(), page.height(), Qt::black);
    p.drawImage(margin, margin, page);
    p.setPen(Qt::black);
    p.drawRect(margin, margin, page.width() - 1, page.height() - 1);
    p.end();
    m_pageLabel->setPixmap(QPixmap::fromImage(m_image));
    // The label takes the image's size so the scroll area can scroll across it.
    m_pageLabel->resize(m_image.size());
}

void TForm_PrintPreview::ScrollBy(int dy)
{
    QScrollBar *bar = ScrollArea_Page->verticalScrollBar();
    bar->setValue(bar->value() + dy);
}

void TForm_PrintPreview::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *v = ScrollArea_Page->verticalScrollBar();
    QScrollBar *h = ScrollArea_Page->horizontalScrollBar();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A maximum of 0 means the whole page fits vertically.
    const bool noBar = v->maximum() == 0;
    switch (event->key()) {
    case Qt::Key_PageUp:
        // Ctrl, no scroll bar, or being already at the top moves to the prior page. When scrolling
        // led there, the view jumps to that page's bottom so reading runs on upward. Page Down
        // mirrors this.
        if (ctrl || noBar || v->value() == v->minimum()) {
            const int before = m_page;
            SetPage(m_page - 1);
            if (!ctrl && !noBar && m_page != before)
                v->setValue(v->maximum());
        } else
            v->setValue(v->value() - v->pageStep());
        break;
    case Qt::Key_PageDown:
        if (ctrl || noBar || v->value() == v->maximum()) {
            const int before = m_page;
            SetPage(m_page + 1);
            if (!ctrl && !noBar && m_page != before)
                v->setValue(v->minimum());
        } else
            v->setValue(v->value() + v->pageStep());
        break;
    case Qt::Key_Home:
        // Ctrl with Home or End moves to the first or last page. Without Ctrl the keys scroll to
        // the top or bottom.
        if (ctrl)
            SetPage(0);
        else
            v->setValue(v->minimum());
        break;
    case Qt::Key_End:
        if (ctrl)
            SetPage(PageCount() - 1);
        else
            v->setValue(v->maximum());
        break;
    case Qt::Key_Up:
        ScrollBy(-v->singleStep());
        break;
    case Qt::Key_Down:
        ScrollBy(v->singleStep());
        break;
    case Qt::Key_Left:
        // Ctrl scrolls sideways by a page step instead of a single step.
        h->setValue(h->value() - (ctrl ? h->pageStep() : h->singleStep()));
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + (ctrl ? h->pageStep() : h->singleStep()));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TForm_PrintPreview::RenderToPdf(bool email)
{
    try {
        std::unique_ptr<TRenderPDFBase> renderer;
        if (email)
            renderer = std::make_unique<TRenderPDFToEmail>();
        else
            renderer = std::make_unique<TRenderPDFToFile>();
        // The case file is passed so that the output may not replace the case.
        renderer->SetCaseFile(m_report.CaseFile);
        if (!renderer->Prepare(m_report.Title, QString()))
            return;
        renderer->Render(m_report);
        renderer->Finish();
    } catch (const EPrintAbort &) {
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        ErrorBox(FormatStr(SSaveError, ExceptionClassName(e), e.what()));
    }
}

} // namespace lintara
