/*
 * Forwards each call to the ICorvaneDialogs registered with the user interface; when none are
 * registered, CvConfirmFact answers false, so no fact is stored, and the show and foreground calls
 * do nothing.
 */
#include "corvane/UnitCode_CorvaneDialogs.h"

#include "platform/UnitCode_UserInterface.h"

namespace lintara {

namespace {
ICorvaneDialogs *Dialogs()
{
    return UI().Dialogs<ICorvaneDialogs>();
}
} // namespace

bool CvConfirmFact(const TCvFactEntry &entry)
{
    ICorvaneDialogs *d = Dialogs();
    return d && d->ConfirmFact(entry);
}

void CvShowRecordDetail(const TCvRecord &record)
{
    if (ICorvaneDialogs *d = Dialogs())
        d->ShowRecordDetail(record);
}

void CvShowRecord(const TCvRecord &record)
{
    if (ICorvaneDialogs *d = Dialogs())
        d->ShowRecord(record);
}

void CvBringToForeground()
{
    if (ICorvaneDialogs *d = Dialogs())
        d->BringToForeground();
}

} // namespace lintara
