#pragma once
// Choosing a file to open or a place to save one: the platform's file dialogs, titled with
// the program title. Tests answer with paths of their own.
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The file the player picked, or nothing when the player cancelled. `filter` as
    // QFileDialog takes it ("Preguntas (*.csv)").
    virtual std::optional<QString> openFile(const QString &caption, const QString &filter) = 0;
    // Where to save, starting from the name `suggested`; nothing when the player cancelled.
    virtual std::optional<QString> saveFile(const QString &caption, const QString &suggested, const QString &filter) = 0;
};

// Every dialog of `inner`, telling when one goes up (true) and when it has gone (false).
class WatchedFileChooser : public FileChooser {
public:
    explicit WatchedFileChooser(FileChooser &inner) : m_inner(inner) {}
    std::function<void(bool up)> onBox;
    std::optional<QString> openFile(const QString &caption, const QString &filter) override;
    std::optional<QString> saveFile(const QString &caption, const QString &suggested, const QString &filter) override;

private:
    FileChooser &m_inner;
};

// The real dialogs, over the main window.
class QtFileChooser : public FileChooser {
public:
    void setParent(QWidget *parent) { m_parent = parent; }
    std::optional<QString> openFile(const QString &caption, const QString &filter) override;
    std::optional<QString> saveFile(const QString &caption, const QString &suggested, const QString &filter) override;

private:
    QPointer<QWidget> m_parent;
};
