#pragma once

#include "app/screen.h"

// First screen of a machine without a vault: create one, or restore one.
// After the service has unlinked this machine and its data has been wiped,
// it says so until the user dismisses the notice.
class WelcomeScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Navigator")
    Q_PROPERTY(bool showsUnlinkedNotice READ showsUnlinkedNotice NOTIFY showsUnlinkedNoticeChanged)
public:
    explicit WelcomeScreen(bool deviceUnlinked = false, QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("app/WelcomeScreenView.qml"); }

    bool showsUnlinkedNotice() const { return m_unlinkedNotice; }
    Q_INVOKABLE void dismissNotice();

    Q_INVOKABLE void createNewVault();
    Q_INVOKABLE void restoreVault();

signals:
    void showsUnlinkedNoticeChanged();

private:
    bool m_unlinkedNotice;
};
