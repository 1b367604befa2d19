#pragma once

#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

namespace cardolin::testing {

// The window's action of this name; fails the test when there is none.
inline QAction *ActionNamed(const QWidget &window, const char *name)
{
    auto *action = window.findChild<QAction *>(QLatin1StringView(name));
    EXPECT_NE(action, nullptr) << "no action " << name;
    return action;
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
