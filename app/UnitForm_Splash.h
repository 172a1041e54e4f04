// The splash window shown while the program starts.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace lintara {

class TForm_Splash : public QWidget {
public:
    // Loads the picture from the install folder; the window takes its size.
    explicit TForm_Splash(const QString &pictureFile);
    bool PictureLoaded() const { return m_loaded; }

    QLabel *Image_Splash;
    QLabel *Label_Name;

private:
    bool m_loaded = false;
};

// InstallDir()/Bin/splash.dt1.
QString SplashPictureFile();
// Creates the splash once; shows and paints it only when its picture loaded.
void ShowSplash();
// Closes the splash after the given milliseconds (at once for 0 or less). The
// program keeps running meanwhile. Nothing happens once the splash is gone.
void CloseSplash(int milliseconds);
// The splash while it is up (null otherwise).
TForm_Splash *Splash();

} // namespace lintara
