/*
 * Records messages and questions in the order they arrive instead of showing them, and replies
 * from the front of queues that a test fills beforehand.
 */
#include "fakedialogs.h"

namespace kalibet::testing {

void FakeDialogs::message(QWidget*, const session::Message& message)
{
    shown.push_back(message);
}

bool FakeDialogs::question(QWidget*, const session::Message& message)
{
    shown.push_back(message);
    if (answers.empty()) {
        return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

QString FakeDialogs::openFileName(QWidget*, const QString&, const QString&)
{
    // With nothing queued the result is a null QString, as from a cancelled file dialog.
    if (files.empty()) {
        return {};
    }
    QString file = files.front();
    files.pop_front();
    return file;
}

QStringList FakeDialogs::titles() const
{
    QStringList out;
    for (const auto& m : shown) {
        out << QString::fromStdString(m.title);
    }
    return out;
}

} // namespace kalibet::testing
