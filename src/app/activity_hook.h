#pragma once

#include <QObject>

// Sees, application-wide, every pointer press, every move of a pressed
// pointer and every key press, passes them on unchanged and reports them as
// user activity (the idle timer listens). Hover and wheel are not activity.
class ActivityHook : public QObject
{
    Q_OBJECT
public:
    explicit ActivityHook(QObject *parent = nullptr);
    ~ActivityHook() override;

signals:
    void activity();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
