#pragma once

// Reads what a screen reader reads: the accessible tree that this test
// process exports over the AT-SPI bus (run the test with NEEDS atspi). The
// tree is walked by tests/a11y/atspi_tree.py with pyatspi, in a child
// process, while this process keeps its event loop turning to answer it.

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTest>

#include <optional>

namespace Atspi {

struct Node
{
    QString role; // AT-SPI role name: "push button", "password text", "text", ...
    QString name;
    QString description;
    bool showing = false;
    bool focusable = false;
    bool focused = false;
    bool hasText = false; // offers the Text interface
    QString text;         // its getText over the whole text
    int characterCount = 0;
    bool enabled = false; // announced as usable (not dimmed)
    bool checked = false;
    QRect extents; // on the screen; empty when not drawn
    QList<Node> children;

    QString toString() const { return QStringLiteral("%1 \"%2\"").arg(role, name); }
};

inline Node fromJson(const QJsonObject &object)
{
    Node node;
    node.role = object.value(QLatin1String("role")).toString();
    node.name = object.value(QLatin1String("name")).toString();
    node.description = object.value(QLatin1String("description")).toString();
    node.showing = object.value(QLatin1String("showing")).toBool();
    node.focusable = object.value(QLatin1String("focusable")).toBool();
    node.focused = object.value(QLatin1String("focused")).toBool();
    node.hasText = object.contains(QLatin1String("text"));
    node.text = object.value(QLatin1String("text")).toString();
    node.characterCount = object.value(QLatin1String("characterCount")).toInt();
    node.enabled = object.value(QLatin1String("enabled")).toBool();
    node.checked = object.value(QLatin1String("checked")).toBool();
    const QJsonArray box = object.value(QLatin1String("extents")).toArray();
    if (box.size() == 4)
        node.extents = QRect(box.at(0).toInt(), box.at(1).toInt(), box.at(2).toInt(), box.at(3).toInt());
    const QJsonArray children = object.value(QLatin1String("children")).toArray();
    for (const QJsonValue &child : children)
        node.children.append(fromJson(child.toObject()));
    return node;
}

// The application node of process `pid`, or nothing (with the reason in
// `error`) when the tree cannot be read.
inline std::optional<Node> readTreeOf(qint64 pid, QString *error = nullptr, int timeoutMs = 30'000)
{
    const QString script = qEnvironmentVariable("QUARNEL_SOURCE_DIR") + QStringLiteral("/tests/a11y/atspi_tree.py");
    QProcess walker;
    walker.start(QStringLiteral("/usr/bin/python3"),
                 {script, QString::number(pid), QString::number(timeoutMs / 1000)});
    // Never block here: the walker asks this process over D-Bus.
    if (!QTest::qWaitFor([&] { return walker.state() == QProcess::NotRunning; }, timeoutMs + 5000)) {
        walker.kill();
        walker.waitForFinished();
        if (error)
            *error = QStringLiteral("the AT-SPI walker did not finish");
        return std::nullopt;
    }
    const QByteArray out = walker.readAllStandardOutput();
    if (walker.exitStatus() != QProcess::NormalExit || walker.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(walker.readAllStandardError());
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(out, &parse);
    if (!document.isObject()) {
        if (error)
            *error = QStringLiteral("unreadable walker output: ") + parse.errorString();
        return std::nullopt;
    }
    return fromJson(document.object());
}

// The application node of this process.
inline std::optional<Node> readTree(QString *error = nullptr, int timeoutMs = 30'000)
{
    return readTreeOf(QCoreApplication::applicationPid(), error, timeoutMs);
}

// Every node that is showing, with all its ancestors showing, in tree order.
inline QList<Node> showing(const Node &root)
{
    QList<Node> found;
    if (!root.showing && root.role != QLatin1String("application"))
        return found;
    if (root.role != QLatin1String("application"))
        found.append(root);
    for (const Node &child : root.children)
        found.append(showing(child));
    return found;
}

// The roles a user operates: each needs a name of its own.
inline bool isControl(const Node &node)
{
    static const QStringList roles{
        QStringLiteral("push button"), QStringLiteral("toggle button"), QStringLiteral("check box"),
        QStringLiteral("radio button"), QStringLiteral("text"), QStringLiteral("password text"),
        QStringLiteral("entry"), QStringLiteral("combo box"), QStringLiteral("slider"),
        QStringLiteral("spin button"), QStringLiteral("list item"), QStringLiteral("menu item"),
        QStringLiteral("page tab"), QStringLiteral("switch")};
    return roles.contains(node.role) && node.focusable;
}

} // namespace Atspi
