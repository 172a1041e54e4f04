// The preview window: the generated pages one at a time, fit modes, zoom,
// printing and the two PDF outputs. Hosted by the main window when it offers
// IPrintPreviewHost, modal otherwise.
#pragma once

#include "print/UnitComp_BasePrintControl.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;

namespace lintara {

enum class TPreviewFit { Zoom, PageWidth, WholePage };

class TForm_PrintPreview : public QWidget {
    Q_OBJECT
public:
    TForm_PrintPreview(const TGeneratedReport &report, IPrintPreviewHost *host, QWidget *parent = nullptr);
    ~TForm_PrintPreview() override;

    // Shows the preview for the pages and returns when it is closed.
    static void Run(const TGeneratedReport &report, IPrintPreviewHost *host);

    static constexpr double kZoomStep = 10;

    int CurrentPage() const { return m_page; } // 0-based
    int PageCount() const { return static_cast<int>(m_report.Pages.size()); }
    void SetPage(int index);
    double Zoom() const { return m_zoom; }
    TPreviewFit Fit() const { return m_fit; }
    void SetFit(TPreviewFit fit);
    void ZoomIn();
    void ZoomOut();

    QToolBar *ToolBar_Preview = nullptr;
    QAction *Action_PriorPage = nullptr, *Action_NextPage = nullptr, *Action_FitWidth = nullptr,
            *Action_FitPage = nullptr, *Action_ZoomIn = nullptr, *Action_ZoomOut = nullptr, *Action_Print = nullptr,
            *Action_SavePDF = nullptr, *Action_EmailPDF = nullptr, *Action_Close = nullptr;
    QComboBox *Combo_Page = nullptr;
    QScrollArea *ScrollArea_Page = nullptr;

signals:
    void Closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Redraw();
    void PageChanged();
    void RenderToPdf(bool email);
    void ScrollBy(int dy);

    TGeneratedReport m_report;
    IPrintPreviewHost *m_host;
    QLabel *m_pageLabel = nullptr;
    QImage m_image;
    int m_page = 0;
    double m_zoom = 100;
    TPreviewFit m_fit = TPreviewFit::WholePage;
};

} // namespace lintara
