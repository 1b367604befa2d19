#pragma once

class QMainWindow;
class QMenu;

namespace cardolin::app {

class ContactMenu;
struct WindowActions;

// The window's menu bar, made of the actions the buttons and the contact
// menu already use, so that every command is reachable from the keyboard.
void BuildMainMenuBar(QMainWindow &window, const WindowActions &actions, const ContactMenu &contactMenu,
                      QMenu *importMenu, QMenu *exportMenu);

} // namespace cardolin::app
