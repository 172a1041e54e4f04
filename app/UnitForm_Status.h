// The progress window of long operations. The refresh and cancel rules live in
// TStatusFormBase; this window paints them, and while shown it disables the
// program's other windows so that it acts modally although the caller's loop
// keeps running.
#pragma once

#include "platform/UnitCode_StatusForm.h"
#include "platform/UnitForm_lnForm.h"

#include <QList>
#include <QPointer>

class QProgressBar;
class QPushButton;

namespace lintara {

class TStatusAnimation;
class TStatusTextBox;

class TForm_Status : public TlnForm, public TStatusFormBase {
public:
    TForm_Status(const std::string &caption, bool cancelEnabled, QWidget *parent = nullptr);
    ~TForm_Status() override;

    void SetMax(int max) override;
    void Show() override;
    void Hide() override;

    TStatusAnimation *Animate_Status;
    TStatusTextBox *PaintBox_Status;
    QProgressBar *ProgressBar_Status;
    QPushButton *Button_Cancel;

protected:
    void Refresh() override;
    void RepaintText() override;
    void reject() override;

private:
    bool m_shown = false;
    QPointer<QWidget> m_activeWindow;
    QPointer<QWidget> m_focus;
    QList<QPointer<QWidget>> m_disabled;
};

// The one-line status text: cut off with an ellipsis, "&" shown as is.
class TStatusTextBox : public QWidget {
public:
    explicit TStatusTextBox(QWidget *parent = nullptr);
    void SetText(const QString &text);
    QString Text() const { return m_text; }
    // The text as painted in the current width.
    QString ShownText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// A small copy-files animation: a page travelling from one folder to another.
class TStatusAnimation : public QWidget {
public:
    explicit TStatusAnimation(QWidget *parent = nullptr);
    void SetActive(bool active);
    bool Active() const { return m_timer != 0; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    int m_timer = 0;
    int m_frame = 0;
};

} // namespace lintara
