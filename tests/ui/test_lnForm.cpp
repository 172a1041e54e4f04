/*
 * Tests TlnForm's font handling. By default, a form takes the application's QMenu face at 8
 * points, not bold. After the application font changes, the form takes the new face but keeps 8
 * points. A face set on the form reaches its child controls, and a control with its own font keeps
 * its style and size.
 */
#include "tests/ui/UiTestMain.h"

#include "platform/UnitForm_lnForm.h"

#include <QLabel>
#include <QTest>

namespace lintara {
namespace {

TEST(lnFormTest, DefaultFontIsTheMenuFaceAtEightPoints)
{
    TlnForm form;
    EXPECT_EQ(form.font().pointSize(), 8);
    EXPECT_EQ(form.font().family(), QApplication::font("QMenu").family());
    EXPECT_FALSE(form.font().bold());

    // A change of the system fonts brings the new menu face.
    const QFont oldFont = QApplication::font();
    QFont changed = oldFont;
    // Picks a family that differs from the current one, so the change can be seen whichever face
    // is installed.
    changed.setFamily(form.font().family() == "Serif" ? "Monospace" : "Serif");
    changed.setPointSize(13);
    QApplication::setFont(changed);
    // Qt tells the windows itself only while its event loop runs.
    QEvent event(QEvent::ApplicationFontChange);
    QApplication::sendEvent(&form, &event);
    EXPECT_EQ(form.font().family(), changed.family());
    EXPECT_EQ(form.font().pointSize(), 8);
    // Restores the application font, so later tests start from the usual face.
    QApplication::setFont(oldFont);
}

TEST(lnFormTest, NewFaceReachesControlsWithTheirOwnFont)
{
    TlnForm form;
    // The labels are parented to the form, which deletes them.
    auto *plain = new QLabel("plain", &form);
    auto *bold = new QLabel("bold", &form);
    QFont f = bold->font();
    f.setBold(true);
    f.setPointSize(11);
    bold->setFont(f);

    QFont face = form.font();
    face.setFamily(form.font().family() == "Serif" ? "Monospace" : "Serif");
    form.setFont(face);
    EXPECT_EQ(plain->font().family(), face.family());
    EXPECT_EQ(bold->font().family(), face.family());
    EXPECT_TRUE(bold->font().bold()) << "the control keeps its style and size";
    EXPECT_EQ(bold->font().pointSize(), 11);
}

} // namespace
} // namespace lintara
