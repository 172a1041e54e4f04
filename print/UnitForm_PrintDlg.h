// The print dialog: destination, printer, page range and copies.
#pragma once

#include "print/UnitComp_BasePrintControl.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace lintara {

// The dialog is built in code and run with exec(). The printer name, copies and collate go into
// PrinterSettings directly, and the destination and range are read from it afterwards.
class TForm_PrintDlg : public QDialog {
    Q_OBJECT
public:
    // An empty list builds the dialog in its no-printers state.
    explicit TForm_PrintDlg(QWidget *parent = nullptr, const QStringList &printers = AvailablePrinters());

    static QStringList AvailablePrinters();
    static QString NoPrintersText() { return QStringLiteral("No Printers Installed"); }

    TPrintDestination Destination() const;
    QString PageRangeText() const;
    // Chooses Printer (0), Preview (1) or Adobe PDF (2).
    void SetDestinationIndex(int index);

    // The widgets are public and are owned by the dialog through their Qt parents.
    QListWidget *List_Destination = nullptr;
    QGroupBox *Group_Printer = nullptr;
    QComboBox *Combo_Printer = nullptr;
    QPushButton *Button_Properties = nullptr;
    QLabel *Label_Type = nullptr, *Label_Where = nullptr, *Label_Comment = nullptr;
    QGroupBox *Group_PDF = nullptr;
    QRadioButton *Radio_SavePDF = nullptr, *Radio_EmailPDF = nullptr;
    QGroupBox *Group_PageRange = nullptr;
    QRadioButton *Radio_All = nullptr, *Radio_Odd = nullptr, *Radio_Even = nullptr, *Radio_Pages = nullptr;
    QLineEdit *Edit_Pages = nullptr;
    QGroupBox *Group_Copies = nullptr;
    QSpinBox *Edit_Copies = nullptr;
    QCheckBox *Check_Collate = nullptr;
    QPushButton *Button_OK = nullptr, *Button_Cancel = nullptr;

    // Any result other than Accepted closes the dialog as Rejected. A non-Rejected result still
    // stores copies and collate first.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateControls();
    void PrinterChanged(int index);
    void CleanPagesEdit();

    // This is set once, from whether the constructor's list had any names.
    bool m_hasPrinters = false;
    // This is the combo index last accepted, restored when an unavailable printer is picked.
    int m_printerIndex = 0;
};

} // namespace lintara
