// A record of the stand-in's case, field by field under the field captions:
// modal as the record detail, and as the stand-in's own window that the
// navigation brings up on the record it went to.
#pragma once

#include "corvane/UnitCode_Corvane.h"
#include "corvane/UnitCode_CorvaneDialogs.h"

#include <QDialog>

class QFormLayout;

namespace lintara {

class TForm_CvRecord : public QDialog {
public:
    explicit TForm_CvRecord(QWidget *parent = nullptr);
    void ShowRecord(const TCvRecord &record);
    // The value shown under a caption; empty when there is no such field.
    QString FieldText(const QString &caption) const;

private:
    QFormLayout *m_fields;
};

} // namespace lintara
