#include "import/UnitForm_ImportPreview.h"

#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_UserInterface.h"
#include "viewer/UnitComp_TranscriptViewer.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <climits>

namespace lintara {

namespace {

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

TForm_ImportPreview::TForm_ImportPreview(TTranscriptImportText &importer, TPreviewState &state, QWidget *parent)
    : TlnForm(parent), m_importer(importer), m_state(state), m_firstPageNumber(importer.FirstPageNumber)
{
    setWindowTitle(QStringLiteral("Transcript Import Preview"));
    setObjectName(QStringLiteral("TForm_ImportPreview"));

    GroupBox_File = new QGroupBox(QStringLiteral("Import File: "), this);
    Label_Source = new QLabel(GroupBox_File);
    Label_Source->setToolTip(Q(importer.FileName()));
    Label_Source->setMinimumWidth(100);
    Label_Source->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Button_ViewSource = new QPushButton(QStringLiteral("&View..."), GroupBox_File);
    auto *fileRow = new QHBoxLayout(GroupBox_File);
    fileRow->addWidget(Label_Source, 1);
    fileRow->addWidget(Button_ViewSource);

    GroupBox_Info = new QGroupBox(QStringLiteral("Transcript Information: "), this);
    Edit_TranscriptName = new QLineEdit(GroupBox_Info);
    Edit_TranscriptName->setMaxLength(255);
    Edit_TranscriptName->setText(Q(importer.Data().Name()));
    Edit_PageNum = new QSpinBox(GroupBox_Info);
    // Up to where renumbering the last page still fits an integer; anything
    // past the largest page number is refused on OK with its own message.
    Edit_PageNum->setRange(1, INT_MAX - std::max(importer.PageCount(), 1));
    Edit_PageNum->setValue(importer.FirstPageNumber);
    Edit_PageNum->setMinimumWidth(90);
    ListBox_Info = new QListWidget(GroupBox_Info);
    for (const std::string &line : InfoLines(importer))
        ListBox_Info->addItem(Q(line));
    // Room for the usual entries; several header lines scroll.
    ListBox_Info->setFixedHeight(9 * ListBox_Info->fontMetrics().height() + 2 * ListBox_Info->frameWidth());
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), GroupBox_Info);
    nameLabel->setBuddy(Edit_TranscriptName);
    auto *pageLabel = new QLabel(QStringLiteral("&First Page Number:"), GroupBox_Info);
    pageLabel->setBuddy(Edit_PageNum);
    auto *fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(Edit_TranscriptName, 0, 1, 1, 2);
    fields->addWidget(pageLabel, 1, 0);
    fields->addWidget(Edit_PageNum, 1, 1);
    fields->setColumnStretch(2, 1);
    Label_Anomalies = new QLabel(QStringLiteral("Check before importing:"), GroupBox_Info);
    ListBox_Anomalies = new QListWidget(GroupBox_Info);
    for (const TImportAnomaly &a : importer.ImportAnomalies())
        ListBox_Anomalies->addItem(Q(a.Text));
    ListBox_Anomalies->setFixedHeight(4 * ListBox_Anomalies->fontMetrics().height() +
                                      2 * ListBox_Anomalies->frameWidth());
    Label_Anomalies->setVisible(ListBox_Anomalies->count() > 0);
    ListBox_Anomalies->setVisible(ListBox_Anomalies->count() > 0);
    auto *infoLayout = new QVBoxLayout(GroupBox_Info);
    infoLayout->addLayout(fields);
    infoLayout->addWidget(ListBox_Info);
    infoLayout->addWidget(Label_Anomalies);
    infoLayout->addWidget(ListBox_Anomalies);

    GroupBox_Preview = new QGroupBox(QStringLiteral("Transcript Preview: "), this);
    Viewer = new TTranscriptViewer(GroupBox_Preview);
    QFont viewerFont(QStringLiteral("Courier New"), 9);
    viewerFont.setStyleHint(QFont::TypeWriter);
    Viewer->SetViewerFont(viewerFont);
    Viewer->SetCallbacks(importer.Data().ViewerCallbacks());
    Viewer->SetShowPageNumbers(true);
    Viewer->SetLines(&importer.Data().Lines);
    // Room for a full transcript line and a page's worth of rows.
    Viewer->setMinimumSize(Viewer->GutterWidth() + Viewer->TextMargin() + 84 * Viewer->CharWidth(),
                           26 * Viewer->LineHeight());
    auto *previewLayout = new QVBoxLayout(GroupBox_Preview);
    previewLayout->addWidget(Viewer);

    CheckBox_ShowPreview = new QCheckBox(QStringLiteral("&Show preview for each transcript"), this);
    CheckBox_ShowPreview->setChecked(state == TPreviewState::PreviewEach);
    CheckBox_ShowPreview->setVisible(state != TPreviewState::SingleTranscript);
    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox_ShowPreview);
    buttons->addStretch(1);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);

    auto *main = new QVBoxLayout(this);
    main->addWidget(GroupBox_File);
    main->addWidget(GroupBox_Info);
    main->addWidget(GroupBox_Preview, 1);
    main->addLayout(buttons);
    // A fixed dialog: its size is what its contents need.
    main->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Edit_TranscriptName, Edit_PageNum);
    Edit_TranscriptName->setFocus();

    connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
    connect(Button_ViewSource, &QPushButton::clicked, this, [this] { Button_ViewSourceClick(); });
    connect(Edit_PageNum, &QSpinBox::valueChanged, this, [this](int n) { Edit_PageNumChange(n); });
}

TForm_ImportPreview::~TForm_ImportPreview()
{
    // The viewer watches the importer's lines, which outlive this dialog.
    Viewer->SetLines(nullptr);
}

std::vector<std::string> TForm_ImportPreview::EdgeLines(const std::string &label, const std::vector<std::string> &lines)
{
    if (lines.empty())
        return {label + ":  (none)"};
    if (lines.size() == 1)
        return {label + ":  " + Trim(lines[0])};
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i)
        out.push_back(FormatStr("%s Line %d:  %s", label.c_str(), static_cast<int>(i + 1), Trim(lines[i]).c_str()));
    return out;
}

std::vector<std::string> TForm_ImportPreview::InfoLines(const TTranscriptImportText &importer)
{
    std::vector<std::string> out{
        FormatStr("File Format:  %s", importer.GetFormatName().c_str()),
        FormatStr("Lines Per Page:  %d", importer.LinesPerPage()),
        FormatStr("Page Count:  %d", importer.PageCount()),
    };
    for (const auto &[label, lines] : {std::pair{"Header", &importer.HeaderLines}, {"Footer", &importer.FooterLines}})
        for (std::string &line : EdgeLines(label, *lines))
            out.push_back(std::move(line));
    out.push_back("Signature:  " + importer.Signature());
    return out;
}

std::string TForm_ImportPreview::OverflowMessage(int pageCount)
{
    const int max = TTranscriptData::MaxPageNum;
    return FormatStr("The maximum page number a transcript can have in Lintara is %s.  This transcript has exceeded "
                     "that number.  Please adjust the first page number so that it does not exceed %s.",
                     FormatNumberGrouped(max).c_str(), FormatNumberGrouped(max - pageCount + 1).c_str());
}

void TForm_ImportPreview::Edit_PageNumChange(int pageNum)
{
    m_importer.SetFirstPageNumber(pageNum);
    Viewer->RecalcGutter();
    Viewer->viewport()->update();
    if (QListWidgetItem *last = ListBox_Info->item(ListBox_Info->count() - 1))
        last->setText(Q("Signature:  " + m_importer.Signature()));
}

void TForm_ImportPreview::ApplyState()
{
    if (m_state != TPreviewState::SingleTranscript && !CheckBox_ShowPreview->isChecked())
        m_state = TPreviewState::NoMorePreviews;
}

void TForm_ImportPreview::Button_OKClick()
{
    if (m_importer.IsPageNumberOverflow()) {
        WarningBox(OverflowMessage(m_importer.PageNumberSpan()));
        return;
    }
    std::string name = Trim(Edit_TranscriptName->text().toStdString());
    if (name.empty())
        name = std::string(Utf8Mid(FileTitle(m_importer.FileName()), 0, 255));
    m_importer.Data().SetName(name);
    ApplyState();
    accept();
}

void TForm_ImportPreview::Button_CancelClick()
{
    reject();
}

void TForm_ImportPreview::reject()
{
    // Cancel, Escape and the close box all leave the first page number as it came.
    m_importer.SetFirstPageNumber(m_firstPageNumber);
    ApplyState();
    TlnForm::reject();
}

void TForm_ImportPreview::Button_ViewSourceClick()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(m_importer.FileName())));
}

void TForm_ImportPreview::ElideSource()
{
    const QString path = Q(m_importer.FileName());
    Label_Source->setText(Label_Source->fontMetrics().elidedText(path, Qt::ElideMiddle, Label_Source->width()));
}

void TForm_ImportPreview::showEvent(QShowEvent *event)
{
    TlnForm::showEvent(event);
    ElideSource();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

} // namespace lintara
