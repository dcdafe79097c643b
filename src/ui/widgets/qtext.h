#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace kalibet::ui {

/// The core speaks UTF-8; Qt speaks QString.
inline QString qs(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

/// A file name the user chose, as a path: through UTF-16, so that an accented name reaches the
/// file system whole on Windows as on Linux, and with the system's separators (Qt's dialogs
/// write '/' on Windows too), as the messages that name it show it.
inline std::filesystem::path fsPath(const QString& name)
{
    return std::filesystem::path(name.toStdU16String()).make_preferred();
}

} // namespace kalibet::ui
