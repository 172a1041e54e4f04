// The stand-in's windows in Qt, registered with the user interface.
#pragma once

#include "corvane/UnitCode_CorvaneDialogs.h"

#include "corvane/UnitForm_CvRecord.h"

#include <QPointer>

namespace lintara {

class TQtCorvaneDialogs : public ICorvaneDialogs {
public:
    TQtCorvaneDialogs();
    ~TQtCorvaneDialogs() override;
    TQtCorvaneDialogs(const TQtCorvaneDialogs &) = delete;
    TQtCorvaneDialogs &operator=(const TQtCorvaneDialogs &) = delete;

    bool ConfirmFact(const TCvFactEntry &entry) override;
    void ShowRecordDetail(const TCvRecord &record) override;
    void ShowRecord(const TCvRecord &record) override;
    void BringToForeground() override;
    // The stand-in's own window, once the navigation showed a record.
    TForm_CvRecord *MainWindow() const { return m_main.data(); }

private:
    QPointer<TForm_CvRecord> m_main;
};

} // namespace lintara
