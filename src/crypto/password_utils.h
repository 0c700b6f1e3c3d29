#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

// Result of a strength check: the filled fraction of the meter (0.0 to 1.0),
// the label under it and the colour of both.
struct PasswordAnalysis
{
    Q_GADGET
    Q_PROPERTY(double strength MEMBER strength)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QColor color MEMBER color)
public:
    double strength = 0.0;
    QString label;
    QColor color;
};

// Rates a password for the strength meters. Pure and cheap: it runs on every
// keystroke, is linear in the length and allocates nothing but its result.
class PasswordUtils
{
public:
    // Meter colours (Material 500 shades).
    static inline const QColor greyColor = QColor(0x9E, 0x9E, 0x9E);  // empty password
    static inline const QColor redColor = QColor(0xF4, 0x43, 0x36);   // very weak
    static inline const QColor orangeColor = QColor(0xFF, 0x98, 0x00); // weak
    static inline const QColor blueColor = QColor(0x21, 0x96, 0xF3);   // good
    static inline const QColor greenColor = QColor(0x4C, 0xAF, 0x50);  // strong

    // One point each for: at least 8 and at least 12 UTF-16 code units, an
    // ASCII upper-case letter, lower-case letter, digit, and one of
    // ! @ # $ % ^ & * ( ) , . ? " : { } | < >. strength = points / 6.
    static PasswordAnalysis checkPasswordStrength(const QString &password, const QString &veryWeak,
                                                  const QString &weak, const QString &good,
                                                  const QString &strong);
};
