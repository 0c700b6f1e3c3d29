#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Transient bars at the bottom of the window. A new bar replaces the one
// shown. Everything shown is kept in history() so tests can read it.
class MessageBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the Navigator")
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
public:
    enum Kind { Default, Success, Error, Warning };
    Q_ENUM(Kind)

    static constexpr int defaultDurationMs = 4000;

    struct Shown
    {
        QString text;
        Kind kind = Default;
        int durationMs = defaultDurationMs;
    };

    explicit MessageBar(QObject *parent = nullptr);

    void show(const QString &text, Kind kind = Default, int durationMs = defaultDurationMs);
    Q_INVOKABLE void dismiss();

    bool isVisible() const { return m_visible; }
    QString text() const { return m_current.text; }
    Kind kind() const { return m_current.kind; }

    const QList<Shown> &history() const { return m_history; }
    Shown last() const { return m_history.isEmpty() ? Shown{} : m_history.last(); }
    void clearHistory() { m_history.clear(); }

signals:
    void changed();

private:
    QTimer m_timer;
    Shown m_current;
    bool m_visible = false;
    QList<Shown> m_history;
};
