#pragma once

#include "session/messages.h"

#include <QString>

#include <functional>

class QPrinter;
class QUrl;
class QWidget;

namespace kalibet::ui {

/// Message boxes, questions, file choosers and the printer dialog. The windows ask through this
/// interface so that tests can answer from a script.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    /// Shows a message box with an OK button and waits for it.
    virtual void message(QWidget* parent, const session::Message& message) = 0;

    /// Asks a Yes/No question; true for Yes.
    virtual bool question(QWidget* parent, const session::Message& message) = 0;

    /// Asks for a file to open, starting in the folder `start`; empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& start) = 0;

    /// Asks for a file to save to, starting at `start` (a folder, or a folder and the file name
    /// offered); empty when cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& start) = 0;

    /// Lets the user choose and set up the printer; false when cancelled.
    virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;

    /// Shows a print preview whose pages `paint` draws on the printer it is given. The preview's
    /// title names the printer's document name when it has one.
    virtual void printPreview(QWidget* parent, QPrinter& printer,
                              const std::function<void(QPrinter*)>& paint) = 0;

    /// Asks the system to open a web address or a mail link, without waiting.
    virtual void openLink(QWidget* parent, const QUrl& url) = 0;
};

/// The real dialogs (QMessageBox, QFileDialog, QPrintDialog).
class QtDialogs final : public Dialogs
{
public:
    void message(QWidget* parent, const session::Message& message) override;
    bool question(QWidget* parent, const session::Message& message) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& start) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& start) override;
    bool printDialog(QWidget* parent, QPrinter& printer) override;
    void printPreview(QWidget* parent, QPrinter& printer,
                      const std::function<void(QPrinter*)>& paint) override;
    void openLink(QWidget* parent, const QUrl& url) override;
};

/// Dialogs that show nothing and answer No or nothing, for the programs that run the windows
/// without a user (the guide's pictures, the benchmarks).
class SilentDialogs final : public Dialogs
{
public:
    void message(QWidget*, const session::Message&) override {}
    bool question(QWidget*, const session::Message&) override { return false; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    bool printDialog(QWidget*, QPrinter&) override { return false; }
    void printPreview(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
    void openLink(QWidget*, const QUrl&) override {}
};

} // namespace kalibet::ui
