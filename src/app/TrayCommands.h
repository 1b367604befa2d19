#pragma once

#include <QObject>

class QAction;
class QSystemTrayIcon;
class QWidget;

namespace cardolin::app {

// The notification-area icon and its menu: the window hides there and comes
// back from there.
class TrayCommands : public QObject
{
    Q_OBJECT
public:
    // open brings the window back; exit ends the program.
    TrayCommands(QWidget &window, QAction *open, QAction *exit);

    void HideToTray();
    void Restore();
    void HideIcon();
    bool IconVisible() const;

private:
    QWidget &m_window;
    QSystemTrayIcon *m_tray;
};

} // namespace cardolin::app
