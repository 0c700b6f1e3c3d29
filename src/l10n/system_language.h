#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

// Keeps the program in the language the system prefers: resolves it when
// made, and again whenever the system reports that its locale changed
// (QEvent::LocaleChange, seen application-wide), then makes the catalogue and
// Qt's own texts for its standard controls speak it. Make one, on the UI
// thread, after the application object and before the first screen.
class SystemLanguage : public QObject
{
    Q_OBJECT

public:
    explicit SystemLanguage(QObject *parent = nullptr);
    ~SystemLanguage() override;

    // "en" or "es": the language the program speaks now.
    QString language() const { return m_language; }

    // The system's preferred locales, best first. The default locale is the
    // system's own unless the program sets one, and it never does outside
    // tests, which set it to play a system that changed its mind.
    static QStringList preferredLocales();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QString m_language;
    // Qt's own texts: the widgets' and dialogs' (qtbase) and Qt Quick's
    // (qtdeclarative); those of the language spoken are installed.
    std::vector<std::unique_ptr<QTranslator>> m_qtTexts;
};
