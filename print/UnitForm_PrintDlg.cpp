/*
 * Builds the print dialog in code and carries its choices back to the shared PrinterSettings and
 * to the caller. The destination row (0 printer, 1 preview, 2 PDF) switches a stacked area between
 * the printer group and the PDF group, and enables or disables the copies and OK controls. A
 * printer change refreshes the info labels and the stored printer name. The page range radios and
 * edit box produce the text PageRangeText returns. done stores copies and collate, and after exec
 * the caller reads Destination() and PageRangeText().
 */
#include "print/UnitForm_PrintDlg.h"

#include "platform/UnitCode_UserInterface.h"
#include "platform/UnitComp_FormSize.h"
#include "platform/UnitComp_Icons.h"
#include "print/UnitCode_PageRange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace lintara {

namespace {
const char *const SSelectPrinterError =
    "An error occurred while trying to select the following printer:\n\nPrinter Name:  %s\n\nError:  %s";
}

// These are the installed printers' names, used as the constructor's default list.
QStringList TForm_PrintDlg::AvailablePrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

TForm_PrintDlg::TForm_PrintDlg(QWidget *parent, const QStringList &printers) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Print"));
    auto *layout = new QVBoxLayout(this);

    auto *destGroup = new QGroupBox(QStringLiteral("&Destination:"), this);
    auto *destLayout = new QHBoxLayout(destGroup);
    List_Destination = new QListWidget(destGroup);
    List_Destination->setObjectName(QStringLiteral("List_Destination"));
    // The three entries stand in fixed cells: choosing one moves none of them.
    List_Destination->setViewMode(QListView::IconMode);
    List_Destination->setIconSize(QSize(32, 32));
    List_Destination->setFlow(QListView::LeftToRight);
    List_Destination->setWrapping(false);
    List_Destination->setMovement(QListView::Static);
    List_Destination->setResizeMode(QListView::Fixed);
    // Each cell is 90 by 62. The minimum width is three cells plus both frames and 8 spare pixels:
    // 280 with a frame of 1.
    List_Destination->setGridSize(QSize(90, 62));
    List_Destination->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List_Destination->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the three: a list that must scroll to show the chosen one shifts them all.
    List_Destination->setMinimumWidth(3 * 90 + 2 * List_Destination->frameWidth() + 8);
    List_Destination->setFixedHeight(62 + 2 * List_Destination->frameWidth() + 4);
    // The order of these three items is the row index that Destination and UpdateControls test.
    List_Destination->addItem(new QListWidgetItem(CommandIcon(TCommandIcon::Print), QStringLiteral("Printer")));
    List_Destination->addItem(new QListWidgetItem(CommandIcon(TCommandIcon::PrintPreview), QStringLiteral("Preview")));
    List_Destination->addItem(new QListWidgetItem(CommandIcon(TCommandIcon::Pdf), QStringLiteral("Adobe PDF")));
    destLayout->addWidget(List_Destination);
    layout->addWidget(destGroup);

    // Printer and PDF share one place, so the dialog keeps its size and layout.
    auto *destinationStack = new QStackedWidget(this);
    // The stack is this group's parent widget, which is how UpdateControls finds it.
    Group_Printer = new QGroupBox(QStringLiteral("Printer:"), destinationStack);
    auto *printerLayout = new QFormLayout(Group_Printer);
    auto *nameRow = new QHBoxLayout;
    Combo_Printer = new QComboBox(Group_Printer);
    Button_Properties = new QPushButton(QStringLiteral("&Properties"), Group_Printer);
    nameRow->addWidget(Combo_Printer, 1);
    nameRow->addWidget(Button_Properties);
    // The row's label is made here: QFormLayout gives a layout row no buddy, and
    // a label without one shows its "&".
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), Group_Printer);
    nameLabel->setObjectName(QStringLiteral("Label_PrinterName"));
    nameLabel->setBuddy(Combo_Printer);
    printerLayout->addRow(nameLabel, nameRow);
    Label_Type = new QLabel(Group_Printer);
    Label_Where = new QLabel(Group_Printer);
    Label_Comment = new QLabel(Group_Printer);
    printerLayout->addRow(QStringLiteral("Type:"), Label_Type);
    printerLayout->addRow(QStringLiteral("Where:"), Label_Where);
    printerLayout->addRow(QStringLiteral("Comment:"), Label_Comment);
    destinationStack->addWidget(Group_Printer);

    Group_PDF = new QGroupBox(QStringLiteral("Adobe &PDF:"), destinationStack);
    auto *pdfLayout = new QVBoxLayout(Group_PDF);
    Radio_SavePDF = new QRadioButton(QStringLiteral("Save As Adobe PDF"), Group_PDF);
    Radio_EmailPDF = new QRadioButton(QStringLiteral("Email As Adobe PDF"), Group_PDF);
    Radio_SavePDF->setChecked(true);
    pdfLayout->addWidget(Radio_SavePDF);
    pdfLayout->addWidget(Radio_EmailPDF);
    pdfLayout->addStretch(1);
    destinationStack->addWidget(Group_PDF);
    layout->addWidget(destinationStack);

    Group_PageRange = new QGroupBox(QStringLiteral(" Page Range: "), this);
    auto *rangeLayout = new QVBoxLayout(Group_PageRange);
    Radio_All = new QRadioButton(QStringLiteral("&All"), Group_PageRange);
    Radio_Odd = new QRadioButton(QStringLiteral("&Odd"), Group_PageRange);
    Radio_Even = new QRadioButton(QStringLiteral("E&ven"), Group_PageRange);
    Radio_Pages = new QRadioButton(QStringLiteral("Pa&ges:"), Group_PageRange);
    Radio_All->setChecked(true);
    Edit_Pages = new QLineEdit(Group_PageRange);
    // Only digits, commas, blanks and hyphens can be typed. An empty text is allowed.
    Edit_Pages->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9, -]*")), Edit_Pages));
    // The filter tidies the text when the box loses focus.
    Edit_Pages->installEventFilter(this);
    auto *pagesRow = new QHBoxLayout;
    pagesRow->addWidget(Radio_Pages);
    pagesRow->addWidget(Edit_Pages);
    rangeLayout->addWidget(Radio_All);
    rangeLayout->addWidget(Radio_Odd);
    rangeLayout->addWidget(Radio_Even);
    rangeLayout->addLayout(pagesRow);
    rangeLayout->addWidget(new QLabel(
        QStringLiteral("Enter page number and/or ranges\r\nseparated by commas.  i.e., 1,3,5-12"), Group_PageRange));
    layout->addWidget(Group_PageRange);

    Group_Copies = new QGroupBox(QStringLiteral("Copies:"), this);
    auto *copiesLayout = new QFormLayout(Group_Copies);
    Edit_Copies = new QSpinBox(Group_Copies);
    Edit_Copies->setRange(1, 9999);
    Check_Collate = new QCheckBox(QStringLiteral("Collat&e"), Group_Copies);
    copiesLayout->addRow(QStringLiteral("Number of &copies:"), Edit_Copies);
    copiesLayout->addRow(Check_Collate);
    layout->addWidget(Group_Copies);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Button_OK->setDefault(true);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    layout->addLayout(buttons);

    // Printers.
    m_hasPrinters = !printers.isEmpty();
    if (m_hasPrinters) {
        Combo_Printer->addItems(printers);
        // The stored printer name is tried first, then the system default. indexOf gives -1 for a
        // name not in the list, so std::max picks the first entry.
        QString current = PrinterSettings().PrinterName;
        if (current.isEmpty())
            current = QPrinterInfo::defaultPrinterName();
        m_printerIndex = std::max(0, static_cast<int>(printers.indexOf(current)));
        Combo_Printer->setCurrentIndex(m_printerIndex);
        // The name is written back so the settings hold a listed printer even when the stored one
        // is gone.
        PrinterSettings().PrinterName = Combo_Printer->currentText();
    } else {
        // With no printers, m_hasPrinters stays false and the placeholder is the only entry. That
        // disables the printer group and copies, and disables OK for the printer destination.
        Combo_Printer->addItem(NoPrintersText());
    }
    Edit_Copies->setValue(PrinterSettings().Copies);
    Check_Collate->setChecked(PrinterSettings().Collate);
    // This is called directly because the signal is not connected yet. It fills the labels for the
    // first choice.
    PrinterChanged(Combo_Printer->currentIndex());

    connect(List_Destination, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
    connect(Combo_Printer, &QComboBox::currentIndexChanged, this, &TForm_PrintDlg::PrinterChanged);
    // A temporary QPrinter is seeded from the dialog. If the system dialog is accepted, copies and
    // collate are read back and Cancel becomes Close.
    connect(Button_Properties, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        printer.setPrinterName(Combo_Printer->currentText());
        printer.setCopyCount(Edit_Copies->value());
        printer.setCollateCopies(Check_Collate->isChecked());
        QPrintDialog dlg(&printer, this);
        if (dlg.exec() == QDialog::Accepted) {
            Edit_Copies->setValue(printer.copyCount());
            Check_Collate->setChecked(printer.collateCopies());
            Button_Cancel->setText(QStringLiteral("Close"));
        }
    });
    // Choosing All, Odd or Even empties the page list.
    for (QRadioButton *r : {Radio_All, Radio_Odd, Radio_Even})
        connect(r, &QRadioButton::clicked, Edit_Pages, &QLineEdit::clear);
    connect(Radio_Pages, &QRadioButton::clicked, this, [this] { Edit_Pages->setFocus(); });
    // Typing selects Pages, and erasing the whole text selects All.
    connect(Edit_Pages, &QLineEdit::textEdited, this,
            [this](const QString &text) { (text.isEmpty() ? Radio_All : Radio_Pages)->setChecked(true); });
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    // Rejected + 2 is only a marker for done. It is neither Accepted nor Rejected, so done stores
    // copies and collate and then closes with Rejected.
    connect(Button_Cancel, &QPushButton::clicked, this, [this] {
        // After the driver's settings were confirmed the button reads Close:
        // the settings are kept, nothing is printed.
        done(Button_Cancel->text() == QLatin1String("Close") ? QDialog::Rejected + 2 : QDialog::Rejected);
    });

    List_Destination->setCurrentRow(0);
    // This runs again so the controls are right even if the row did not change and no signal
    // fired.
    UpdateControls();
    KeepFormSize(this, "TForm_PrintDlg");
}

void TForm_PrintDlg::SetDestinationIndex(int index)
{
    List_Destination->setCurrentRow(index);
}

TPrintDestination TForm_PrintDlg::Destination() const
{
    // Row 2 splits on the PDF radio. Every other row, including -1 for no selection, means
    // Printer.
    switch (List_Destination->currentRow()) {
    case 1:
        return TPrintDestination::Preview;
    case 2:
        return Radio_EmailPDF->isChecked() ? TPrintDestination::PdfEmail : TPrintDestination::PdfFile;
    default:
        return TPrintDestination::Printer;
    }
}

// The range is "O", "E", the typed list, or "A". done has already turned a Pages choice with empty
// text into All.
QString TForm_PrintDlg::PageRangeText() const
{
    if (Radio_Odd->isChecked())
        return QStringLiteral("O");
    if (Radio_Even->isChecked())
        return QStringLiteral("E");
    if (Radio_Pages->isChecked())
        return Edit_Pages->text();
    return QStringLiteral("A");
}

void TForm_PrintDlg::UpdateControls()
{
    const int dest = List_Destination->currentRow();
    const bool pdf = dest == 2;
    static_cast<QStackedWidget *>(Group_Printer->parentWidget())->setCurrentWidget(pdf ? Group_PDF : Group_Printer);
    Group_Printer->setEnabled(m_hasPrinters);
    // Copies stay enabled for Preview. OK is disabled only for Printer when there are no printers.
    Group_Copies->setEnabled(m_hasPrinters && !pdf);
    Button_OK->setEnabled(m_hasPrinters || dest != 0);
}

void TForm_PrintDlg::PrinterChanged(int index)
{
    if (!m_hasPrinters) {
        Label_Type->clear();
        Label_Where->clear();
        Label_Comment->clear();
        return;
    }
    const QString name = Combo_Printer->itemText(index);
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // A printer with no info is refused unless it is already the current one, so the initial call
    // always passes. The signal blocker stops the reset from coming back in here, and the labels
    // keep the earlier printer's values.
    if (info.isNull() && index != m_printerIndex) {
        ErrorBox(QString::asprintf(SSelectPrinterError, qUtf8Printable(name), "The printer is not available.")
                     .toStdString());
        const QSignalBlocker block(Combo_Printer);
        Combo_Printer->setCurrentIndex(m_printerIndex);
        return;
    }
    m_printerIndex = index;
    PrinterSettings().PrinterName = name;
    Label_Type->setText(info.makeAndModel());
    Label_Where->setText(info.location());
    Label_Comment->setText(info.description());
}

void TForm_PrintDlg::CleanPagesEdit()
{
    // PageListChars rewrites the list. If that leaves it empty while Pages is chosen, the choice
    // falls back to All.
    Edit_Pages->setText(QString::fromStdString(PageListChars(Edit_Pages->text().toStdString())));
    if (Edit_Pages->text().isEmpty() && Radio_Pages->isChecked())
        Radio_All->setChecked(true);
}

bool TForm_PrintDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_Pages && event->type() == QEvent::FocusOut)
        CleanPagesEdit();
    return QDialog::eventFilter(watched, event);
}

void TForm_PrintDlg::done(int result)
{
    // The edit is tidied first so PageRangeText reads the cleaned list. Copies and collate are
    // stored for Accepted and for the Close marker, but not for a plain Rejected such as Escape.
    // Only Accepted reaches QDialog::done unchanged.
    CleanPagesEdit();
    if (result != QDialog::Rejected) {
        PrinterSettings().Copies = Edit_Copies->value();
        PrinterSettings().Collate = Check_Collate->isChecked();
    }
    QDialog::done(result == QDialog::Accepted ? result : QDialog::Rejected);
}

} // namespace lintara
