/*
 * Shows a frameless, always-on-top splash window centred on the primary screen, with a picture
 * read from the install folder and a bold caption of name and build over it. ShowSplash makes the
 * window at most once per run and throws it away unshown when the picture cannot be read.
 * CloseSplash either destroys the window at once or starts a single-shot timer that destroys it
 * later. The window pointer, the creation flag and the timer are file-level state shared by these
 * functions, and Splash() reads null as soon as the window is deleted.
 */
#include "app/UnitForm_Splash.h"

#include "platform/UnitCode_Globals.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace lintara {

namespace {
// A QPointer, so it clears itself when the window is deleted and every later check sees null.
QPointer<TForm_Splash> g_splash;
// Set on the first ShowSplash and never cleared, so later calls do nothing even after the splash
// has been closed.
bool g_created = false;
// Only one close timer is ever made while it lives, so a second delayed close finds it and leaves
// the first delay unchanged.
QPointer<QTimer> g_closeTimer;

void DestroySplash()
{
    // Stopping the timer first keeps a pending timeout from running DestroySplash a second time.
    if (g_closeTimer) {
        g_closeTimer->stop();
        g_closeTimer->deleteLater();
    }
    if (!g_splash)
        return;
    g_splash->hide();
    // Deleting through data() leaves g_splash null, which CloseSplash and Splash() rely on.
    delete g_splash.data();
    // Let the windows below repaint where the splash was.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

QString SplashPictureFile()
{
    return QString::fromStdString(InstallDir()) + QStringLiteral("Bin/splash.dt1");
}

TForm_Splash::TForm_Splash(const QString &pictureFile)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("Form_Splash");
    // The window is never deleted by closing it; only the explicit deletes here free it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::WaitCursor);

    Image_Splash = new QLabel(this);
    // The picture has its own extension: its format is told by its content.
    QImageReader reader(pictureFile);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    // When the picture is unreadable, the window keeps its default size and ShowSplash discards
    // it.
    m_loaded = !image.isNull();
    if (m_loaded) {
        Image_Splash->setPixmap(QPixmap::fromImage(image));
        Image_Splash->setGeometry(0, 0, image.width(), image.height());
        setFixedSize(image.size());
    }

    Label_Name = new QLabel(this);
    Label_Name->setText(QString::asprintf("%s (%s)", kMessageCaption, kProductBuild));
    Label_Name->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = Label_Name->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label_Name->setPalette(pal);
    QFont f = Label_Name->font();
    f.setBold(true);
    Label_Name->setFont(f);
    Label_Name->adjustSize();
    // On the light band across the lower third of the picture.
    Label_Name->move(16, std::max(0, height() * 2 / 3 - Label_Name->height() / 2));

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = geometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void ShowSplash()
{
    if (g_created)
        return;
    g_created = true;
    g_splash = new TForm_Splash(SplashPictureFile());
    // An unreadable picture means no splash at all, and because g_created stays true there is no
    // retry.
    if (!g_splash->PictureLoaded()) {
        delete g_splash.data();
        return;
    }
    g_splash->show();
    g_splash->raise();
    // repaint() draws at once, and processEvents lets the window appear before startup work holds
    // the thread; user input is excluded so no clicks are handled early.
    g_splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CloseSplash(int milliseconds)
{
    if (!g_splash)
        return;
    // Zero or a negative delay destroys the splash straight away.
    if (milliseconds <= 0) {
        DestroySplash();
        return;
    }
    // The splash stays on top a little longer without holding up the program.
    if (!g_closeTimer) {
        // The timer is parented to the application object, and its timeout runs DestroySplash,
        // which stops the timer and deletes it as well.
        g_closeTimer = new QTimer(qApp);
        g_closeTimer->setSingleShot(true);
        QObject::connect(g_closeTimer.data(), &QTimer::timeout, [] { DestroySplash(); });
        g_closeTimer->start(milliseconds);
    }
}

TForm_Splash *Splash()
{
    // Null once the splash is destroyed or was never shown.
    return g_splash.data();
}

} // namespace lintara
