#pragma once

class QWindow;

// The application's window as the desktop sees it: minimised or not, restored,
// shown and activated. Works on the focus window or the main top-level window
// (QtGui only, so services can use it); without a GUI application it does
// nothing.
class WindowControl
{
public:
    // nullptr: the application's main window, looked up on each call.
    explicit WindowControl(QWindow *window = nullptr);

    QWindow *window() const;
    bool isMinimized() const;
    void restore();
    void activate();

    // Restores the window if minimised, then shows and activates it.
    void bringBack();

    // The focus window's top level, else the first visible normal top-level
    // window (dialogs, popups and tool tips do not count).
    static QWindow *applicationWindow();

private:
    QWindow *m_window;
};
