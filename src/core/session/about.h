#pragma once

#include <string>
#include <string_view>

namespace kalibet::session {

/// What the about window shows and opens.
struct AboutTexts
{
    std::string title;       ///< window title: product name and version
    std::string system;      ///< "S.O: " and the operating system's name
    std::string siteCaption; ///< the maker's site's host name
    std::string siteLink;    ///< "http://" and the site's address
    std::string mailCaption; ///< the support address
    std::string mailLink;    ///< "mailto:" and the support address
};

/// The about window's texts for an operating system's name and the web address of the settings
/// (trimmed; the maker's default host when it is blank).
AboutTexts aboutTexts(std::string_view systemName, std::string_view webAddress);

} // namespace kalibet::session
