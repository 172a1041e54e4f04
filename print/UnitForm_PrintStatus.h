// The status window of a report run: "Generating page %p" / "Printing page %p"
// and Cancel. While it is open the other windows of the application are disabled.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace lintara {

class TForm_PrintStatus : public QDialog {
    Q_OBJECT
public:
    explicit TForm_PrintStatus(QWidget *parent = nullptr);
    ~TForm_PrintStatus() override;

    static QString StatusTitle() { return QStringLiteral("Print Status"); }
    // Fills %p of text ("Generating page %p") with the page number.
    void SetStatus(const QString &text, int pageNum);
    QString StatusText() const;
    bool Cancelled() const { return m_cancelled; }
    QPushButton *Button_Cancel = nullptr;

    // Shows the window, disables the other windows and remembers the focus.
    // Not QDialog::open: the window stays modeless and the others are disabled by hand.
    void Open();
    // Restores the other windows and the focus.
    void Close();

private:
    QLabel *m_label = nullptr;
    bool m_cancelled = false;
    QList<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_previousActive;
    QPointer<QWidget> m_previousFocus;
};

} // namespace lintara
