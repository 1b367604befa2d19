#pragma once

#include <QAction>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

namespace cardolin::testing {

// The window's action of this name, not one of a dialog it owns (they reuse
// names); fails the test when there is none.
inline QAction *ActionNamed(const QWidget &window, const char *name)
{
    for (QAction *action : window.findChildren<QAction *>(QLatin1StringView(name))) {
        const QObject *up = action->parent();
        while (up && up != &window && !qobject_cast<const QDialog *>(up))
            up = up->parent();
        if (up == &window)
            return action;
    }
    ADD_FAILURE() << "no action " << name;
    return nullptr;
}

// Runs a command as a user would: through its action, which must be enabled.
inline void Trigger(const QWidget &window, const char *name)
{
    QAction *action = ActionNamed(window, name);
    if (!action)
        return;
    EXPECT_TRUE(action->isEnabled()) << name << " is disabled";
    action->trigger();
}

} // namespace cardolin::testing
