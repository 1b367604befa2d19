#include "app/TrayCommands.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace cardolin::app {

TrayCommands::TrayCommands(QWidget &window, QAction *open, QAction *exit)
    : QObject(&window), m_window(window), m_tray(new QSystemTrayIcon(window.windowIcon(), this))
{
    m_tray->setToolTip(QStringLiteral("Cardolin"));
    auto *menu = new QMenu(&window);
    menu->setObjectName(QStringLiteral("TrayMenu"));
    menu->addAction(open);
    menu->setDefaultAction(open); // shown in bold
    menu->addSeparator();
    menu->addAction(exit);
    m_tray->setContextMenu(menu);
    connect(open, &QAction::triggered, this, [this] { Restore(); });
    connect(m_tray, &QSystemTrayIcon::activated, open, [open](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
            open->trigger();
    });
}

void TrayCommands::HideToTray()
{
    m_tray->show();
    m_window.hide();
}

void TrayCommands::Restore()
{
    m_window.setWindowState((m_window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
    m_tray->hide();
}

void TrayCommands::HideIcon()
{
    m_tray->hide();
}

bool TrayCommands::IconVisible() const
{
    return m_tray->isVisible();
}

} // namespace cardolin::app
